#!/usr/bin/env python3
"""Fixture writers of the image readers' tests: BMP, GIF (with an LZW encoder of its own) and
RBMP files, each described by a JSON object.

    write_images.py bmp|gif|rbmp OUTPUT 'JSON'

Pixels are given as rows, the picture's top row first.

bmp:  width, height, bpp (1, 4, 8, 16, 24, 32), pixels (table indices, 16-bit words or
      0xRRGGBB), table ([0xRRGGBB, ...]), header (40 or 12; default 40), masks ([r, g, b]: bit
      fields), top_down (rows top first, negative height), gap (bytes between the table and the
      pixels, named by the pixel offset), used (the used-colours field; default the table's length),
      planes (default 1), header_size (a size field to write instead of the real one), cut (bytes
      dropped from the end).
gif:  width, height, pixels (indices), table ([0xRRGGBB, ...]; global unless local is set),
      local (the table is the image's own), interlaced, transparent (an index), code_size (the
      LZW code size written; default from the table), frames (copies of the image; default 1),
      signature (default "GIF89a"), cut (bytes dropped from the end), no_end (no end code),
      extra (pixels coded after the last row).
rbmp: width, height (its sign is the row order), pixels (565 words, stored rows), alpha (plane
      bytes, stored rows; absent: none), signature, raw_size (a raw-size field to write instead),
      short (bytes dropped from the end of the pixel stream before packing).
"""
import json
import struct
import sys
import zlib


def bmp(image):
    w, h, bpp = image["width"], image["height"], image["bpp"]
    table = image.get("table", [])
    core = image.get("header", 40) == 12
    masks = image.get("masks")
    top_down = image.get("top_down", False)
    stride = ((w * bpp + 31) // 32) * 4
    rows = []
    for y in range(h):
        vals = image["pixels"][y] if y < len(image["pixels"]) else []
        row = bytearray(stride)
        for x, v in enumerate(vals):
            if bpp < 8:
                per = 8 // bpp
                row[x // per] |= (v & ((1 << bpp) - 1)) << (8 - bpp * (x % per + 1))
            elif bpp == 8:
                row[x] = v
            elif bpp == 16:
                struct.pack_into("<H", row, 2 * x, v)
            elif bpp == 24:
                row[3 * x:3 * x + 3] = bytes([v & 255, (v >> 8) & 255, (v >> 16) & 255])
            else:
                struct.pack_into("<I", row, 4 * x, v)
        rows.append(bytes(row))
    if not top_down:
        rows.reverse()
    pixels = b"".join(rows)
    if core:
        head = struct.pack("<IHHHH", 12, w, h, 1, bpp)
        tab = b"".join(bytes([c & 255, (c >> 8) & 255, (c >> 16) & 255]) for c in table)
    else:
        comp = 3 if masks else 0
        head = struct.pack("<IiiHHIIiiII", 40, w, -h if top_down else h, image.get("planes", 1), bpp, comp,
                           len(pixels), 2835, 2835, image.get("used", len(table)), 0)
        if masks:
            head += struct.pack("<III", *masks)
        tab = b"".join(bytes([c & 255, (c >> 8) & 255, (c >> 16) & 255, 0]) for c in table)
    if "header_size" in image:
        head = struct.pack("<I", image["header_size"]) + head[4:]
    gap = b"\x55" * image.get("gap", 0)
    offset = 14 + len(head) + len(tab) + len(gap)
    data = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + head + tab + gap + pixels
    return data[:len(data) - image.get("cut", 0)]


def lzw(indices, code_size, no_end=False):
    """GIF LZW codes of the indices, packed least significant bit first; a clear code starts the
    stream and follows every full 12-bit table."""
    clear, end = 1 << code_size, (1 << code_size) + 1
    out, acc, nacc = bytearray(), 0, 0
    width = code_size + 1

    def put(code):
        nonlocal acc, nacc
        acc |= code << nacc
        nacc += width
        while nacc >= 8:
            out.append(acc & 255)
            acc >>= 8
            nacc -= 8

    def reset():
        return {(i,): i for i in range(clear)}, end + 1

    put(clear)
    dic, nxt = reset()
    cur = ()
    for v in indices:
        seq = cur + (v,)
        if seq in dic:
            cur = seq
            continue
        put(dic[cur])
        if nxt < 4096:
            dic[seq] = nxt
            nxt += 1
            if nxt > (1 << width) and width < 12:
                width += 1
        if nxt == 4096:  # the table is full: a clear, and the codes start short again
            put(clear)
            dic, nxt = reset()
            width = code_size + 1
        cur = (v,)
    if cur:
        put(dic[cur])
    if not no_end:
        put(end)
    if nacc:
        out.append(acc & 255)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        piece = data[i:i + 255]
        out.append(len(piece))
        out += piece
    out.append(0)
    return bytes(out)


def gif(image):
    w, h = image["width"], image["height"]
    table = image.get("table", [0, 0xFFFFFF])
    bits = max(1, (len(table) - 1).bit_length())
    size = 1 << bits
    tab = b"".join(bytes([(c >> 16) & 255, (c >> 8) & 255, c & 255]) for c in table)
    tab += b"\0" * (3 * (size - len(table)))
    local = image.get("local", False)
    screen = struct.pack("<HHBBB", w, h, 0 if local else 0x80 | (bits - 1), 0, 0)
    out = bytearray(image.get("signature", "GIF89a").encode("ascii")) + screen
    if not local:
        out += tab
    if "transparent" in image:
        out += b"\x21\xF9\x04" + struct.pack("<BHB", 1, 10, image["transparent"]) + b"\0"
    out += b"\x21\xFE" + sub_blocks(b"fixture")  # a comment extension, skipped by readers
    interlaced = image.get("interlaced", False)
    order = list(range(h))
    if interlaced:
        order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, h, step)]
    indices = [image["pixels"][y][x] for y in order for x in range(w)] + [0] * image.get("extra", 0)
    code_size = image.get("code_size", max(2, bits))
    data = lzw(indices, max(2, min(code_size, 11)), image.get("no_end", False))
    packed = (0x40 if interlaced else 0) | ((0x80 | (bits - 1)) if local else 0)
    for _ in range(image.get("frames", 1)):
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, packed)
        if local:
            out += tab
        out += bytes([code_size]) + sub_blocks(data)
    out += b"\x3B"
    return bytes(out[:len(out) - image.get("cut", 0)])


def rbmp(image):
    w, h = image["width"], image["height"]
    stride = ((w * 16 + 31) // 32) * 4
    pix = bytearray()
    for row in image["pixels"]:
        r = bytearray(stride)
        for x, v in enumerate(row):
            struct.pack_into("<H", r, 2 * x, v)
        pix += r
    alpha = image.get("alpha")
    raw = len(pix)
    data = bytes(pix[:len(pix) - image.get("short", 0)])
    packed = zlib.compress(data)
    out = bytearray(image.get("signature", "Velantis Bitmap file").encode("ascii")[:20])
    out += struct.pack("<HiiiiHH", 1, w, h, 16, 8 if alpha is not None else 0, 656, 1)
    out += struct.pack("<II", image.get("raw_size", raw), len(packed)) + packed
    if alpha is not None:
        plane = bytearray()
        for row in alpha:
            plane += bytes(row) + b"\0" * (stride // 2 - len(row))
        pa = zlib.compress(bytes(plane))
        out += struct.pack("<II", len(plane), len(pa)) + pa
    return bytes(out)


def main():
    kind, path, image = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
    data = {"bmp": bmp, "gif": gif, "rbmp": rbmp}[kind](image)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
