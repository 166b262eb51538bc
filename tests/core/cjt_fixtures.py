#!/usr/bin/env python3
"""Writes file sets of every version the reader knows, for the file-set tests.

Usage: cjt_fixtures.py FOLDER

FOLDER/v0.cjt .. FOLDER/v9.cjt hold the fields a set of that version carries, with the values
below; FOLDER/old.cjt holds only the first three fields (no version line). Lines end CR LF.
"""
import os
import sys

# The view's corners and the cameras, in UTM zone 31T.
CORNER1 = ("430000", "4580000", "31T")
CORNER2 = ("440000", "4590000", "31T")
CAMERA1 = ("431000", "4581000", "31T")
CAMERA2 = ("432000", "4582000", "31T")


def set_lines(version):
    """The lines of a set of the version; None for a set without a version line."""
    lines = ["first.map" if version is None or version < 3 else "VOID"]
    lines += ["2", "t1.trk", "sub\\t2.plt"]
    lines += ["1", "r.dem"]
    if version is None:
        return lines
    lines.append(str(version))
    lines += list(CORNER1) + list(CORNER2)
    if version >= 2:
        lines += ["1", "route.rte"]
    if version >= 3:
        lines += ["3", "m1.map", "VOID", "http://server/m2"]
    if version >= 4:
        lines += ["VOID", "text two"]
    if 4 <= version <= 6:
        lines.append("single.wpt")
    if version >= 7:
        lines += ["2", "w1.wpt", "w2.wpt"]
    if version >= 5:
        lines.append("text three")
    if version >= 6:
        lines += ["1", "further.txt"]
    if version >= 8:
        lines.append("text four")
    if version >= 9:
        lines += ["2", "12.500", "-3.250"]
        lines += list(CAMERA1) + ["1500.000"] + list(CAMERA2) + ["250.000"]
    return lines


def write(path, lines):
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for version in range(10):
        write(os.path.join(folder, "v%d.cjt" % version), set_lines(version))
    write(os.path.join(folder, "old.cjt"), set_lines(None))


if __name__ == "__main__":
    main()
