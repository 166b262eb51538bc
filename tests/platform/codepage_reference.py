"""Reference conversions from Python's codecs for the platform's code-page conversion.

  tables <page>...  one line per page: "<page> <decoded> <encoded>", where decoded is bytes 00-FF
                    decoded with "replace" (UTF-16BE, hex) and encoded is every unit 0000-FFFF
                    encoded with "replace" (one byte each, hex).
  utf8              lines "<bytes> <utf16be>": malformed and random UTF-8 decoded with "replace".
  utf16             lines "<utf16be> <utf8>": random well-formed text with characters of every
                    UTF-8 length.
"""
import random
import sys

# Malformed UTF-8: truncated sequences, overlong forms, surrogates, values past U+10FFFF, stray
# continuation bytes and bytes that never occur.
MALFORMED = [
    "80", "bf", "c0", "c1", "c0 80", "c1 bf", "c2", "c2 41", "e0 80 80", "e0 9f bf", "e0 a0",
    "e1 80", "ed a0 80", "ed bf bf", "ed 9f", "ef bf", "f0 80 80 80", "f0 8f bf bf", "f0 90",
    "f0 90 80", "f4 90 80 80", "f4 8f bf", "f5 80 80 80", "f8 88 80 80 80", "fc 84 80 80 80 80",
    "fe", "ff", "41 80 42", "e2 82 41", "f0 9f 98 e2 82 ac", "e2 28 a1", "c3 28", "a0 a1",
    "f0 28 8c bc", "f0 90 28 bc", "f0 28 8c 28", "e1 80 e2 f0 91 92 f1 bf 41",
    "c2 80 df bf e0 a0 80 ef bf bf f0 90 80 80 f4 8f bf bf",
]


def tables(pages):
    every_unit = "".join(chr(u) for u in range(0x10000))
    for page in pages:
        codec = "cp%d" % page
        decoded = bytes(range(256)).decode(codec, "replace").encode("utf-16-be")
        encoded = every_unit.encode(codec, "replace")
        assert len(encoded) == 0x10000
        print(page, decoded.hex(), encoded.hex())


def utf8():
    rng = random.Random(7)
    cases = [bytes.fromhex(c) for c in MALFORMED]
    fragments = [b"A", b"\x80", b"\xbf", b"\xc2", b"\xdf", b"\xe0", b"\xe1", b"\xed", b"\xef",
              b"\xf0", b"\xf4", b"\xf5", b"\xff", b"\xa0", b"\x9f", b"\x90", b"\x8f", b"\x00"]
    for _ in range(3000):
        cases.append(b"".join(rng.choice(fragments) for _ in range(rng.randint(1, 8))))
    for c in cases:
        print(c.hex(), c.decode("utf-8", "replace").encode("utf-16-be").hex())


def utf16():
    rng = random.Random(7)
    ranges = [(0x01, 0x7F), (0x80, 0x7FF), (0x800, 0xD7FF), (0xE000, 0xFFFF), (0x10000, 0x10FFFF)]
    for _ in range(1000):
        text = "".join(chr(rng.randint(*rng.choice(ranges))) for _ in range(rng.randint(1, 10)))
        print(text.encode("utf-16-be").hex(), text.encode("utf-8").hex())


if __name__ == "__main__":
    mode = sys.argv[1]
    if mode == "tables":
        tables([int(p) for p in sys.argv[2:]])
    elif mode == "utf8":
        utf8()
    else:
        utf16()
