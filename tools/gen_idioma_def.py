#!/usr/bin/python3
"""Writes the language file idioma.def from the language-line registry engine/base/LineasIdioma.def.

Usage: /usr/bin/python3 tools/gen_idioma_def.py REGISTRY OUTPUT [--language NAME|CODE|PAGE|SHOWN ...]

The build runs this and writes idioma.def into the data folder it ships. Without --language the
file lists English (language 0) and Spanish (language 1), both on code page 1252; each
--language replaces that list, in order, and every row must then give one text per language.

Output: UTF-16 little-endian after the mark FF FE, lines ending in CR LF. The 24 sections stand
in their fixed order with their titles. [Idiomas] lists the languages and FINIDIOMA; every other
section gives "numero=" (its highest registered line + 1), then per line a comment naming the
row's constant, one quoted text per language and FINIDIOMA; a line without a row is "" and
FINIDIOMA. Every line of "Windows" with a row begins with its key line: the engine's key for its
17 built-in lines, the row's constant for the lines after them.

A row is refused, and nothing is written, when a text holds ";" (it starts a comment), has blanks
at either end, is enclosed in double quotes or ends with one (the loader strips quotes twice),
holds a backslash that is no line break (the loader reads every backslash as one), makes a line
of more than 1,999 code units (the loader keeps no more), when a line is given twice, and when a
format text's conversions differ from its signature in any language.
"""

import os
import re
import sys

# The sections of idioma.def in table order: letter and title.
SECTIONS = [
    ('A', 'Idiomas'), ('B', 'Windows'), ('C', 'Printer'), ('D', 'Macros'), ('E', 'DivazAZA'),
    ('F', 'Competicion'), ('G', 'Opciones'), ('H', 'Menu'), ('I', 'Vuelos'), ('J', 'Rutas'),
    ('K', 'Mapas'), ('L', 'Balizas'), ('M', 'Comunicaciones'), ('N', 'Relieves'), ('O', 'Race'),
    ('P', 'OLC'), ('Q', 'TrackServer'), ('R', 'MovingMap'), ('S', 'Graphs'),
    ('T', 'OrvexPocketComm'), ('U', 'Layers'), ('V', '3D'), ('W', 'Fotos'), ('X', 'Video'),
]
# The keys of the 17 lines of "Windows", which the engine predefines.
WINDOWS_KEYS = [
    '&Aceptar', '&Cancelar', '&Nuevo', '&Modificar', '&Cerrar', '&Copiar', '&Eliminar', '&Si', '&No',
    '&Siguiente', '&Atras', '&Terminar', '&Parar', '&Explorar', '&Agregar', '&Quitar', 'SelectUnselect',
]
DEFAULT_LANGUAGES = ['English|eng|1252|1', 'Español|esp|1252|1']
# Code units the loader keeps of a line.
MAX_LINE_UNITS = 1999
# Lines a section may declare.
MAX_SECTION_LINES = 32767
# Macros the engine forces; they are expanded before a text is used as a format.
FORCED_MACROS = ['%VUELOS%', '%VUELO%']


class Refused(Exception):
    pass


class Row:
    def __init__(self, where, letter, number, name, signature, texts):
        self.where = where
        self.letter = letter
        self.number = number
        self.name = name
        self.signature = signature
        self.texts = texts


def c_string(literal, where):
    """The text of a C string literal (quotes included) of the registry."""
    body = literal[1:-1]
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == '\\':
            e = body[i + 1] if i + 1 < len(body) else ''
            if e == 'r':
                out.append('\r')
            elif e == '"':
                out.append('"')
            else:
                raise Refused('%s: a backslash that is no line break (\\%s); write \\r for a line break'
                              % (where, e))
            i += 2
        else:
            out.append(c)
            i += 1
    return ''.join(out)


TOKEN = re.compile(r"""\s*(?:('(?:[^'\\]|\\.)')|("(?:[^"\\]|\\.)*")|([A-Za-z_][A-Za-z0-9_]*)|(\d+)|(.))""")


def parse_row(line, where):
    """The row of one IDIOMA_LINEA(...) line."""
    m = re.match(r'\s*IDIOMA_LINEA\s*\((.*)\)\s*$', line)
    if not m:
        raise Refused('%s: not a row: %s' % (where, line.strip()))
    args, current, pos, text = [], [], 0, m.group(1)
    while pos < len(text):
        t = TOKEN.match(text, pos)
        if not t or t.end() == pos:
            break
        pos = t.end()
        char, string, ident, number, other = t.groups()
        if other == ',':
            args.append(current)
            current = []
        elif other is not None and other.strip():
            raise Refused('%s: unexpected %r' % (where, other))
        elif char or string or ident or number:
            kind = (char and 'char') or (string and 'string') or (ident and 'ident') or 'number'
            current.append((kind, char or string or ident or number))
    args.append(current)
    if len(args) < 5 or any(len(a) != 1 for a in args):
        raise Refused('%s: a row is (letter, number, constant, signature, texts...)' % where)
    kinds = [a[0][0] for a in args]
    if kinds[:4] != ['char', 'number', 'ident', 'string'] or any(k != 'string' for k in kinds[4:]):
        raise Refused('%s: a row is (letter, number, constant, signature, texts...)' % where)
    letter = args[0][0][1][1:-1]
    signature = c_string(args[3][0][1], where)
    texts = [c_string(a[0][1], where) for a in args[4:]]
    return Row(where, letter, int(args[1][0][1]), args[2][0][1], signature, texts)


def read_registry(path):
    rows = []
    with open(path, encoding='utf-8') as f:
        for k, line in enumerate(f, 1):
            stripped = line.strip()
            if not stripped or stripped.startswith('//'):
                continue
            rows.append(parse_row(line, '%s:%d' % (os.path.basename(path), k)))
    return rows


