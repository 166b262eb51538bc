#!/usr/bin/python3
"""Binary tokens as the engine's token file writes and reads them, for test fixtures and data files.

Every token is the little-endian memory image of its value, with no padding, tag or separator:

    char, uchar, boolean          1 byte (a boolean is 0 or 1)
    short, ushort                 2 bytes
    int32, uint32                 4 bytes (the engine's `long` is 32-bit too)
    int64                         8 bytes
    float32, double               4 and 8 bytes, IEEE 754
    difftemps                     8 bytes: the seconds as a double
    temps                         28 bytes: 4 zero bytes, then day, month, year, hour and minute
                                  (int32 each) and the seconds (float32)
    string                        the length n (2 bytes unless another width is asked: 1 or 4),
                                  the n characters and a NUL

Each function answers the token's bytes; Writer collects tokens and saves them to a file:

    sys.path.insert(0, '<source>/tools')
    import binary_tokens as bt
    bt.Writer().add(bt.string('abc'), bt.int32(5)).save(path)
"""

import struct

def char(value):
    """A character: a one-character str or bytes, or an int -128..255."""
    if isinstance(value, (str, bytes)):
        value = ord(value)
    if not -128 <= value <= 255:
        raise ValueError('a character is one byte')
    return bytes([value & 0xFF])


def uchar(value):
    return struct.pack('<B', value)


def boolean(value):
    return struct.pack('<B', 1 if value else 0)


def short(value):
    return struct.pack('<h', value)


def ushort(value):
    return struct.pack('<H', value)


def int32(value):
    return struct.pack('<i', value)


def uint32(value):
    return struct.pack('<I', value)


def int64(value):
    return struct.pack('<q', value)


def float32(value):
    return struct.pack('<f', value)


def double(value):
    return struct.pack('<d', value)


def difftemps(seconds):
    return double(seconds)


def temps(day, month, year, hour, minute, seconds):
    return b'\0\0\0\0' + struct.pack('<iiiiif', day, month, year, hour, minute, seconds)


def string(text, width=2):
    """A string token; text is bytes, or a str of characters below 256 (taken as Latin-1)."""
    if isinstance(text, str):
        text = text.encode('latin-1')
    if b'\0' in text:
        raise ValueError('a string token cannot hold a NUL')
    formats = {1: '<B', 2: '<H', 4: '<I'}
    if width not in formats:
        raise ValueError('the length width is 1, 2 or 4')
    if len(text) >= 1 << (8 * width):
        raise ValueError('%d characters do not fit a %d-byte length' % (len(text), width))
    return struct.pack(formats[width], len(text)) + text + b'\0'


class Writer:
    """Collects token bytes in order and saves them to a file."""

    def __init__(self):
        self.chunks = []

    def add(self, *tokens):
        """Appends tokens (the bytes the functions above answer) and answers the writer."""
        self.chunks.extend(bytes(t) for t in tokens)
        return self

    def data(self):
        return b''.join(self.chunks)

    def save(self, path):
        with open(path, 'wb') as f:
            f.write(self.data())
