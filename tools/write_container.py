#!/usr/bin/python3
"""Writes a packed container file (compiled skin .rskin, map package .hmap) for the build,
tests and tools.

Layout, all integers little-endian:

    header   the text "Velantis File Packet file" and a NUL (26 bytes), int32 version 1,
             int64 offset of the index
    records  one per member: int64 size of the data, int32 length of the name, the name (no NUL),
             the data
    index    int32 mark 0x5234AABB, int32 count, then per member the name as a binary string token
             (16-bit length, characters, NUL), int64 offset of the record, int64 size of the data

The records follow the header in the order given; the index comes last, its entries in the order
given too (the reader sorts them).

Usage:
    write_container.py OUT [--text NAME TEXT] [--file NAME PATH] [--folder PATH] [faults...]

--folder adds every file of the folder under its own name, in name order (".svn" and other
subfolders left out), after the members given one by one.

Faults, each damaging one thing the reader checks:
    --bad-text              the header text differs in one character
    --version N             the format version is N
    --bad-mark              the index mark differs
    --bad-size NAME         the record of NAME states a size one more than the index
    --swap-case NAME        NAME is stored with the letter case of its characters swapped
    --index-offset N        the header gives N as the index offset
    --count N               the index gives N as the number of entries
    --entry-offset NAME N   the index gives N as the record offset of NAME
    --entry-size NAME N     the index (and the record) give N as the data size of NAME
    --truncate N            the file is cut after N bytes
"""

import argparse
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import binary_tokens as bt  # noqa: E402

TEXT = b'Velantis File Packet file'
MARK = 0x5234AABB
HEADER_BYTES = 26 + 4 + 8


def container(members, bad_text=False, version=1, bad_mark=False, bad_size=(), swap_case=(),
              index_offset=None, count=None, entry_offset=None, entry_size=None, truncate=None):
    """The bytes of a container; members is a list of (name, data) with names as str or bytes."""
    entry_offset = entry_offset or {}
    entry_size = entry_size or {}
    records = b''
    entries = []
    for name, data in members:
        key = name
        if isinstance(name, str):
            name = name.encode('latin-1')
        if key in swap_case:
            name = name.swapcase()
        offset = HEADER_BYTES + len(records)
        size = entry_size.get(key, len(data))
        stated = size + 1 if key in bad_size else size
        records += struct.pack('<qi', stated, len(name)) + name + data
        entries.append((name, entry_offset.get(key, offset), size))

    text = bytearray(TEXT + b'\0')
    if bad_text:
        text[9] ^= 0x20
    offset = HEADER_BYTES + len(records) if index_offset is None else index_offset
    out = bytes(text) + struct.pack('<iq', version, offset) + records
    out += struct.pack('<Ii', MARK ^ 1 if bad_mark else MARK, len(entries) if count is None else count)
    for name, record, size in entries:
        out += bt.string(name) + struct.pack('<qq', record, size)
    return out if truncate is None else out[:truncate]


def main():
    p = argparse.ArgumentParser(description='Writes a packed container file.')
    p.add_argument('out')
    p.add_argument('--text', nargs=2, action='append', default=[], metavar=('NAME', 'TEXT'))
    p.add_argument('--file', nargs=2, action='append', default=[], metavar=('NAME', 'PATH'))
    p.add_argument('--folder', action='append', default=[])
    p.add_argument('--bad-text', action='store_true')
    p.add_argument('--version', type=int, default=1)
    p.add_argument('--bad-mark', action='store_true')
    p.add_argument('--bad-size', action='append', default=[])
    p.add_argument('--swap-case', action='append', default=[])
    p.add_argument('--index-offset', type=int)
    p.add_argument('--count', type=int)
    p.add_argument('--entry-offset', nargs=2, action='append', default=[], metavar=('NAME', 'N'))
    p.add_argument('--entry-size', nargs=2, action='append', default=[], metavar=('NAME', 'N'))
    p.add_argument('--truncate', type=int)
    a = p.parse_args()
    members = [(n, t.encode('latin-1')) for n, t in a.text]
    for n, path in a.file:
        with open(path, 'rb') as f:
            members.append((n, f.read()))
    for folder in a.folder:
        for n in sorted(os.listdir(folder)):
            path = os.path.join(folder, n)
            if os.path.isfile(path):
                with open(path, 'rb') as f:
                    members.append((n, f.read()))
    data = container(members, a.bad_text, a.version, a.bad_mark, set(a.bad_size), set(a.swap_case),
                     a.index_offset, a.count, {n: int(v) for n, v in a.entry_offset},
                     {n: int(v) for n, v in a.entry_size}, a.truncate)
    with open(a.out, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
