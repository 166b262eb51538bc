#!/usr/bin/env python3
"""Writes the demonstration that scripts/run opens: the GPX track replayed as the own mobile's
moving position, and the settings the demonstration runs with.

Usage: write_demo.py [FOLDER]   (default: the repository's data/demo)

FOLDER/demo.gpx holds one track of 600 points one second apart around the loop of the off-road
demonstration walk (write_demo_sets.py); FOLDER/gps.ini sets port setting 0 to the replay port
-104 with the NMEA protocol (geoid flag off), off-road mode, the packed skin "default.rskin", an
800 x 480 window and the advice page at the first start. FOLDER/MyDestinations.gwpt holds the saved destinations of the demo
area (a home address and three others) and FOLDER/historics.gwpt its recent destinations, newest
first, both as the engine writes them (code page 1252, lines ending CR LF). The output depends on
nothing but these scripts, so writing it again gives the same bytes.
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
    ("Windows", [("UISkin_Name", "default.rskin"), ("WindowsMaximizeMode", "1"), ("WindowsForcedWidth", "800"),
                 ("WindowsForcedHeight", "480"), ("Show_Warning", "1")]),
]

# The saved and recent destinations around the walk: latitude, longitude (degrees), kind, city,
# street, house number, place field and name. Kind 5 is the home address, 4 a recent destination.
DESTINATIONS = [
    (43.1512, -4.9018, 5, "Posada de Valde\u00f3n", "Calle Mayor", 3, "", "HOME"),
    (43.1585, -4.8266, 8, "", "", 0, "Start of the walk", "Car park"),
    (43.1672, -4.8120, 8, "", "", 0, "North summit of the loop", "Summit"),
    (43.1534, -4.7981, 8, "Cordi\u00f1anes", "", 0, "", "Mountain hut"),
]
RECENTS = [
    (43.1585, -4.8266, 4, "", "", 0, "Start of the walk", "Car park"),
    (43.1534, -4.7981, 4, "Cordi\u00f1anes", "", 0, "", "Mountain hut"),
    (43.1498, -4.8350, 4, "", "", 0, "Viewpoint over the valley", "Viewpoint"),
]


def position(lat, lon):
    """The engine's position text of a geographic point: hemisphere letters, 8 decimals."""
    return "A %.8f\u00baN %.8f\u00ba%s" % (abs(lat), abs(lon), "W" if lon < 0 else "E")


def gwpt(entries):
    """The .gwpt lines of the entries: 13 fields, each followed by "|"."""
    lines = []
    for lat, lon, kind, city, street, number, place, name in entries:
        fields = [position(lat, lon), str(kind), "", city, street, "", "", "", "", place, "",
                  str(number), name]
        lines.append("".join(f + "|" for f in fields) + "\r\n")
    return "".join(lines).encode("cp1252")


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
    for name, entries in (("MyDestinations.gwpt", DESTINATIONS), ("historics.gwpt", RECENTS)):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(gwpt(entries))


if __name__ == "__main__":
    main()
