"""Writes a copy of a font file whose family is another name: rename_font.py SOURCE TARGET FAMILY."""
import sys

from fontTools.ttLib import TTFont

source, target, family = sys.argv[1:4]
font = TTFont(source)
for record in font["name"].names:
    if record.nameID in (1, 4, 16, 21):
        record.string = family
    elif record.nameID in (6, 20):
        record.string = family.replace(" ", "")
font.save(target)
