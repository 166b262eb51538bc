#!/usr/bin/python3
"""Writes the address index of a vector map (versions 1 to 4) as the map reader finds it, with
python's struct and zlib, for the address-search tests, their fuzz seeds and the benchmark.

    write_address_index.py OUT [--version N] [--fault NAME] [--lead N] [--keyboard TEXT]
                               [--big CITIES STREETS [--names FILE]]

The index starts after --lead bytes of filler (the reader is handed a file standing at the index)
and is followed by 7 bytes of trailer. Without --big it holds the small sample world of SAMPLE
below; --big writes CITIES cities and STREETS streets (the last city holds a tenth of them, the
others share the rest; groups of at most 2,000 streets; names from a fixed seed), and --names the
plain names for a scan beside the search. --fault damages one field (see FAULTS).
"""

import argparse
import random
import struct
import sys
import zlib

FAULTS = {
    'version5': 'version 5',
    'recsize32': 'a street-record size of 32',
    'check3': 'a check value of 3',
    'count_overflow': 'city count times entry size beyond 32 bits',
    'string_long': 'a prefix string longer than the file',
    'name_offset': 'a city name offset outside the name pool',
    'pool_nozero': 'a name pool whose last byte is not zero',
    'parent_loop': 'two places that are each other\'s parent',
    'parent_out': 'a parent beyond the city table',
    'block_outside': 'a street block reaching past the street data',
    'inflate_short': 'a block that inflates to fewer bytes than declared',
    'inflate_long': 'a block that inflates to more bytes than declared',
    'inflate_bad': 'a block that is not a zlib stream',
    'declared_huge': 'a declared decompressed size above 16 MiB',
    'entry_small': 'a street entry smaller than its ranges',
    'entry_zero': 'a street entry of size 0',
    'entry_past': 'a street entry reaching past its block',
    'prefix_out': 'a prefix number outside the prefix list',
    'keyboard_past': 'a keyboard length past the file',
}

# The sample world: cities (name as cp1252 bytes, kind, parent, rectangle), prefixes, suffixes,
# postcodes, the keyboard, and the streets of each city (name, prefix, suffix, ranges). A range is
# (value, segment, first, last, other first, other last); before version 4 only the first four
# count.
SAMPLE = {
    'cities': [
        (b'Spain', 0, 65535, (-9.0, 36.0, 3.3, 43.8)),
        (b'Catalunya', 4, 0, (0.2, 40.5, 3.3, 42.9)),
        (b'Barcelona', 8, 1, (2.05, 41.32, 2.23, 41.47)),
        (b'Badalona', 8, 1, (2.20, 41.43, 2.27, 41.48)),
        (b'Gr\xe0cia', 9, 2, (2.14, 41.39, 2.17, 41.41)),
        (b'Barber\xe0', 8, 1, (2.10, 41.50, 2.15, 41.53)),
        (b'M\xe1laga', 8, 0, (-4.55, 36.65, -4.35, 36.78)),
        (b'', 8, 0, (0, 0, 0, 0)),
    ],
    'prefixes': [b'', b'Carrer', b'Avinguda', b"L'"],
    'suffixes': [b'', b'Nord'],
    'postcodes': [(b'08001', 2), (b'08911', 3)],
    'streets': {
        2: [
            [(b'MAJOR', 1, 0, [(700, 11, 1, 29, 2, 30)]),
             (b'PLACA MAJOR', 0, 0, [(701, 12, 1, 5, 2, 6)]),
             (b'MAJOR DE SARRIA', 1, 0, [(702, 13, 1, 99, 2, 98)]),
             (b'DIAGONAL', 2, 0, [(703, 14, 1, 701, 2, 700), (704, 15, 703, 799, 702, 798)])],
            [(b'MALLORCA', 1, 0, [(705, 16, 1, 101, 2, 100)]),
             (b'ESGLESIA', 3, 0, []),
             (b'MARINA', 1, 1, [(706, 17, 1, 11, 0, 0)])],
        ],
        3: [[(b'MAJOR', 1, 0, [(710, 20, 1, 9, 2, 8)]), (b'MAR', 0, 0, [(711, 21, 1, 3, 0, 0)])]],
    },
    'keyboard': '',
}


