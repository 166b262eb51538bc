#!/usr/bin/python3
"""Writes the members of the engine's settings object from engine/base/tconfig_members.tsv.

Usage: /usr/bin/python3 tools/gen_tconfig_members.py TABLE.tsv OUTPUT_DIR

Writes OUTPUT_DIR/base/tconfig_members.h and OUTPUT_DIR/base/tconfig_members.cpp (the build runs
this; the output is not checked in). Each section of gps.ini becomes one class holding its
settings in table order, and TConfigMiembros holds one object per section, also in table order,
so that constructing it registers every bound setting with the store in the order of the table.

The table's cells are read in these forms:
  int        decimal or 0x hexadecimal; the stock grey named in a note stands for TColoresIG::F_Gray
  bool       true or false
  real       a decimal number
  text       a text in double quotes, or (empty)
  font       "@" (the built-in font)
  date-time  D Month YYYY, HH:MM:SS
  time difference  N s, optionally followed by a note in brackets
A meaning that ends in "(in memory only)" makes the setting unbound.
"""

import os
import re
import sys

# Sections whose name is not an identifier, or would read badly as one.
SECTION_MEMBER = {'3D': 'View3D', '_Default': 'Defaults'}
# Keys whose member takes another name: (section, key, occurrence within the section) -> name.
KEY_MEMBER = {
    ('3D', '3DRenderMode', 1): 'RenderMode3D',
    ('Internet', 'Activate Broadcast', 1): 'Activate_Broadcast',
    ('Campos', 'TrackList_Land', 2): 'TrackList_Land2',
}
# Settings whose text is a password: stored only in protected form.
SECRET = {('GPRS', 'GPRS_User_Password'), ('GPRS', 'Password_Private_Channel')}

CLASS = {
    'int': 'TintConfig',
    'bool': 'TboolConfig',
    'real': 'TfloatConfig',
    'text': 'TstringConfig',
    'font': 'TFontConfig',
    'date-time': 'TTempsConfig',
    'time difference': 'TDifTempsConfig',
}
MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
          'September', 'October', 'November', 'December']
IDENTIFIER = re.compile(r'[A-Za-z_][A-Za-z0-9_]*')
UNBOUND = '(in memory only)'
GREY = re.compile(r'0x777777 \(the stock grey of `TColoresIG::F_Gray`\)')


class Row:
    def __init__(self, line_no, cells):
        self.line_no = line_no
        order, self.section, key, self.type, self.default, self.meaning = cells
        self.order = int(order)
        if not (key.startswith('`') and key.endswith('`') and len(key) > 2):
            fail(line_no, 'key cell %r is not a quoted name' % key)
        self.key = key[1:-1]


def fail(line_no, message):
    sys.exit('tconfig_members.tsv:%d: %s' % (line_no, message))


def c_string(text):
    out = []
    for ch in text:
        if ch in '"\\':
            out.append('\\' + ch)
        elif ' ' <= ch <= '~':
            out.append(ch)
        else:
            sys.exit('text default with a character outside printable ASCII: %r' % text)
    return '"' + ''.join(out) + '"'


def default_argument(row):
    d = row.default
    if row.type == 'int':
        if GREY.fullmatch(d):
            return 'static_cast<int>(TColoresIG::F_Gray().color)'
        if re.fullmatch(r'-?[0-9]+|0x[0-9A-F]{1,8}', d):
            return d
    elif row.type == 'bool':
        if d in ('true', 'false'):
            return d
    elif row.type == 'real':
        if re.fullmatch(r'-?[0-9]+\.[0-9]+', d):
            return d
    elif row.type == 'text':
        if d == '(empty)':
            return '""'
        m = re.fullmatch(r'"([^"]*)"', d)
        if m:
            return c_string(m.group(1))
    elif row.type == 'font':
        if d.startswith('"@"'):
            return None
    elif row.type == 'date-time':
        m = re.fullmatch(r'([0-9]{1,2}) ([A-Z][a-z]+) ([0-9]{4}), ([0-9]{2}):([0-9]{2}):([0-9]{2})', d)
        if m and m.group(2) in MONTHS:
            day, month, year = int(m.group(1)), MONTHS.index(m.group(2)) + 1, int(m.group(3))
            return 'TTemps(%d, %d, %d, %d, %d, %d)' % (year, month, day, int(m.group(4)),
                                                       int(m.group(5)), int(m.group(6)))
    elif row.type == 'time difference':
        m = re.fullmatch(r'([0-9]+) s( \([^()]*\))?', d)
        if m:
            return 'TDifTemps(%s)' % m.group(1)
    else:
        fail(row.line_no, 'unknown type %r' % row.type)
    fail(row.line_no, 'default %r does not read as %s' % (d, row.type))


