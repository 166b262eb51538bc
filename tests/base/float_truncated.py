"""Reference texts for DString's floating output.

Reads lines "<kind> <value> <n>" from the file named by the first argument, where kind is
"prec" (operator<< with float precision n) or "cifras" (Print_Float_Cifras with n characters),
and prints one expected text per line: the shortest repr of the value, truncated (never rounded)
to the decimals asked for and zero-padded, with "-" for a negative value.
"""
import math
import sys
from decimal import ROUND_DOWN, Decimal, getcontext

getcontext().prec = 1000


def truncated(x, p):
    if math.isnan(x):
        return "nan"
    if math.isinf(x):
        return "-inf" if x < 0 else "inf"
    d = abs(Decimal(repr(x))).quantize(Decimal(1).scaleb(-p), rounding=ROUND_DOWN)
    return ("-" if x < 0 else "") + format(d, "f")


def cifras(x, digits):
    if math.isnan(x) or math.isinf(x):
        return truncated(x, 0)
    integer_text = str(int(Decimal(repr(x))))
    return truncated(x, max(digits - len(integer_text), 0))


def main():
    with open(sys.argv[1]) as f:
        for line in f:
            kind, value, n = line.split()
            x, n = float(value), int(n)
            print(truncated(x, n if n >= 0 else 1) if kind == "prec" else cifras(x, n))


main()