def string(text):
    return struct.pack('<H', len(text)) + text + b'\0'


def street_entry(version, city, name, prefix, suffix, ranges, fault):
    size_range = 16 if version >= 4 else 12
    body = b''
    for value, segment, a, b, c, d in ranges:
        body += struct.pack('<ii', value, segment) + struct.pack('<hh', a, b)
        if version >= 4:
            body += struct.pack('<hh', c, d)
    size = 16 + len(ranges) * size_range + len(name)
    if fault == 'entry_small':
        size = 16 + len(ranges) * size_range - 1
    elif fault == 'entry_zero':
        size = 0
    elif fault == 'entry_past':
        size += 4096
    if fault == 'prefix_out':
        prefix = 250
    return struct.pack('<Hh4HHH', size, len(ranges), 0, city, 0, 0, prefix, suffix) + body + name


def big_world(cities, streets, seed=7):
    """cities cities under one country, streets streets spread over them, one group per city."""
    rnd = random.Random(seed)
    syllables = [b'BA', b'CE', b'DO', b'FA', b'GRA', b'LI', b'MA', b'NO', b'PE', b'RI', b'SA', b'TO', b'VI', b'ZU']
    world = {'cities': [(b'Country', 0, 65535, (0.0, 0.0, 10.0, 10.0))], 'prefixes': [b'', b'Calle'], 'suffixes': [b''],
             'postcodes': [], 'streets': {}, 'keyboard': '**ES'}
    for i in range(cities):
        name = b''.join(rnd.choice(syllables) for _ in range(rnd.randint(2, 4))).capitalize() + b' %d' % i
        x, y = rnd.uniform(0, 9.9), rnd.uniform(0, 9.9)
        world['cities'].append((name, 8, 0, (x, y, x + 0.05, y + 0.05)))
    per_city = [0] * (cities + 1)
    # The last city is the largest: a tenth of the streets.
    per_city[cities] = streets // 10
    rest = streets - per_city[cities]
    for k in range(rest):
        per_city[1 + k % (cities - 1) if cities > 1 else cities] += 1
    for c in range(1, cities + 1):
        entries = []
        for k in range(per_city[c]):
            name = b' '.join(b''.join(rnd.choice(syllables) for _ in range(rnd.randint(2, 3))) for _ in range(rnd.randint(1, 2)))
            entries.append((name, 1, 0, [(k, k, 1, 99, 2, 98)]))
        if entries:
            # Groups of at most 2,000 entries, as a map compiler would cut them.
            world['streets'][c] = [entries[i:i + 2000] for i in range(0, len(entries), 2000)]
    return world