def read_table(path):
    with open(path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    if not lines or lines[0] != 'order\tsection\tkey\ttype\tdefault\tmeaning':
        sys.exit('tconfig_members.tsv: unexpected header')
    rows = []
    for n, line in enumerate(lines[1:], 2):
        cells = line.split('\t')
        if len(cells) != 6:
            fail(n, 'expected 6 cells, found %d' % len(cells))
        row = Row(n, cells)
        if row.order != len(rows) + 1:
            fail(n, 'rows out of order')
        rows.append(row)
    return rows


def sections_of(rows):
    """Sections in order of first appearance, each with its rows; a section's rows must be
    contiguous."""
    sections = []
    for row in rows:
        if sections and sections[-1][0] == row.section:
            sections[-1][1].append(row)
        elif any(name == row.section for name, _ in sections):
            fail(row.line_no, 'section %s resumes after another section' % row.section)
        else:
            sections.append((row.section, [row]))
    return sections


def member_names(section, rows):
    seen = {}
    names = []
    for row in rows:
        seen[row.key] = seen.get(row.key, 0) + 1
        name = KEY_MEMBER.get((section, row.key, seen[row.key]), row.key)
        if not IDENTIFIER.fullmatch(name):
            fail(row.line_no, 'key %r needs a member name' % row.key)
        if name in names:
            fail(row.line_no, 'member %s repeated in section %s' % (name, section))
        names.append(name)
    return names


def section_member(section):
    name = SECTION_MEMBER.get(section, section)
    if not IDENTIFIER.fullmatch(name):
        sys.exit('section %r needs a member name' % section)
    return name


def comment(text):
    return text.replace('`', '').replace('*/', '* /')


def generate(rows):
    sections = sections_of(rows)
    h = ['// Generated by tools/gen_tconfig_members.py from engine/base/tconfig_members.tsv.',
         '// Do not edit: change the table.',
         '#pragma once', '',
         '#include "base/TConfiguracion.h"', '#include "base/TTemps.h"', '']
    cpp = ['// Generated by tools/gen_tconfig_members.py from engine/base/tconfig_members.tsv.',
           '#include "base/tconfig_members.h"', '', '#include "base/TColoresIG.h"', '']
    for section, srows in sections:
        cls = 'TConfig_' + section_member(section)
        names = member_names(section, srows)
        h += ['// Settings of section "%s" of gps.ini.' % section,
              'class %s {' % cls, 'public:',
              '    explicit %s(TConfiguracion* c);' % cls,
              '    %s(const %s&) = delete;' % (cls, cls),
              '    %s& operator=(const %s&) = delete;' % (cls, cls), '']
        inits = []
        secrets = []
        for row, name in zip(srows, names):
            bound = not row.meaning.endswith(UNBOUND)
            args = ['true' if bound else 'false', c_string(section), c_string(row.key), 'c']
            d = default_argument(row)
            if d is not None:
                args.append(d)
            if (section, row.key) in SECRET:
                if row.type != 'text':
                    fail(row.line_no, 'a password must be a text')
                secrets.append('    %s.Set_Secreto();' % name)
            h += ['    // %s' % comment(row.meaning), '    %s %s;' % (CLASS[row.type], name)]
            inits.append('%s(%s)' % (name, ', '.join(args)))
        h += ['};', '']
        cpp += ['%s::%s(TConfiguracion* c)' % (cls, cls),
                '    : ' + ',\n      '.join(inits), '{'] + secrets + ['}', '']
    found_secret = {(r.section, r.key) for r in rows} & SECRET
    if found_secret != SECRET:
        sys.exit('password settings missing from the table: %s' % sorted(SECRET - found_secret))
    h += ['// Every setting of the settings tables; constructing it binds them to the store in table',
          '// order.',
          'class TConfigMiembros {', 'public:',
          '    explicit TConfigMiembros(TConfiguracion* c);',
          '    TConfigMiembros(const TConfigMiembros&) = delete;',
          '    TConfigMiembros& operator=(const TConfigMiembros&) = delete;', '']
    h += ['    TConfig_%s %s;' % (section_member(s), section_member(s)) for s, _ in sections]
    h += ['};', '']
    cpp += ['TConfigMiembros::TConfigMiembros(TConfiguracion* c)',
            '    : ' + ',\n      '.join('%s(c)' % section_member(s) for s, _ in sections),
            '{', '}', '']
    return '\n'.join(h), '\n'.join(cpp)


def write(path, text):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    header, source = generate(read_table(sys.argv[1]))
    out = os.path.join(sys.argv[2], 'base')
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, 'tconfig_members.h'), header)
    write(os.path.join(out, 'tconfig_members.cpp'), source)


if __name__ == '__main__':
    main()
