#!/usr/bin/env python3
"""Writes the off-road demonstration set that the program ships: a walk of our own in the Picos de
Europa as a GPX track, and the workspace that opens it with the view over the walk.

Usage: write_demo_sets.py [DATA_FOLDER]   (default: the repository's data folder)

DATA_FOLDER/maps/Off-Road/prof.gpx holds one track of 240 points 5 s apart along a closed loop;
DATA_FOLDER/maps/Off-Road/prof.cjt is a version 3 workspace naming it (relative to the set's
folder) with the view's corners in UTM zone 30T. Lines of the workspace end CR LF. The output
depends on nothing but this script, so writing it again gives the same bytes.
"""
import math
import os
import sys

# The loop: its centre (degrees), its half-axes (degrees of latitude and longitude), the number of
# points, their spacing in seconds, the start time and the altitude range (metres).
CENTRE_LAT = 43.1585
CENTRE_LON = -4.8125
HALF_LAT = 0.0090
HALF_LON = 0.0140
POINTS = 240
STEP_S = 5
START = (2024, 6, 15, 8, 0, 0)
ALT_LOW = 1050.0
ALT_HIGH = 1380.0
# The view's margin around the loop, metres.
MARGIN_M = 500.0

# WGS 84 and the Transverse Mercator of the UTM grid.
A = 6378137.0
F = 1 / 298.257223563
K0 = 0.9996


def utm(lat, lon, zone):
    """The UTM easting and northing of a northern-hemisphere position in zone (Krueger series)."""
    n = F / (2 - F)
    a_ = A / (1 + n) * (1 + n * n / 4 + n ** 4 / 64)
    alpha = [n / 2 - 2 * n * n / 3 + 5 * n ** 3 / 16, 13 * n * n / 48 - 3 * n ** 3 / 5, 61 * n ** 3 / 240]
    phi = math.radians(lat)
    lam = math.radians(lon - (zone * 6 - 183))
    e = math.sqrt(F * (2 - F))
    t = math.sinh(math.atanh(math.sin(phi)) - e * math.atanh(e * math.sin(phi)))
    xi = math.atan2(t, math.cos(lam))
    eta = math.atanh(math.sin(lam) / math.sqrt(1 + t * t))
    x = eta + sum(alpha[j] * math.cos(2 * (j + 1) * xi) * math.sinh(2 * (j + 1) * eta) for j in range(3))
    y = xi + sum(alpha[j] * math.sin(2 * (j + 1) * xi) * math.cosh(2 * (j + 1) * eta) for j in range(3))
    return 500000.0 + K0 * a_ * x, K0 * a_ * y


def points(count=POINTS, step=STEP_S):
    """The track's points: (latitude, longitude, altitude, seconds from the start), count of them
    step seconds apart around the loop."""
    out = []
    for i in range(count):
        a = 2 * math.pi * i / count
        lat = CENTRE_LAT + HALF_LAT * math.sin(a)
        lon = CENTRE_LON + HALF_LON * math.cos(a) * (1 + 0.15 * math.sin(3 * a))
        alt = ALT_LOW + (ALT_HIGH - ALT_LOW) * (0.5 + 0.5 * math.sin(a - 1.0))
        out.append((lat, lon, alt, i * step))
    return out


def iso(seconds):
    y, mo, d, h, mi, s = START
    total = ((h * 60 + mi) * 60 + s) + seconds
    return "%04d-%02d-%02dT%02d:%02d:%02dZ" % (y, mo, d, total // 3600, total // 60 % 60, total % 60)


def gpx(pts, name="prof", desc="Demonstration walk", creator="Orvex Skyrel demonstration set"):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<gpx version="1.1" creator="%s" xmlns="http://www.topografix.com/GPX/1/1">' % creator,
             "  <trk>", "    <name>%s</name>" % name, "    <desc>%s</desc>" % desc, "    <trkseg>"]
    for lat, lon, alt, s in pts:
        lines.append('      <trkpt lat="%.7f" lon="%.7f"><ele>%.1f</ele><time>%s</time></trkpt>'
                     % (lat, lon, alt, iso(s)))
    lines += ["    </trkseg>", "  </trk>", "</gpx>", ""]
    return "\n".join(lines)


def cjt(pts):
    xs, ys = zip(*(utm(lat, lon, 30) for lat, lon, _, _ in pts))
    corner1 = ["%.0f" % (min(xs) - MARGIN_M), "%.0f" % (max(ys) + MARGIN_M), "30T"]
    corner2 = ["%.0f" % (max(xs) + MARGIN_M), "%.0f" % (min(ys) - MARGIN_M), "30T"]
    lines = ["VOID", "1", "prof.gpx", "0", "3"] + corner1 + corner2 + ["0", "0"]
    return "\r\n".join(lines) + "\r\n"


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    folder = os.path.join(data, "maps", "Off-Road")
    os.makedirs(folder, exist_ok=True)
    pts = points()
    with open(os.path.join(folder, "prof.gpx"), "w", encoding="utf-8", newline="\n") as f:
        f.write(gpx(pts))
    with open(os.path.join(folder, "prof.cjt"), "wb") as f:
        f.write(cjt(pts).encode("ascii"))


if __name__ == "__main__":
    main()
