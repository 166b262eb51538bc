"""Writes the binary blocks of polylines that the polyline tests read, into the folder given.

Each block: the kind (int32), the point count (int32) and the points, in the degrees form
(longitude, latitude and altitude as doubles) or the UTM form (easting and northing as doubles,
the altitude as a float, the zone number and band bytes); with the point extra format 2 in a file
of version 21 or later an int32 follows every point. Files with a version begin with it (int32).
The C++ tests know the same values, so the two change together.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import binary_tokens as bt  # noqa: E402

GRADOS = [(2.5, 41.25, 120.5), (2.75, 41.5, -3.25), (3.0, 41.0, 0.0)]
UTM = [(431000.0, 4581000.0, 250.0, 31, 'T'), (432500.0, 4582250.0, 260.5, 31, 'T')]


def grados(points, extra=False):
    out = []
    for x, y, z in points:
        out += [bt.double(x), bt.double(y), bt.double(z)]
        if extra:
            out.append(bt.int32(0))
    return out


def utm(points):
    out = []
    for x, y, z, zone, band in points:
        out += [bt.double(x), bt.double(y), bt.float32(z), bt.uchar(zone), bt.char(band)]
    return out


def main(folder):
    def save(name, *tokens):
        bt.Writer().add(*tokens).save(os.path.join(folder, name))

    save('grados.bin', bt.int32(6), bt.int32(3), *grados(GRADOS))
    save('utm.bin', bt.int32(0), bt.int32(2), *utm(UTM))
    # Extra format 2: no int after the points at version 20, one at version 21.
    save('version20.bin', bt.int32(20), bt.int32(3), bt.int32(2), *grados(GRADOS[:2]))
    save('version21.bin', bt.int32(21), bt.int32(3), bt.int32(2), *grados(GRADOS[:2], extra=True))
    # Bad blocks: a negative count, a count the bytes left cannot hold.
    save('negativo.bin', bt.int32(0), bt.int32(-1), *grados(GRADOS))
    save('grande.bin', bt.int32(0), bt.int32(4), *grados(GRADOS))


if __name__ == '__main__':
    main(sys.argv[1])
