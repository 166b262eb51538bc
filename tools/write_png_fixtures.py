#!/usr/bin/env python3
"""Writes the PNG files that the PNG plug-in's tests and fuzz seeds read, into FOLDER.

Each NAME.png written by pypng comes with NAME.rgba: the image's pixels as pypng reads the file
back (asRGBA8), four bytes per pixel, rows top-down. Colour types 0, 2, 3, 4 and 6 at every depth
they allow, transparent colours (tRNS), Adam7 interlacing, 1 x 1 and 5,000 x 3 images. The files
of the bad-input tests follow, written chunk by chunk without pypng: IHDR 0 x 0, 2^31 pixels wide,
an interlaced image above the small limit and 30,000 x 30,000 pixels in a small file.

usage: write_png_fixtures.py FOLDER
"""
import os
import struct
import sys
import zlib

import png


def pattern(width, height, planes, depth, seed):
    """Rows of samples that reach every value of the depth and differ between planes."""
    top = (1 << depth) - 1
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            for p in range(planes):
                row.append((x * 7 + y * 13 + p * 31 + seed * (x ^ y) * 5) % (top + 1))
        rows.append(row)
    return rows


def write(folder, name, width, height, rows, **info):
    path = os.path.join(folder, name + ".png")
    with open(path, "wb") as f:
        png.Writer(width, height, **info).write(f, rows)
    w, h, pixels, _ = png.Reader(filename=path).asRGBA8()
    assert (w, h) == (width, height)
    with open(os.path.join(folder, name + ".rgba"), "wb") as f:
        for row in pixels:
            f.write(bytes(row))


def palette(count, with_alpha):
    entries = []
    for i in range(count):
        rgb = ((i * 53) % 256, (i * 101 + 17) % 256, (255 - i * 29) % 256)
        entries.append(rgb + (((i * 67) % 256),) if with_alpha else rgb)
    return entries


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def raw_png(width, height, depth, colour, interlace, idat):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    w, h = 13, 7
    for depth in (1, 2, 4, 8, 16):
        write(folder, "grey%d" % depth, w, h, pattern(w, h, 1, depth, 1), greyscale=True, bitdepth=depth)
        write(folder, "grey%d_trns" % depth, w, h, pattern(w, h, 1, depth, 1), greyscale=True, bitdepth=depth,
              transparent=((3 * 7) % (1 << depth),))
    for depth in (1, 2, 4, 8):
        count = 1 << depth
        rows = pattern(w, h, 1, depth, 2)
        write(folder, "palette%d" % depth, w, h, rows, palette=palette(count, False), bitdepth=depth)
        write(folder, "palette%d_trns" % depth, w, h, rows, palette=palette(count, True), bitdepth=depth)
    for depth in (8, 16):
        write(folder, "rgb%d" % depth, w, h, pattern(w, h, 3, depth, 3), greyscale=False, bitdepth=depth)
        write(folder, "grey_alpha%d" % depth, w, h, pattern(w, h, 2, depth, 4), greyscale=True, alpha=True,
              bitdepth=depth)
        write(folder, "rgba%d" % depth, w, h, pattern(w, h, 4, depth, 5), greyscale=False, alpha=True, bitdepth=depth)
    rgb = pattern(w, h, 3, 8, 3)
    write(folder, "rgb8_trns", w, h, rgb, greyscale=False, bitdepth=8, transparent=tuple(rgb[2][9:12]))
    # Adam7: every pass, including images smaller than the first pass's 8 x 8 cell.
    write(folder, "adam7_rgb8", 37, 29, pattern(37, 29, 3, 8, 6), greyscale=False, bitdepth=8, interlace=True)
    write(folder, "adam7_grey1", 19, 11, pattern(19, 11, 1, 1, 7), greyscale=True, bitdepth=1, interlace=True)
    write(folder, "adam7_palette4", 23, 17, pattern(23, 17, 1, 4, 8), palette=palette(16, True), bitdepth=4,
          interlace=True)
    write(folder, "adam7_rgba16", 9, 5, pattern(9, 5, 4, 16, 9), greyscale=False, alpha=True, bitdepth=16,
          interlace=True)
    write(folder, "adam7_3x2", 3, 2, pattern(3, 2, 3, 8, 10), greyscale=False, bitdepth=8, interlace=True)
    write(folder, "one_rgb", 1, 1, [[200, 100, 50]], greyscale=False, bitdepth=8)
    write(folder, "one_rgba", 1, 1, [[1, 2, 3, 4]], greyscale=False, alpha=True, bitdepth=8)
    write(folder, "wide5000", 5000, 3, pattern(5000, 3, 3, 8, 11), greyscale=False, bitdepth=8)

    def put(name, data):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    one_row = zlib.compress(b"\x00\x00")
    put("bad_zero.png", raw_png(0, 0, 8, 0, 0, one_row))
    put("bad_wide.png", raw_png(1 << 31, 1, 8, 0, 0, one_row))
    # 1,100 x 1 interlaced grey of zero samples: passes 1, 2, 4 and 6 hold its one row.
    passes = bytes(1 + 138) + bytes(1 + 137) + bytes(1 + 275) + bytes(1 + 550)
    put("adam7_1100.png", raw_png(1100, 1, 8, 0, 1, zlib.compress(passes)))
    # 30,000 x 30,000 one-bit grey pixels, all black but the first row's first pixel.
    side = 30000
    stride = 1 + side // 8
    first = b"\x00\x80" + bytes(stride - 2)
    stream = zlib.compressobj(9)
    idat = stream.compress(first)
    block = bytes(stride) * 1000
    for _ in range((side - 1) // 1000):
        idat += stream.compress(block)
    idat += stream.compress(bytes(stride) * ((side - 1) % 1000)) + stream.flush()
    put("huge30000.png", raw_png(side, side, 1, 0, 0, idat))


if __name__ == "__main__":
    main()
