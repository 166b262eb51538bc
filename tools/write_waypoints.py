#!/usr/bin/env python3
"""Fixture writer of the waypoint-file tests: own-format WPT, OziExplorer, LOC and GPX files from
one JSON description.

    write_waypoints.py wpt|ozi|loc|gpx OUTPUT 'JSON'

JSON: waypoints, a list of objects with name, lat, lon (WGS 84 degrees) and optionally ele
(metres), time ("YYYY-MM-DDTHH:MM:SSZ"), cmt and sym; count (n more synthetic waypoints
"WP0001"... spread over a degree from 41N 2E); datum (the datum name of WPT and OziExplorer
files, default "WGS 84"); header (OziExplorer's first line, default version 1.1); eol (line
end, default CR LF); no_final_eol (the last line without its end).

wpt: G, U 1 and z lines, then one W line per waypoint in latitude/longitude mode.
ozi: the four header lines, then one line per waypoint (altitude in feet, -777 without).
loc: the LOC XML file, names in CDATA.
gpx: a GPX 1.1 file of wpt elements.
"""
import json
import sys
from xml.sax.saxutils import escape, quoteattr

MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]


def waypoints(fixture):
    out = list(fixture.get("waypoints", []))
    n = fixture.get("count", 0)
    for i in range(n):
        out.append({"name": "WP%04d" % (i + 1), "lat": 41 + (i * 7919 % n) / n, "lon": 2 + (i * 104729 % n) / n,
                    "ele": float(i % 1000)})
    return out


def wpt(fixture, eol):
    pts = waypoints(fixture)
    lines = ["G  " + fixture.get("datum", "WGS 84"), "U  1"]
    if pts:
        lats = [p["lat"] for p in pts]
        lons = [p["lon"] for p in pts]
        lines.append("z  %.6f,%.6f,%.6f,%.6f" % (min(lons), min(lats), max(lons), max(lats)))
    for p in pts:
        name = (p["name"] + " " * 6)[:max(6, len(p["name"]))].replace(" ", "_")
        lat = "%.8f\u00ba%s" % (abs(p["lat"]), "N" if p["lat"] >= 0 else "S")
        lon = "%.8f\u00ba%s" % (abs(p["lon"]), "E" if p["lon"] >= 0 else "W")
        if "time" in p:
            t = p["time"]
            date = "%s-%s-%s %s" % (t[8:10], MONTHS[int(t[5:7]) - 1], t[0:4], t[11:19])
        else:
            date = "27-MAR-62 00:00:00"
        lines.append("W  %s A %s %s %s %.6f %s" % (name, lat, lon, date, p.get("ele", -9999), p.get("cmt", "")))
    return lines


def ozi(fixture, eol):
    lines = [fixture.get("header", "OziExplorer Waypoint File Version 1.1"), fixture.get("datum", "WGS 84"),
             "Reserved 2", "Reserved 3"]
    for i, p in enumerate(waypoints(fixture)):
        feet = "%.1f" % (p["ele"] / 0.3048) if "ele" in p else "-777"
        fields = [str(i + 1), p["name"], "%.6f" % p["lat"], "%.6f" % p["lon"], "", "0", "1", "3", "0", "65535",
                  p.get("cmt", "").replace(",", "\u00d1"), "0", "0", "0", feet, "6", "0", "17"]
        lines.append(",".join(fields))
    return lines


def loc(fixture, eol):
    lines = ['<?xml version="1.0"?><loc version="1.0" src="fixture">']
    for p in waypoints(fixture):
        lines.append("<waypoint><name id=%s><![CDATA[%s]]></name><coord lat=\"%.6f\" lon=\"%.6f\"/></waypoint>"
                     % (quoteattr(p["name"]), p.get("cmt", p["name"]), p["lat"], p["lon"]))
    lines.append("</loc>")
    return lines


def gpx(fixture, eol):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<gpx version="1.1" creator="fixture" xmlns="http://www.topografix.com/GPX/1/1">']
    for p in waypoints(fixture):
        inner = ""
        if "ele" in p:
            inner += "<ele>%s</ele>" % p["ele"]
        if "time" in p:
            inner += "<time>%s</time>" % p["time"]
        inner += "<name>%s</name>" % escape(p["name"])
        if "cmt" in p:
            inner += "<cmt>%s</cmt>" % escape(p["cmt"])
        if "sym" in p:
            inner += "<sym>%s</sym>" % escape(p["sym"])
        lines.append('<wpt lat="%.6f" lon="%.6f">%s</wpt>' % (p["lat"], p["lon"], inner))
    lines.append("</gpx>")
    return lines


WRITERS = {"wpt": (wpt, "latin-1"), "ozi": (ozi, "latin-1"), "loc": (loc, "utf-8"), "gpx": (gpx, "utf-8")}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in WRITERS:
        sys.exit(__doc__)
    fixture = json.loads(sys.argv[3])
    eol = fixture.get("eol", "\r\n")
    writer, encoding = WRITERS[sys.argv[1]]
    text = eol.join(writer(fixture, eol))
    if not fixture.get("no_final_eol"):
        text += eol
    with open(sys.argv[2], "wb") as f:
        f.write(text.encode(encoding))


if __name__ == "__main__":
    main()
