"""Writes the binary-token fixture of the token file tests to the path given as argument.

The C++ test reads the same tokens in the same order, so the two lists change together.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import binary_tokens as bt  # noqa: E402

bt.Writer().add(
    bt.char('A'), bt.char(-1), bt.uchar(0xE9), bt.boolean(True), bt.boolean(False),
    bt.short(-2), bt.short(32767), bt.ushort(65535),
    bt.int32(-123456789), bt.uint32(4000000000), bt.int64(-1234567890123456789),
    bt.float32(3.14159), bt.double(2.718281828459045), bt.double(-0.0),
    bt.difftemps(3600.25), bt.temps(29, 2, 2024, 23, 59, 58.5),
    bt.string('abc'), bt.string(''), bt.string('x' * 300), bt.string(bytes(range(0x80, 0x100))),
).save(sys.argv[1])
