#!/usr/bin/python3
"""A second writer and a reader of the vector map's address index, written from the index's own
layout with python's struct and zlib, apart from tools/write_address_index.py, for the
address-search tests.

    address_index_reference.py compare TOOL DIR   each sample index written by TOOL and here,
                                                  compared byte for byte ("same N" or the
                                                  first difference; status 1 on a difference)
    address_index_reference.py wide OUT           an index whose city holds groups of street
                                                  blocks either side of 1,000,000 inflated bytes
    address_index_reference.py blocks FILE LEAD   every kept street record of the index found
                                                  LEAD bytes into FILE: one line each, the hex
                                                  of zlib.decompress of its block

The worlds compared (cities, streets, keyboards) come from the generator's own tables: what is
checked here is how they become bytes. The choices the layout leaves free are the generator's:
LEAD bytes of "L" before the index and "TRAILER" after it, header values 123 and 456 in the two
fields the search does not use, postcode texts of 6 bytes, two empty street records at the end,
rectangles of version 4 rounded to the nearest step, zlib at its default level.
"""

import os
import runpy
import struct
import subprocess
import sys
import types
import zlib

RECORD = 36          # bytes of a street record
ENTRY_V4 = 16        # bytes of a city entry from version 4
ENTRY_OLD = 100      # bytes of a city entry before
NAME_OLD = 80        # name bytes at the start of an old city entry
POSTCODE = 6         # bytes of a postcode text
LEAD_BYTE = b'L'
TRAILER = b'TRAILER'
# k of the version 4 rectangles, from its bit pattern.
K = struct.unpack('<f', struct.pack('<I', 0x37800500))[0]


def token_string(data):
    """The token file's binary string: a 16-bit length, the bytes, a zero byte."""
    return struct.pack('<H', len(data)) + data + b'\x00'


def range_bytes(version, rng):
    value, segment, first, last, other_first, other_last = rng
    out = struct.pack('<i', value) + struct.pack('<i', segment) + struct.pack('<h', first) + struct.pack('<h', last)
    if version >= 4:
        out += struct.pack('<h', other_first) + struct.pack('<h', other_last)
    return out


def street_entry(version, city, name, prefix, suffix, ranges):
    body = b''.join(range_bytes(version, r) for r in ranges)
    head = struct.pack('<H', 16 + len(body) + len(name)) + struct.pack('<h', len(ranges))
    head += struct.pack('<HHHH', 0, city, 0, 0) + struct.pack('<H', prefix) + struct.pack('<H', suffix)
    return head + body + name


def quantise(value, low, step):
    if step == 0:
        return 0
    return max(0, min(65535, round((value - low) / step)))