def index(world, version=4, fault=None):
    cities = [list(c) for c in world['cities']]
    if fault == 'parent_loop':
        cities[1][2] = 4
        cities[4][2] = 1
        cities[1][1] = 9
    if fault == 'parent_out':
        cities[4][2] = 200
    area = (min(c[3][0] for c in cities), min(c[3][1] for c in cities),
            max(c[3][2] for c in cities), max(c[3][3] for c in cities))
    k = struct.unpack('<f', struct.pack('<I', 0x37800500))[0]
    sx, sy = (area[2] - area[0]) * k, (area[3] - area[1]) * k
    pool = b''
    table = b''
    for name, kind, parent, rect in cities:
        if version >= 4:
            offset = len(pool)
            pool += name + b'\0'
            if fault == 'name_offset' and name == b'Badalona':
                offset = 1 << 20
            u = [0 if s == 0 else max(0, min(65535, round((v - area[i % 2]) / s))) for i, (v, s) in
                 enumerate(zip(rect, (sx, sy, sx, sy)))]
            table += struct.pack('<IHH4H', offset, kind, parent, *u)
        else:
            table += name[:79].ljust(80, b'\0') + struct.pack('<HH4f', kind, parent, *rect)
    if fault == 'pool_nozero':
        pool += b'X'

    records = b''
    data = b''
    inflated = 0  # decompressed bytes of the records before
    for city in sorted(world['streets']):
        for group in world['streets'][city]:
            block = b''.join(street_entry(version, city, n, p, s, r, fault if i == 0 else None)
                             for i, (n, p, s, r) in enumerate(group))
            packed = zlib.compress(block)
            declared = len(block)
            if fault == 'inflate_short':
                declared += 10
            elif fault == 'inflate_long':
                declared -= 10
            elif fault == 'inflate_bad':
                packed = b'not a zlib stream at all'
            elif fault == 'declared_huge':
                declared = 17 * 1024 * 1024
            offset = len(data)
            if fault == 'block_outside':
                offset += 1 << 16
            records += struct.pack('<4HB7xIIIII', 0, city, 0, 0, 1, inflated, offset, declared, len(packed), len(group))
            data += packed
            inflated += len(block)
            fault = None if fault in ('inflate_short', 'inflate_long', 'inflate_bad', 'declared_huge', 'block_outside',
                                      'entry_small', 'entry_zero', 'entry_past', 'prefix_out') else fault
    # Two unused records at the end, dropped on reading.
    records += bytes(72)
    nrec = len(records) // 36

    out = struct.pack('<i', 5 if fault == 'version5' else version)
    if version >= 2:
        out += struct.pack('<i', 1)
    ncities = len(cities)
    if fault == 'count_overflow':
        ncities = 0x7FFFFFF0 // (16 if version >= 4 else 100) + 100
    prefixes, suffixes = world['prefixes'], world['suffixes'] if version >= 3 else []
    out += struct.pack('<iiii4x', 123, 32 if fault == 'recsize32' else 36, 16 if version >= 4 else 100,
                       3 if fault == 'check3' else 4)
    out += struct.pack('<i', len(prefixes))
    if version >= 3:
        out += struct.pack('<i', len(suffixes))
    out += struct.pack('<iiii', ncities, 456, nrec, len(data))
    for i, p in enumerate(prefixes):
        out += struct.pack('<H', 60000) + p if fault == 'string_long' and i == 1 else string(p)
    for s in suffixes:
        out += string(s)
    if version >= 4:
        out += struct.pack('<i4f', len(pool), *area)
    out += table
    if version >= 4:
        out += pool
        size = 6
        out += struct.pack('<ii', len(world['postcodes']), size)
        out += b''.join(p.ljust(size, b'\0') for p, _ in world['postcodes'])
        out += b''.join(struct.pack('<h', c) for _, c in world['postcodes'])
        kb = world['keyboard'].encode('utf-16-le')
        out += struct.pack('<h', 30000 if fault == 'keyboard_past' else len(kb) // 2) + kb
    out += records + data
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument('out')
    ap.add_argument('--version', type=int, default=4, choices=(1, 2, 3, 4))
    ap.add_argument('--fault', choices=sorted(FAULTS))
    ap.add_argument('--lead', type=int, default=5)
    ap.add_argument('--keyboard', default='')
    ap.add_argument('--big', type=int, nargs=2, metavar=('CITIES', 'STREETS'))
    ap.add_argument('--names', help='also write the city names, a line "--", then the largest city\'s street names')
    a = ap.parse_args()
    world = big_world(*a.big) if a.big else dict(SAMPLE, keyboard=a.keyboard)
    with open(a.out, 'wb') as f:
        f.write(b'L' * a.lead + index(world, a.version, a.fault) + b'TRAILER')
    if a.names:
        largest = max(world['streets'], key=lambda c: sum(len(g) for g in world['streets'][c]))
        with open(a.names, 'wb') as f:
            f.write(b''.join(c[0] + b'\n' for c in world['cities']) + b'--\n')
            f.write(b''.join(e[0] + b'\n' for g in world['streets'][largest] for e in g))
    return 0


if __name__ == '__main__':
    sys.exit(main())
