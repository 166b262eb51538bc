"""Reference for the registry's string values: an 8-bit text in a code page, as the UTF-16
little-endian bytes of a string value with its terminator.

  registry_reference.py <page> <hex bytes>   prints the value's bytes in hex
"""
import sys

page, text = int(sys.argv[1]), bytes.fromhex(sys.argv[2])
value = text.decode("cp%d" % page, "replace") + "\0"
print(value.encode("utf-16-le").hex())
