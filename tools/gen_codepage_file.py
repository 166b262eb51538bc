#!/usr/bin/python3
"""Writes data/codepage1256.dat, the code-page table file the program ships, from Python's cp1256
codec.

Run from anywhere with /usr/bin/python3 tools/gen_codepage_file.py; the output is checked in.
The file is a run of binary tokens: the magic text, the format version 1, the code page number,
128 twice, then 129 code units as int32: those of bytes 80 to FF and a last, unused 0.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import binary_tokens as bt  # noqa: E402

MAGIC = 'Velantis-codepage table file'
VERSION = 1
PAGE = 1256
OUTPUT = os.path.join(HERE, '..', 'data', 'codepage%d.dat' % PAGE)


def units(page):
    decoded = bytes(range(128, 256)).decode('cp%d' % page)
    if len(decoded) != 128 or any(ord(c) > 0xFFFF for c in decoded):
        sys.exit('cp%d does not map each byte to one UTF-16 unit' % page)
    return [ord(c) for c in decoded]


def main():
    table = bt.Writer().add(bt.string(MAGIC), bt.int32(VERSION), bt.int32(PAGE), bt.int32(128),
                            bt.int32(128))
    table.add(*(bt.int32(u) for u in units(PAGE)), bt.int32(0))
    table.save(OUTPUT)


if __name__ == '__main__':
    main()
