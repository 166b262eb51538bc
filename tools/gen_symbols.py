#!/usr/bin/env python3
"""Writes the program's symbol archives: simple original glyphs drawn here, nothing copied.

    gen_symbols.py OUTDIR            garmin.zip, movingmap.zip (with the default cursor
                                     "A1_red.bmp"), garmin_edge.zip, internal/shortcut.bmp and
                                     internal/error.bmp (the stale-position mark) in OUTDIR
                                     (the shipped "symbols")
    gen_symbols.py --members ZIP NAME...
                                     one archive of the named members (a name ending in ".png"
                                     gets a PNG, any other a BMP; "NAME@N" a member of N bytes
                                     that begins as a BMP), for the tests

Every picture is a 24-bit BMP of 16 x 16 pixels whose bottom-right pixel is magenta, the colour
the engine makes transparent."""
import os
import struct
import sys
import zipfile
import zlib

SIZE = 16
MAGENTA = (255, 0, 255)

# The core of the symbol table's names, each with its colour.
GARMIN = {
    'Waypoint': (200, 0, 0), 'Flag': (0, 0, 200), 'Marina': (0, 90, 160), 'Bank': (0, 120, 0),
    'Gas Station': (160, 80, 0), 'Restaurant': (180, 0, 90), 'Residence': (90, 60, 30),
    'Campground': (0, 100, 40), 'Parking Area': (0, 0, 120), 'Summit': (110, 70, 20),
    'Airport': (60, 60, 60), 'Closed Box': (120, 90, 0), 'Open Box': (200, 160, 0),
    'Danger Area': (220, 0, 0), 'Information': (0, 70, 200), 'Telephone': (40, 40, 140),
    'Car': (150, 0, 0), 'Bridge': (90, 90, 90), 'Church': (70, 0, 110), 'Fishing Area': (0, 110, 140),
}
MOVINGMAP = {'Arrow': (200, 0, 0), 'Plane': (0, 0, 200), 'Car': (0, 120, 0), 'Boat': (0, 90, 160)}
EDGE = {'Track Start': (0, 150, 0), 'Track End': (200, 0, 0), 'Lap': (0, 0, 200)}


def glyph(colour, seed):
    """Rows top-down: a filled disc on magenta with a mark that differs by seed."""
    rows = []
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            inside = (x - c) ** 2 + (y - c) ** 2 <= (c - 1) ** 2
            mark = (x + y + seed) % 5 == 0
            row.append(((255, 255, 255) if mark else colour) if inside else MAGENTA)
        rows.append(row)
    rows[SIZE - 1][SIZE - 1] = MAGENTA
    return rows


def arrow(colour):
    """Rows top-down: a filled arrow pointing up (north) on magenta, so that a turned cursor shows."""
    rows = []
    for y in range(SIZE):
        half = (y + 1) // 2 if y < SIZE - 4 else 2
        rows.append([colour if abs(x - SIZE // 2) < half else MAGENTA for x in range(SIZE)])
    rows[SIZE - 1][SIZE - 1] = MAGENTA
    return rows


def cross(colour):
    """Rows top-down: a thick diagonal cross on magenta."""
    rows = [[colour if min(abs(x - y), abs(x + y - SIZE + 1)) <= 1 else MAGENTA for x in range(SIZE)]
            for y in range(SIZE)]
    rows[SIZE - 1][SIZE - 1] = MAGENTA
    return rows


def bmp(rows):
    h = len(rows)
    w = len(rows[0])
    stride = (w * 3 + 3) & ~3
    pixels = b''
    for row in reversed(rows):  # bottom-up
        line = b''.join(bytes((b, g, r)) for (r, g, b) in row)
        pixels += line + b'\0' * (stride - len(line))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def png(rows):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    raw = b''.join(b'\0' + b''.join(bytes(p) for p in row) for row in rows)
    ihdr = struct.pack('>IIBBBBB', len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')


def picture(name, colour=(0, 0, 160), seed=0):
    rows = glyph(colour, seed)
    return png(rows) if name.lower().endswith('.png') else bmp(rows)


def archive(path, members):
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in members:
            z.writestr(zipfile.ZipInfo(name, (2024, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)


def shipped(out):
    os.makedirs(os.path.join(out, 'internal'), exist_ok=True)
    for zname, table in (('garmin.zip', GARMIN), ('movingmap.zip', MOVINGMAP), ('garmin_edge.zip', EDGE)):
        archive(os.path.join(out, zname),
                [(n + '.bmp', picture(n + '.bmp', c, i)) for i, (n, c) in enumerate(table.items())] +
                ([('A1_red.bmp', bmp(arrow((220, 0, 0))))] if zname == 'movingmap.zip' else []))
    with open(os.path.join(out, 'internal', 'shortcut.bmp'), 'wb') as f:
        f.write(picture('shortcut.bmp', (0, 0, 0), 1))
    with open(os.path.join(out, 'internal', 'error.bmp'), 'wb') as f:
        f.write(bmp(cross((255, 0, 0))))


def main(argv):
    if len(argv) >= 3 and argv[0] == '--members':
        members = []
        for i, n in enumerate(argv[2:]):
            name, _, size = n.partition('@')
            data = picture(name, seed=i)
            members.append((name, (data + b'\0' * int(size))[:int(size)] if size else data))
        archive(argv[1], members)
    elif len(argv) == 1:
        shipped(argv[0])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv[1:])
