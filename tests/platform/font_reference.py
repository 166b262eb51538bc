#!/usr/bin/env python3
"""Reads a TrueType font with fontTools and prints what text metrics are made of.

Usage: font_reference.py FONT HEX...
Prints "unitsPerEm usWinAscent usWinDescent", then for each HEX (a UTF-8 text in hexadecimal)
one line with the hmtx advance of each character's glyph (.notdef for a character the cmap lacks).
"""
import sys

from fontTools.ttLib import TTFont


def main():
    font = TTFont(sys.argv[1])
    cmap = font.getBestCmap()
    hmtx = font["hmtx"]
    os2 = font["OS/2"]
    print(font["head"].unitsPerEm, os2.usWinAscent, os2.usWinDescent)
    for text in sys.argv[2:]:
        chars = bytes.fromhex(text).decode("utf-8")
        print(" ".join(str(hmtx[cmap.get(ord(c), ".notdef")][0]) for c in chars))


if __name__ == "__main__":
    main()
