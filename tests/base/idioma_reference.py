#!/usr/bin/python3
"""Reference reads of the language files with Python's own codecs and struct.

  idioma_reference.py def REGISTRY IDIOMA_DEF [--language L ...]
      Decodes idioma.def with codecs and checks its section titles, counts, keys and texts
      against the registry rows; prints "ok def <sections> <rows>".
  idioma_reference.py fst REGISTRY IDIOMA_FST LANGUAGE [--language L ...]
      Reads idioma.fst with struct and checks that every registered line holds the row's text of
      that language encoded with the code page of the cache header; prints "ok fst <rows> cp<page>".
  idioma_reference.py dump IDIOMA_FST
      Prints idioma.fst field by field: "header" and its seven numbers, "section K COUNT",
      "line K I TEXTHEX KEYHEX" and "end HEX".

Any mismatch is printed and the exit status is 1.
"""

import codecs
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools'))
import gen_idioma_def as gen  # noqa: E402  (the registry's reader and the section list)

failures = []


def fail(message):
    failures.append(message)


def split_languages(argv):
    args, languages = [], []
    i = 0
    while i < len(argv):
        if argv[i] == '--language':
            languages.append(argv[i + 1])
            i += 2
        else:
            args.append(argv[i])
            i += 1
    return args, languages or gen.DEFAULT_LANGUAGES


def registry_rows(path):
    return {(r.letter, r.number): r for r in gen.read_registry(path)}


def windows_key(number, row):
    """The key of a "Windows" line: the engine's for its built-in lines, the row's constant after them."""
    return gen.WINDOWS_KEYS[number] if number < len(gen.WINDOWS_KEYS) else row.name


def check_def(registry, path, languages):
    rows = registry_rows(registry)
    data = open(path, 'rb').read()
    if not data.startswith(codecs.BOM_UTF16_LE):
        fail('no UTF-16 little-endian mark')
        return
    lines = codecs.decode(data[len(codecs.BOM_UTF16_LE):], 'utf-16-le').split('\r\n')
    if lines[-1] != '':
        fail('the last line does not end in CR LF')
    tokens = [l for l in lines if l and not l.startswith(';')]
    pos = 0

    def take():
        nonlocal pos
        t = tokens[pos] if pos < len(tokens) else None
        pos += 1
        return t

    sections = 0
    for letter, title in gen.SECTIONS:
        if take() != '[%s]' % title:
            fail('section %s: title is not [%s]' % (letter, title))
            return
        sections += 1
        if letter == 'A':
            got = []
            while True:
                t = take()
                if t == 'FINIDIOMA' or t is None:
                    break
                got.append(t.strip('"'))
            if got != languages:
                fail('languages %r, not %r' % (got, languages))
            continue
        numbers = [n for (l, n) in rows if l == letter]
        count = take()
        if count != 'numero=%d' % (max(numbers) + 1 if numbers else 0):
            fail('section %s: %s' % (title, count))
        for i in range(max(numbers) + 1 if numbers else 0):
            row = rows.get((letter, i))
            if letter == 'B' and (row or i < len(gen.WINDOWS_KEYS)) and take() != windows_key(i, row) + '=':
                fail('Windows %d: key line' % i)
            texts = []
            while True:
                t = take()
                if t == 'FINIDIOMA' or t is None:
                    break
                if not (len(t) >= 2 and t[0] == '"' and t[-1] == '"'):
                    fail('%s %d: unquoted %r' % (title, i, t))
                texts.append(t[1:-1].replace('\\', '\r'))
            wanted = row.texts if row else ['']
            if texts != wanted:
                fail('%s %d: %r, not %r' % (title, i, texts, wanted))
    if pos != len(tokens):
        fail('%d tokens after the last section' % (len(tokens) - pos))
    print('ok def %d %d' % (sections, len(rows)))


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def unpack(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise ValueError('cut short at %d' % self.pos)
        values = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return values

    def string(self):
        (n,) = self.unpack('<h')
        if n < 0:
            raise ValueError('negative length at %d' % (self.pos - 2))
        body = self.unpack('<%ds' % (n + 1))[0]
        if body[-1] != 0:
            raise ValueError('no 0 byte after the text at %d' % self.pos)
        return body[:-1]


def read_fst(path):
    r = Reader(open(path, 'rb').read())
    header = r.unpack('<7i')
    sections = []
    while True:
        # The sections run up to the end mark, which is the last 11 bytes.
        if len(r.data) - r.pos == 11:
            break
        (count,) = r.unpack('<h')
        if count < 0:
            raise ValueError('negative line count')
        sections.append([(r.string(), r.string()) for _ in range(count)])
    end = r.string()
    return header, sections, end


def check_fst(registry, path, language):
    rows = registry_rows(registry)
    header, sections, end = read_fst(path)
    if header[0] != 251 or header[2] != 0:
        fail('header %r' % (header,))
    if end != b'3.141592':
        fail('end mark %r' % end)
    if len(sections) != len(gen.SECTIONS):
        fail('%d sections' % len(sections))
        return
    page = 'cp%d' % header[6]
    for (letter, number), row in rows.items():
        k = ord(letter) - ord('A')
        if number >= len(sections[k]):
            fail('%s %d missing' % (letter, number))
            continue
        text, key = sections[k][number]
        if text != row.texts[language].encode(page):
            fail('%s %d: %r, not %r' % (letter, number, text, row.texts[language].encode(page)))
        if letter == 'B' and key != windows_key(number, row).encode(page):
            fail('%s %d: key %r' % (letter, number, key))
    print('ok fst %d %s' % (len(rows), page))


def dump(path):
    header, sections, end = read_fst(path)
    print('header ' + ' '.join(str(v) for v in header))
    for k, lines in enumerate(sections):
        print('section %d %d' % (k, len(lines)))
        for i, (text, key) in enumerate(lines):
            print('line %d %d %s %s' % (k, i, text.hex() or '-', key.hex() or '-'))
    print('end ' + end.hex())


def main(argv):
    args, languages = split_languages(argv)
    try:
        if args[0] == 'def':
            check_def(args[1], args[2], languages)
        elif args[0] == 'fst':
            check_fst(args[1], args[2], int(args[3]))
        elif args[0] == 'dump':
            dump(args[1])
        else:
            sys.exit('unknown mode %s' % args[0])
    except (ValueError, struct.error) as e:
        fail(str(e))
    for f in failures:
        print('FAIL ' + f)
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main(sys.argv[1:])
