#!/usr/bin/python3
"""Fills and checks the numbers of data/datums.txt from EPSG, through PROJ's database (projinfo).

Usage:
  /usr/bin/python3 tools/datums_epsg.py fill data/datums.txt
      Rewrites each row's a, 1/f, dx, dy, dz, second name and EPSG ellipsoid code from the row's
      EPSG datum and transformation codes; names, codes and aliases are kept as written.
  /usr/bin/python3 tools/datums_epsg.py dump data/datums.txt
      Prints, per row, what EPSG gives for it: "datum-code a 1/f dx dy dz" (17 significant
      digits), without looking at the row's numbers. The datum tests compare the loaded table
      with it.

Every transformation must be a geocentric translation (EPSG method 9603) from the row's datum to
WGS 84 (EPSG:4326); its translation is then the datum's shift in the table's sign. 1/f is
a / (a - b) where EPSG gives the semi-minor axis. projinfo comes with Debian's proj-bin.
"""

import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_datums  # noqa: E402

WGS84_CRS = 4326
TRANSLATION_METHOD = 9603
TRANSLATION_PARAMETERS = [8605, 8606, 8607]  # X-, Y- and Z-axis translation


def projinfo(kind, code, form):
    if shutil.which('projinfo') is None:
        sys.exit('projinfo not found: install the Debian package proj-bin')
    out = subprocess.run(['projinfo', '-k', kind, 'EPSG:%d' % code, '-o', form, '-q'],
                         capture_output=True, text=True)
    if out.returncode != 0 or not out.stdout.strip():
        sys.exit('projinfo -k %s EPSG:%d: %s' % (kind, code, out.stderr.strip() or 'no answer'))
    return out.stdout


def wkt1_authority(text, keyword):
    """The EPSG code of the first keyword[...] element of a WKT1 text: its own AUTHORITY, the
    last child of the element."""
    start = text.find(keyword + '[')
    depth = 0
    for end in range(start, len(text)):
        depth += {'[': 1, ']': -1}.get(text[end], 0)
        if start >= 0 and depth == 0 and text[end] == ']':
            m = re.search(r'AUTHORITY\["EPSG","(\d+)"\]\s*\]$', text[start:end + 1])
            if m:
                return int(m.group(1))
            break
    sys.exit('no EPSG code for %s in:\n%s' % (keyword, text))


def metres(value):
    if isinstance(value, dict):
        unit = value.get('unit')
        factor = unit.get('conversion_factor', 1) if isinstance(unit, dict) else 1
        return float(value['value']) * factor
    return float(value)


def datum_facts(datum_code):
    """(second name, ellipsoid code) of an EPSG datum."""
    name = json.loads(projinfo('datum', datum_code, 'PROJJSON'))['name']
    ellipsoid = wkt1_authority(projinfo('datum', datum_code, 'WKT1_GDAL'), 'SPHEROID')
    return name, ellipsoid


def ellipsoid_facts(code):
    """(a, 1/f) of an EPSG ellipsoid."""
    e = json.loads(projinfo('ellipsoid', code, 'PROJJSON'))
    a = metres(e['semi_major_axis'])
    if 'inverse_flattening' in e:
        return a, float(e['inverse_flattening'])
    b = metres(e['semi_minor_axis'])
    return a, a / (a - b)


def translation(op_code, datum_code):
    """(dx, dy, dz) of an EPSG geocentric translation from datum_code to WGS 84."""
    op = json.loads(projinfo('operation', op_code, 'PROJJSON'))
    if op['method']['id']['code'] != TRANSLATION_METHOD:
        sys.exit('EPSG:%d is %r, not a geocentric translation' % (op_code, op['method']['name']))
    if op['target_crs']['id']['code'] != WGS84_CRS:
        sys.exit('EPSG:%d does not end in WGS 84' % op_code)
    source = wkt1_authority(projinfo('crs', op['source_crs']['id']['code'], 'WKT1_GDAL'), 'DATUM')
    if source != datum_code:
        sys.exit('EPSG:%d starts from datum %d, not %d' % (op_code, source, datum_code))
    values = {p['id']['code']: metres(p) for p in op['parameters']}
    return tuple(values[c] for c in TRANSLATION_PARAMETERS)


def reference(row):
    """What EPSG gives for a row: (second name, ellipsoid code, a, 1/f, dx, dy, dz)."""
    second, ellipsoid = datum_facts(row.epsg_datum)
    a, inv_f = ellipsoid_facts(ellipsoid)
    shift = (0.0, 0.0, 0.0) if row.epsg_operation is None else translation(row.epsg_operation, row.epsg_datum)
    return (second, ellipsoid, a, inv_f) + shift


def number(x):
    return str(int(x)) if float(x).is_integer() else repr(float(x))


def fill(path):
    with open(path, encoding='ascii') as f:
        lines = f.readlines()
    rows = {r.line_no: r for r in gen_datums.parse(lines)}
    out = []
    for line_no, line in enumerate(lines, 1):
        row = rows.get(line_no)
        if row is None:
            out.append(line)
            continue
        second, ellipsoid, a, inv_f, dx, dy, dz = reference(row)
        cells = [row.name, str(row.code), number(a), number(inv_f), number(dx), number(dy), number(dz),
                 row.alias_text, second, str(row.epsg_datum), str(ellipsoid),
                 gen_datums.NO_OPERATION if row.epsg_operation is None else str(row.epsg_operation)]
        out.append(' | '.join(cells) + '\n')
    gen_datums.parse(out)
    with open(path, 'w', encoding='ascii') as f:
        f.writelines(out)


def dump(path):
    for row in gen_datums.read_table(path):
        _, _, a, inv_f, dx, dy, dz = reference(row)
        print(row.epsg_datum, ' '.join('%.17g' % v for v in (a, inv_f, dx, dy, dz)))


def main(argv):
    if len(argv) != 3 or argv[1] not in ('fill', 'dump'):
        sys.exit(__doc__)
    try:
        (fill if argv[1] == 'fill' else dump)(argv[2])
    except gen_datums.TableError as e:
        sys.exit('%s: %s' % (argv[2], e))


if __name__ == '__main__':
    main(sys.argv)
