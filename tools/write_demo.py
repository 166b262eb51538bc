#!/usr/bin/env python3
"""Writes the demonstration that scripts/run opens: the GPX track replayed as the own mobile's
moving position, and the settings the demonstration runs with.

Usage: write_demo.py [FOLDER]   (default: the repository's data/demo)

FOLDER/demo.gpx holds one track of 600 points one second apart around the loop of the off-road
demonstration walk (write_demo_sets.py); FOLDER/gps.ini sets port setting 0 to the replay port
-104 with the NMEA protocol (geoid flag off), off-road mode, the skin "default", an 800 x 480
window and no warning page. The output depends on nothing but these scripts, so writing it again
gives the same bytes.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import write_demo_sets  # noqa: E402

POINTS = 600
STEP_S = 1

# The settings of the demonstration, by section; lines end CR LF as the engine writes them.
SETTINGS = [
    ("Com", [("config0", "1,-104,0,4800,-2,-2,0,0,NMEA,0")]),
    ("TiempoReal", [("OffRoadOnRoadMode", "0")]),
    ("Windows", [("UISkin_Name", "default"), ("WindowsMaximizeMode", "1"), ("WindowsForcedWidth", "800"),
                 ("WindowsForcedHeight", "480"), ("Show_Warning", "0")]),
]


def ini():
    lines = []
    for section, keys in SETTINGS:
        lines.append("[%s]" % section)
        lines += ["%s=%s" % kv for kv in keys]
        lines.append("")
    return "\r\n".join(lines)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "data", "demo")
    os.makedirs(folder, exist_ok=True)
    pts = write_demo_sets.points(POINTS, STEP_S)
    with open(os.path.join(folder, "demo.gpx"), "w", encoding="utf-8", newline="\n") as f:
        f.write(write_demo_sets.gpx(pts, "demo", "Demonstration drive", "Orvex Skyrel demonstration"))
    with open(os.path.join(folder, "gps.ini"), "wb") as f:
        f.write(ini().encode("ascii"))


if __name__ == "__main__":
    main()