def conversions(text):
    """The conversions the formatter fills in text, in order: 's' or 'd'; any other one as written."""
    for macro in FORCED_MACROS:
        text = text.replace(macro, '')
    found = []
    i = 0
    while True:
        i = text.find('%', i)
        if i < 0:
            return found
        j = i + 1
        while j < len(text) and text[j] in "-+ #0'":
            j += 1
        while j < len(text) and (text[j].isdigit() or text[j] == '*'):
            j += 1
        if j < len(text) and text[j] == '.':
            j += 1
            while j < len(text) and (text[j].isdigit() or text[j] == '*'):
                j += 1
        while j < len(text) and text[j] in 'hlLqjzt':
            j += 1
        conversion = text[i:j + 1]
        if conversion == '%%':
            pass
        elif conversion in ('%s', '%d', '%i'):
            found.append('s' if conversion == '%s' else 'd')
        else:
            found.append(conversion)
        i = j + 1


def check_text(row, k, text):
    where = '%s: %s, language %d' % (row.where, row.name, k)
    if ';' in text:
        raise Refused('%s: ";" in a text (it starts a comment)' % where)
    if text != text.strip(' '):
        raise Refused('%s: blanks at an end of the text' % where)
    if text.endswith('"'):
        raise Refused('%s: the text is enclosed in double quotes or ends with one' % where)
    if '\\' in text:
        raise Refused('%s: a backslash that is no line break' % where)
    units = len(('"' + text + '"').encode('utf-16-le')) // 2
    if units > MAX_LINE_UNITS:
        raise Refused('%s: the line has %d code units, over %d' % (where, units, MAX_LINE_UNITS))
    if row.signature:
        wanted = ['d' if c == 'i' else c for c in row.signature]
        got = conversions(text)
        if got != wanted:
            raise Refused('%s: conversions %s differ from the signature "%s"'
                          % (where, ''.join(got) if all(len(c) == 1 for c in got) else got, row.signature))


def check(rows, languages):
    letters = {letter for letter, _ in SECTIONS[1:]}
    seen, names = {}, {}
    for row in rows:
        if row.letter not in letters:
            raise Refused('%s: %s: no section %r (B to X)' % (row.where, row.name, row.letter))
        if row.number >= MAX_SECTION_LINES:
            raise Refused('%s: %s: line %d beyond the last line %d' % (row.where, row.name, row.number,
                                                                      MAX_SECTION_LINES - 1))
        key = (row.letter, row.number)
        if key in seen:
            raise Refused('%s: %s: line %s %d given twice (first by %s)' % (row.where, row.name, row.letter,
                                                                           row.number, seen[key].name))
        seen[key] = row
        if row.name in names:
            raise Refused('%s: constant %s given twice' % (row.where, row.name))
        names[row.name] = row
        if any(c not in 'sdi' for c in row.signature):
            raise Refused('%s: %s: a signature holds only s, d and i' % (row.where, row.name))
        if len(row.texts) != len(languages):
            raise Refused('%s: %s: %d texts for %d languages' % (row.where, row.name, len(row.texts),
                                                                len(languages)))
        for k, text in enumerate(row.texts):
            check_text(row, k, text)
    for i, key in enumerate(WINDOWS_KEYS):
        if ('B', i) not in seen:
            raise Refused('"Windows" line %d (%s) has no row' % (i, key))


def check_languages(languages):
    for lang in languages:
        fields = lang.split('|')
        if len(fields) != 4 or not all(f and f == f.strip() for f in fields) or any(
                c in lang for c in ';"\\\r\n') or not fields[2].isdigit() or fields[3] not in ('0', '1'):
            raise Refused('a language is NAME|CODE|PAGE|SHOWN: %r' % lang)


def lines_of(rows, languages):
    out = ['[Idiomas]']
    out += ['"%s"' % lang for lang in languages]
    out.append('FINIDIOMA')
    by_section = {}
    for row in rows:
        by_section.setdefault(row.letter, {})[row.number] = row
    for letter, title in SECTIONS[1:]:
        section = by_section.get(letter, {})
        count = max(section) + 1 if section else 0
        out.append('[%s]' % title)
        out.append('numero=%d' % count)
        for i in range(count):
            row = section.get(i)
            if row is None:
                out += ['""', 'FINIDIOMA']
                continue
            out.append('; ' + row.name)
            if letter == 'B':
                out.append((WINDOWS_KEYS[i] if i < len(WINDOWS_KEYS) else row.name) + '=')
            out += ['"%s"' % t.replace('\r', '\\') for t in row.texts]
            out.append('FINIDIOMA')
    return out


def main(argv):
    args, languages = [], []
    i = 0
    while i < len(argv):
        if argv[i] == '--language' and i + 1 < len(argv):
            languages.append(argv[i + 1])
            i += 2
        else:
            args.append(argv[i])
            i += 1
    if len(args) != 2:
        sys.exit('usage: gen_idioma_def.py REGISTRY OUTPUT [--language NAME|CODE|PAGE|SHOWN ...]')
    registry, output = args
    languages = languages or DEFAULT_LANGUAGES
    try:
        check_languages(languages)
        rows = read_registry(registry)
        check(rows, languages)
    except Refused as e:
        sys.exit('gen_idioma_def: %s' % e)
    data = b'\xff\xfe' + ('\r\n'.join(lines_of(rows, languages)) + '\r\n').encode('utf-16-le')
    temporary = output + '.tmp'
    with open(temporary, 'wb') as f:
        f.write(data)
    os.replace(temporary, output)


if __name__ == '__main__':
    main(sys.argv[1:])
