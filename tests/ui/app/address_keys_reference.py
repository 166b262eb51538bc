#!/usr/bin/python3
"""The keys the address page enables while each city and each street of a city of the sample
world of tools/write_address_index.py is typed letter by letter, derived from the world's names
by the address index's matching rule, with the page's completion of streets.

    address_keys_reference.py TOOL cities         one line per key: city, text, next letters
    address_keys_reference.py TOOL streets CITY   the same for the streets of city entry CITY

A city matches when its name, in capitals with its marks dropped (NFD), holds the typed text; a
street when its name holds it. The letters that may follow are the characters after the first
occurrence, in capitals without marks, sorted. After a typed street letter the page types the
one letter that alone can follow while no candidate's whole street (prefix, name, suffix) ends
with the text and the text is shorter than the longest of them.
"""

import runpy
import sys
import unicodedata


def fold(text):
    return ''.join(c for c in unicodedata.normalize('NFD', text) if not unicodedata.combining(c)).upper()


def following(names, typed):
    out = set()
    for raw, folded in names:
        p = folded.find(typed)
        if p >= 0 and p + len(typed) < len(folded):
            out.add(fold(raw[p + len(typed)]))
    return ''.join(sorted(out))


def cities(world):
    names = [(n.decode('cp1252'), fold(n.decode('cp1252'))) for n, kind, _, _ in world['cities'] if kind >= 8 and n]
    for raw, target in names:
        for i in range(1, len(target) + 1):
            print('%s\t%s\t%s' % (target, target[:i], following(names, target[:i])))


def whole(world, street):
    name, prefix, suffix, _ = street
    text = world['prefixes'][prefix].decode('cp1252')
    if text and not text.endswith("'"):
        text += ' '
    text += name.decode('cp1252')
    if suffix:
        text += ' ' + world['suffixes'][suffix].decode('cp1252')
    return fold(text)


def streets(world, city):
    entries = [s for group in world['streets'][city] for s in group]
    names = [(s[0].decode('cp1252'), s[0].decode('cp1252')) for s in entries]
    for target, _ in names:
        typed = ''
        while len(typed) < len(target):
            attempt = typed + target[len(typed)]
            nxt = None
            while True:
                found = [s for s in entries if s[0].decode('cp1252').find(attempt) >= 0]
                if not found:
                    break
                typed = attempt
                nxt = following(names, typed)
                fulls = [whole(world, s) for s in found]
                ends = any(f.find(typed) == len(f) - len(typed) for f in fulls)
                if len(nxt) == 1 and not ends and len(typed) < max(len(f) for f in fulls):
                    attempt = typed + nxt
                    continue
                break
            print('%s\t%s\t%s' % (target, typed, nxt if nxt is not None else ''))


def main():
    world = runpy.run_path(sys.argv[1])['SAMPLE']
    if sys.argv[2] == 'cities':
        cities(world)
    else:
        streets(world, int(sys.argv[3]))


if __name__ == '__main__':
    main()
