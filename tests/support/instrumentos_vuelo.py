#!/usr/bin/python3
"""Turns the B records of an IGC file into what a flight instrument sends for it, written from the
instruments' line and record tables, for the download tests.

Usage: instrumentos_vuelo.py top|pwc|digifly FILE.igc OUT

  top      the TOP's lines: a flight header, then for each fix an hour packet and a position
           packet (1/100 minute), and the end line; every line ends in LF.
  pwc      the PWC's "@tn" header and long position lines (seconds since the start, 1/400 minute).
  digifly  the bytes after "y" of a whole-memory answer: S (1700), one flight block of type-3
           records with absolute values (float radians), the open block, "*", the check byte and
           two more bytes.
The altitude sent is the pressure altitude; times are UTC (the tests run with no time-zone
offset)."""
import math
import struct
import sys


def fixes(path):
    date = None
    out = []
    for raw in open(path, 'rb'):
        line = raw.decode('latin-1').rstrip('\r\n')
        if line.startswith('HFDTE'):
            d = ''.join(ch for ch in line[5:] if ch.isdigit())[:6]
            date = (int(d[0:2]), int(d[2:4]), 2000 + int(d[4:6]))
        elif line.startswith('B') and len(line) >= 35:
            h, m, s = int(line[1:3]), int(line[3:5]), int(line[5:7])
            lat_min = int(line[7:9]) * 60000 + int(line[9:14])  # thousandths of a minute
            if line[14] == 'S':
                lat_min = -lat_min
            lon_min = int(line[15:18]) * 60000 + int(line[18:23])
            if line[23] == 'W':
                lon_min = -lon_min
            out.append((h * 3600 + m * 60 + s, lat_min, lon_min, int(line[25:30])))
    return date, out


def hexs(v, n):
    return '%0*X' % (n, v & ((1 << (4 * n)) - 1))


def top(date, fx):
    d, mo, y = date
    t0, t1 = fx[0][0], fx[-1][0]
    header = ('@@FL ' + '00C8' + '21' + '  ' + '00' + '%02d%02d%02d' % (y % 100, mo, d) +
              '%02d%02d' % (t0 // 3600, t0 // 60 % 60) + '%02d%02d' % (t1 // 3600 % 24, t1 // 60 % 60) + '00' +
              'SITE.0XXXXXX' + '0' * 11 + '0000' + '0' * 8 + '0000' + '0' * 8)
    assert len(header) == 78
    lines = [header]
    for t, lat, lon, alt in fx:
        lines.append('%02d%02d%02d' % (t // 3600 % 24, t // 60 % 60, t % 60) + '0000' + '00000')
        lines.append(hexs(round(lat / 10), 6) + hexs(round(lon / 10), 6) + hexs(alt, 4) + '00' + '00' + '00' +
                     '00' + '000' + '00' + '2' + '0')
    lines.append('FFFFF')
    return ('\n'.join(lines) + '\n').encode()


def pwc(date, fx):
    d, mo, y = date
    t0 = fx[0][0]
    header = ('@tn' + '123' + '00C8' + '  ' + '%02d%02d%02d' % (y % 100, mo, d) +
              '%02d%02d%02d' % (t0 // 3600, t0 // 60 % 60, t0 % 60) + '00' + hexs(len(fx), 4) + '   ')
    assert len(header) == 33
    lines = [header]
    for t, lat, lon, alt in fx:
        lines.append('0000' + hexs(t - t0, 4) + '00' + hexs(round(lat * 0.4), 6) + hexs(round(lon * 0.4), 6) +
                     hexs(alt, 4) + '000')
    return ('\n'.join(lines) + '\n').encode()


def bits(fields):
    value, n = 0, 0
    for v, width in fields:
        value |= (v & ((1 << width) - 1)) << n
        n += width
    return value.to_bytes((n + 7) // 8, 'little')


def digifly(date, fx):
    d, mo, y = date
    t0 = fx[0][0]
    flight = bytes([d, mo, y - 2000, t0 // 3600, t0 // 60 % 60, 0, 0, 3, len(fx) >> 8, len(fx) & 0xFF])
    f32 = lambda x: struct.unpack('<I', struct.pack('<f', x))[0]
    for t, lat, lon, alt in fx:
        la = math.radians(abs(lat) / 60000.0)
        lo = math.radians(abs(lon) / 60000.0)
        flight += bits([(0xF, 4), (0, 4), (1, 1), (1, 1), (0, 1), (7, 3), (0, 1),
                        (1 if lat < 0 else 0, 1), (1 if lon < 0 else 0, 1), (0, 1),
                        (alt, 16), (0, 8), (0, 8), (0, 6), (t, 17), (0, 8), (f32(la), 32), (f32(lo), 32)])
    start = 1700
    memory = bytes([(start + 3 + len(flight)) >> 16, ((start + 3 + len(flight)) >> 8) & 0xFF,
                    (start + 3 + len(flight)) & 0xFF]) + flight + b'\xff\xff\xff'
    x = (start >> 16) ^ ((start >> 8) & 0xFF) ^ (start & 0xFF)
    for b in memory:
        x ^= b
    return bytes([0, start >> 8, start & 0xFF]) + memory + b'*' + bytes([x]) + b'\r\n'


def main():
    kind, path, out = sys.argv[1:4]
    date, fx = fixes(path)
    data = {'top': top, 'pwc': pwc, 'digifly': digifly}[kind](date, fx)
    with open(out, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
