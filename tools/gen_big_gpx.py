#!/usr/bin/env python3
"""Writes a large GPX 1.1 file for the GPX reading benchmark: a number of waypoints, then one
track of one segment whose points carry ele, time and sat, until the file reaches the size asked
for (50 MB by default, which gives about 465,000 track points).

Usage: gen_big_gpx.py OUT [--megabytes N] [--waypoints N]
"""

import argparse

HEADER = ('<?xml version="1.0" encoding="UTF-8" standalone="no" ?>\r\n'
          '<gpx xmlns="http://www.topografix.com/GPX/1/1" creator="gen_big_gpx" version="1.1">\r\n')


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument('out')
    p.add_argument('--megabytes', type=float, default=50.0)
    p.add_argument('--waypoints', type=int, default=200)
    a = p.parse_args()
    limit = int(a.megabytes * 1000 * 1000)
    size = 0
    with open(a.out, 'w', encoding='utf-8', newline='') as f:
        def put(text):
            nonlocal size
            f.write(text)
            size += len(text.encode('utf-8'))

        put(HEADER)
        for i in range(a.waypoints):
            put('  <wpt lat="%.6f" lon="%.6f">\r\n    <ele>%.1f</ele>\r\n    <name>WP%03d</name>\r\n'
                '    <cmt>waypoint %d &amp; more</cmt>\r\n    <sym>Flag</sym>\r\n  </wpt>\r\n'
                % (45.0 + i * 0.001, 6.0 + i * 0.0007, 500.0 + i, i, i))
        put('  <trk>\r\n    <name>Big track</name>\r\n    <trkseg>\r\n')
        tail = '    </trkseg>\r\n  </trk>\r\n</gpx>\r\n'
        i = 0
        chunk = []
        while size < limit - len(tail):
            s = i % 86400
            chunk.append('<trkpt lat="%.6f" lon="%.6f"><ele>%.1f</ele><time>2021-%02d-%02dT%02d:%02d:%02dZ</time>'
                         '<sat>%d</sat></trkpt>\n'
                         % (45.0 + (i % 200000) * 1e-6, 6.0 + (i % 150000) * 1e-6, 800.0 + (i % 3000) * 0.5,
                            1 + i // 86400 // 28 % 12, 1 + i // 86400 % 28, s // 3600, s // 60 % 60, s % 60,
                            4 + i % 9))
            i += 1
            if len(chunk) == 100:
                put(''.join(chunk))
                chunk = []
        put(''.join(chunk))
        put(tail)


if __name__ == '__main__':
    main()
