#!/usr/bin/python3
"""Writes the datum table datumsb.dat from its text source data/datums.txt.

Usage: /usr/bin/python3 tools/gen_datums.py data/datums.txt OUTPUT/datumsb.dat

The build runs this; the output is not checked in. The source has one row per datum, its cells
separated by "|" (blanks around a cell are dropped; lines starting with "#" and blank lines are
skipped):

    name | code | a | 1/f | dx | dy | dz | aliases | second name | EPSG datum | EPSG ellipsoid | EPSG transformation

a and 1/f are the ellipsoid's, dx, dy, dz the translation of the EPSG geocentric-translations
operation to WGS 84 (the datum's shift relative to datum 0), the aliases are separated by ";".
The first row is WGS 84, whose transformation cell is "none"; every other row names its EPSG
datum, ellipsoid and transformation. tools/datums_epsg.py fills and checks the numbers from
PROJ's database.

The output is version 2 of the datum file: the version and the count as int32, then for each
datum: name (string), code (int32), 1/f, a, dx, dy, dz (doubles), alias text and second name
(strings), in binary tokens.

The table is refused, with a message naming the row, when WGS 84 is not first, an EPSG code is
missing, a <= 0 or 1/f <= 1 (or not finite), a text holds anything but printable ASCII, a name or
alias is used twice (ignoring case, "_" read as a blank, as the lookup reads them), or it has more
than 1,000 rows.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import binary_tokens as bt  # noqa: E402

VERSION = 2
MAX_ROWS = 1000
COLUMNS = ['name', 'code', 'a', 'inv_f', 'dx', 'dy', 'dz', 'aliases', 'second_name',
           'epsg_datum', 'epsg_ellipsoid', 'epsg_operation']
REFERENCE_NAME = 'WGS 84'
NO_OPERATION = 'none'


class TableError(Exception):
    pass


class Row:
    """One datum of the source table."""

    def __init__(self, line_no, cells):
        self.line_no = line_no
        if len(cells) != len(COLUMNS):
            raise TableError('line %d: %d cells, %d expected' % (line_no, len(cells), len(COLUMNS)))
        for cell in cells:
            if any(not ' ' <= ch <= '~' for ch in cell):
                raise TableError('line %d: a character outside printable ASCII in %r' % (line_no, cell))
        self.name = cells[0]
        self.code = self.integer(cells[1], 'code')
        self.a = self.real(cells[2], 'a')
        self.inv_f = self.real(cells[3], '1/f')
        self.dx = self.real(cells[4], 'dx')
        self.dy = self.real(cells[5], 'dy')
        self.dz = self.real(cells[6], 'dz')
        self.alias_text = cells[7]
        self.aliases = [w for w in cells[7].split(';') if w] if cells[7] else []
        self.second_name = cells[8]
        self.epsg_datum = self.epsg(cells[9], 'EPSG datum')
        self.epsg_ellipsoid = self.epsg(cells[10], 'EPSG ellipsoid')
        self.epsg_operation = None if cells[11] == NO_OPERATION else self.epsg(cells[11], 'EPSG transformation')
        if not self.name:
            raise TableError('line %d: empty name' % line_no)
        if any(w != w.strip() or not w for w in self.aliases) or self.alias_text.endswith(';'):
            raise TableError('line %d: an alias is empty or has blanks at its ends' % line_no)
        if not (math.isfinite(self.a) and self.a > 0):
            raise TableError('line %d: a must be above 0' % line_no)
        if not (math.isfinite(self.inv_f) and self.inv_f > 1):
            raise TableError('line %d: 1/f must be above 1' % line_no)
        for text in [self.name, self.alias_text, self.second_name]:
            if len(text) > 0xFFFF:
                raise TableError('line %d: a text is too long' % line_no)

    def integer(self, cell, what):
        try:
            return int(cell)
        except ValueError:
            raise TableError('line %d: %s %r is not an integer' % (self.line_no, what, cell)) from None

    def real(self, cell, what):
        try:
            value = float(cell)
        except ValueError:
            raise TableError('line %d: %s %r is not a number' % (self.line_no, what, cell)) from None
        if not math.isfinite(value):
            raise TableError('line %d: %s is not finite' % (self.line_no, what))
        return value

    def epsg(self, cell, what):
        if not cell:
            raise TableError('line %d: missing %s code' % (self.line_no, what))
        code = self.integer(cell, what + ' code')
        if code <= 0:
            raise TableError('line %d: bad %s code %d' % (self.line_no, what, code))
        return code


def lookup_key(text):
    """A name as the datum lookup compares it: blanks trimmed, "_" as a blank, ASCII case folded."""
    return text.strip().replace('_', ' ').lower()


def parse(lines):
    """The rows of the source text (a sequence of lines); TableError when it is refused."""
    rows = []
    for line_no, line in enumerate(lines, 1):
        text = line.rstrip('\r\n')
        if not text.strip() or text.lstrip().startswith('#'):
            continue
        rows.append(Row(line_no, [cell.strip() for cell in text.split('|')]))
        if len(rows) > MAX_ROWS:
            raise TableError('more than %d rows' % MAX_ROWS)
    if not rows:
        raise TableError('no rows')
    first = rows[0]
    if first.name != REFERENCE_NAME or (first.dx, first.dy, first.dz) != (0, 0, 0):
        raise TableError('the first row must be %s with no shift' % REFERENCE_NAME)
    for row in rows[1:]:
        if row.epsg_operation is None:
            raise TableError('line %d: missing EPSG transformation code' % row.line_no)
    seen = {}
    for row in rows:
        for text in [row.name] + row.aliases:
            key = lookup_key(text)
            if key in seen:
                raise TableError('line %d: %r is already used on line %d' % (row.line_no, text, seen[key]))
            seen[key] = row.line_no
    return rows


def read_table(path):
    with open(path, encoding='ascii', errors='strict', newline='') as f:
        try:
            lines = f.readlines()
        except UnicodeDecodeError as e:
            raise TableError('a byte outside ASCII at offset %d' % e.start) from None
    return parse(lines)


def datum_file(rows):
    """The bytes of the datum file holding rows."""
    out = bt.Writer().add(bt.int32(VERSION), bt.int32(len(rows)))
    for r in rows:
        out.add(bt.string(r.name), bt.int32(r.code), bt.double(r.inv_f), bt.double(r.a),
                bt.double(r.dx), bt.double(r.dy), bt.double(r.dz), bt.string(r.alias_text),
                bt.string(r.second_name))
    return out.data()


def main(argv):
    if len(argv) != 3:
        sys.exit('usage: gen_datums.py datums.txt datumsb.dat')
    try:
        rows = read_table(argv[1])
    except TableError as e:
        sys.exit('%s: %s' % (argv[1], e))
    data = datum_file(rows)
    tmp = argv[2] + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, argv[2])


if __name__ == '__main__':
    main(sys.argv)