def encode(world, version):
    cities = world['cities']
    min_x = min(c[3][0] for c in cities)
    min_y = min(c[3][1] for c in cities)
    max_x = max(c[3][2] for c in cities)
    max_y = max(c[3][3] for c in cities)
    step_x, step_y = (max_x - min_x) * K, (max_y - min_y) * K

    table, pool = b'', b''
    for name, kind, parent, (x0, y0, x1, y1) in cities:
        if version >= 4:
            table += struct.pack('<I', len(pool)) + struct.pack('<H', kind) + struct.pack('<H', parent)
            table += b''.join(struct.pack('<H', quantise(v, low, step)) for v, low, step in
                              ((x0, min_x, step_x), (y0, min_y, step_y), (x1, min_x, step_x), (y1, min_y, step_y)))
            pool += name + b'\x00'
        else:
            field = name[:NAME_OLD - 1]
            table += field + b'\x00' * (NAME_OLD - len(field))
            table += struct.pack('<H', kind) + struct.pack('<H', parent) + struct.pack('<4f', x0, y0, x1, y1)

    records, street_data, inflated = [], b'', 0
    for city in sorted(world['streets']):
        for group in world['streets'][city]:
            block = b''.join(street_entry(version, city, *e) for e in group)
            packed = zlib.compress(block)
            records.append(struct.pack('<HHHH', 0, city, 0, 0) + b'\x01' + b'\x00' * 7 +
                           struct.pack('<IIIII', inflated, len(street_data), len(block), len(packed), len(group)))
            street_data += packed
            inflated += len(block)
    records += [b'\x00' * RECORD] * 2

    prefixes = world['prefixes']
    suffixes = world['suffixes'] if version >= 3 else []
    out = struct.pack('<i', version)
    if version >= 2:
        out += struct.pack('<i', 1)
    out += struct.pack('<i', 123) + struct.pack('<i', RECORD)
    out += struct.pack('<i', ENTRY_V4 if version >= 4 else ENTRY_OLD) + struct.pack('<i', 4) + b'\x00' * 4
    out += struct.pack('<i', len(prefixes))
    if version >= 3:
        out += struct.pack('<i', len(suffixes))
    out += struct.pack('<i', len(cities)) + struct.pack('<i', 456) + struct.pack('<i', len(records))
    out += struct.pack('<i', len(street_data))
    out += b''.join(token_string(p) for p in prefixes) + b''.join(token_string(s) for s in suffixes)
    if version >= 4:
        out += struct.pack('<i', len(pool)) + struct.pack('<4f', min_x, min_y, max_x, max_y)
    out += table
    if version >= 4:
        out += pool + struct.pack('<i', len(world['postcodes'])) + struct.pack('<i', POSTCODE)
        out += b''.join(code + b'\x00' * (POSTCODE - len(code)) for code, _ in world['postcodes'])
        out += b''.join(struct.pack('<h', city) for _, city in world['postcodes'])
        keys = world['keyboard'].encode('utf-16-le')
        out += struct.pack('<h', len(keys) // 2) + keys
    return out + b''.join(records) + street_data


def file_bytes(world, version, lead=5):
    return LEAD_BYTE * lead + encode(world, version) + TRAILER


def generator(tool):
    # The generator's functions and sample data, without running its command line.
    return types.SimpleNamespace(**runpy.run_path(tool))


def compare(tool, folder):
    gen = generator(tool)
    cases = [(['--version', str(v)], dict(gen.SAMPLE), v) for v in (1, 2, 3, 4)]
    for keys in ('**ES', 'AB|1'):
        cases.append((['--keyboard', keys], dict(gen.SAMPLE, keyboard=keys), 4))
    cases.append((['--big', '40', '3000'], gen.big_world(40, 3000), 4))
    for n, (args, world, version) in enumerate(cases):
        path = os.path.join(folder, 'tool%d.bin' % n)
        subprocess.run([sys.executable, tool, path] + args, check=True)
        with open(path, 'rb') as f:
            theirs = f.read()
        ours = file_bytes(world, version)
        if theirs != ours:
            at = next((i for i, (a, b) in enumerate(zip(theirs, ours)) if a != b), min(len(theirs), len(ours)))
            print('differ %s at byte %d: %d and %d bytes' % (' '.join(args), at, len(theirs), len(ours)))
            return 1
    print('same %d' % len(cases))
    return 0


def wide_world():
    """One city whose street records inflate to 400,000 bytes (groups of two below 1,000,000
    bytes), 150,000 and 999,000 bytes, then 600,000, 399,984 and 16 bytes (the first two
    999,984 together, the third reaching 1,000,000 exactly), and a second city of small ones."""
    def entries(letter, total):
        out, left = [], total
        while left > 0:
            size = min(left, 60000)
            out.append((letter * (size - 16), 1, 0, []))
            left -= size
        return out
    return {
        'cities': [(b'Land', 0, 65535, (0.0, 0.0, 4.0, 4.0)), (b'Big', 8, 0, (1.0, 1.0, 2.0, 2.0)),
                   (b'Small', 8, 0, (2.0, 2.0, 3.0, 3.0))],
        'prefixes': [b'', b'Calle'], 'suffixes': [b''], 'postcodes': [], 'keyboard': '',
        'streets': {1: [entries(b'A', 400000), entries(b'B', 400000), entries(b'C', 400000), entries(b'D', 150000),
                        entries(b'E', 999000), entries(b'F', 600000), entries(b'G', 399984), entries(b'H', 16)],
                    2: [[(b'MAJOR', 1, 0, [(1, 2, 1, 9, 2, 8)])], [(b'MAR', 0, 0, [])]]},
    }


def blocks(path, lead):
    with open(path, 'rb') as f:
        f.seek(lead)
        data = f.read()
    pos = 0

    def take(fmt):
        nonlocal pos
        values = struct.unpack_from(fmt, data, pos)
        pos += struct.calcsize(fmt)
        return values

    version, = take('<i')
    if version >= 2:
        take('<i')
    _, _, entry_size, _ = take('<iiii')
    pos += 4
    n_prefixes, = take('<i')
    n_suffixes = take('<i')[0] if version >= 3 else 0
    n_cities, _, n_records, data_size = take('<iiii')
    for _ in range(n_prefixes + n_suffixes):
        length, = take('<H')
        pos += length + 1
    pool_size = 0
    if version >= 4:
        pool_size, = take('<i')
        take('<4f')
    pos += n_cities * entry_size
    if version >= 4:
        pos += pool_size
        n_codes, code_size = take('<ii')
        pos += n_codes * code_size + n_codes * 2
        n_keys, = take('<h')
        pos += max(n_keys, 0) * 2
    records = [data[pos + i * RECORD:pos + (i + 1) * RECORD] for i in range(n_records)]
    street = data[pos + n_records * RECORD:pos + n_records * RECORD + data_size]
    while records and records[-1][:9] == b'\x00' * 9:
        records.pop()
    for r in records:
        offset, inflated, packed = struct.unpack_from('<III', r, 20)
        print(zlib.decompress(street[offset:offset + packed]).hex() if inflated else '')
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == 'compare':
        return compare(argv[2], argv[3])
    if len(argv) == 3 and argv[1] == 'wide':
        with open(argv[2], 'wb') as f:
            f.write(file_bytes(wide_world(), 4))
        return 0
    if len(argv) == 4 and argv[1] == 'blocks':
        return blocks(argv[2], int(argv[3]))
    sys.stderr.write(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
