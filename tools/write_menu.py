#!/usr/bin/python3
"""Writes binary menu files (SkMenuPPC.rkd, .rkm) of versions 0 to 6 for tests and fuzz seeds.

A menu file is a run of binary tokens (tools/binary_tokens.py), every integer 4 bytes
little-endian, a boolean 1 byte, a string a 16-bit length, its bytes and a NUL:

    version             int32; below 2 the items have no name
    header value        int32, versions 5 and 6 only
    vector              count (int32, 0 to 1000), then that many items
    item                command int32, key int32, param string, has-submenu boolean,
                        name string (version 2 on), the sub-menu vector (when it has one),
                        default boolean (version 3 on), extra int32 (version 4 on),
                        icon string (version 6 on)

Usage:
    write_menu.py OUT [--version N] [--header N] [--keys K,K,...] [--depth N] [--dump] [faults...]

The menu is a sample of every kind of item (a sub-menu, a pure sub-menu entry, a default item,
texts, keys, extra values and icons), or with --keys a flat list of items with those keys (a key
file), or with --depth a chain of N nested sub-menus. --dump prints the items as the reader must
see them, one line per item in file order: depth|command|key|param|name|default|extra|icon
(fields the version lacks print as their empty values).

Faults, each damaging one thing the reader checks:
    --count N               the menu's own count is stated as N
    --string-past-end       the first item's param states a length 10,000 bytes past its own
    --submenu-byte N        the has-submenu byte of the first item is N (its sub-menu follows)
    --cut N                 the file is cut after N bytes
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import binary_tokens as bt  # noqa: E402


class Item:
    def __init__(self, command, key=0, param='', name='', submenu=None, default=False, extra=0, icon=''):
        self.command = command
        self.key = key
        self.param = param
        self.name = name
        self.submenu = submenu
        self.default = default
        self.extra = extra
        self.icon = icon


def sample():
    """A menu with every kind of item; the commands are those of the engine's command table."""
    files = [Item(401, name='Open waypoints', icon='open'), Item(10), Item(581, key=0x2000 | 113, param='p')]
    maps = [Item(301, extra=5), Item(-1, name='Deeper', submenu=[Item(340, param='a|b')])]
    return [
        Item(-1, name='Files', submenu=files),
        Item(117, key=113, param='x y', name='', default=True, extra=-7, icon='ico_117'),
        Item(-1, name='Maps', submenu=maps, extra=2**31 - 1),
        Item(3013, name='Caf\xe9', default=False, icon=''),
    ]


def keys(values):
    return [Item(101 + i, key=k) for i, k in enumerate(values)]


class Chain:
    """Depth nested sub-menus: each level one sub-menu entry holding the next, the deepest one
    command 120. Written without recursion, so that a chain can be far deeper than the reader
    takes."""

    def __init__(self, depth):
        self.depth = depth
        self.link = Item(-1, name='n', submenu=[])
        self.leaf = Item(120)

    def bytes(self, version, faults):
        head = vector([self.link], version, faults, top=False, stop_at_submenu=True)
        tail = vector([self.link], version, faults, top=False, after_submenu=True)
        top = vector([self.link], version, faults, top=True, stop_at_submenu=True)
        return top + head * (self.depth - 1) + vector([self.leaf], version, {}) + tail * self.depth

    def dump(self, version):
        lines = dump([self.link], version)[:1]
        return [str(d) + line[1:] for d in range(self.depth) for line in lines] + \
            [str(self.depth) + dump([self.leaf], version)[0][1:]]


def int32(value):
    """Any integer of 32 bits, signed or not (2**31 is written as its bits)."""
    return bt.uint32(value & 0xFFFFFFFF)


def vector(items, version, faults, top=False, stop_at_submenu=False, after_submenu=False):
    """The bytes of a vector; with stop_at_submenu only those before the first item's sub-menu,
    with after_submenu only those after it (a chain's pieces)."""
    if isinstance(items, Chain):
        return items.bytes(version, faults)
    count = faults.get('count') if top and faults.get('count') is not None else len(items)
    out = [int32(count)]
    for i, item in enumerate(items):
        first = top and i == 0
        param = bt.string(item.param)
        if first and faults.get('string_past_end'):
            param = bt.ushort(len(item.param.encode('latin-1')) + 10000) + param[2:]
        has = faults.get('submenu_byte') if first and faults.get('submenu_byte') is not None else int(item.submenu is not None)
        out += [int32(item.command), int32(item.key), param, bt.uchar(has)]
        if version >= 2:
            out.append(bt.string(item.name))
        if stop_at_submenu:
            return b''.join(out)
        if after_submenu:
            out = []
        elif item.submenu is not None:
            out.append(vector(item.submenu, version, faults))
        if version >= 3:
            out.append(bt.boolean(item.default))
        if version >= 4:
            out.append(int32(item.extra))
        if version >= 6:
            out.append(bt.string(item.icon))
    return b''.join(out)


def menu(items, version, header=0, **faults):
    """The bytes of a menu file; version is any 32-bit integer (as the reader sees it signed)."""
    signed = version - 2**32 if version >= 2**31 else version
    data = int32(version)
    if signed in (5, 6):
        data += int32(header)
    data += vector(items, signed, faults, top=True)
    if faults.get('cut') is not None:
        data = data[:faults['cut']]
    return data


def dump(items, version, depth=0):
    """The items as the reader sees them in that version, one line each, in file order."""
    if isinstance(items, Chain):
        return items.dump(version)
    lines = []
    for item in items:
        name = item.name if version >= 2 else ''
        default = int(item.default) if version >= 3 else 0
        extra = item.extra if version >= 4 else 0
        icon = item.icon if version >= 6 else ''
        lines.append('%d|%d|%d|%s|%s|%d|%d|%s' % (depth, item.command, item.key, item.param, name, default,
                                                 extra, icon))
        if item.submenu is not None:
            lines += dump(item.submenu, version, depth + 1)
    return lines


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument('out')
    p.add_argument('--version', type=int, default=6)
    p.add_argument('--header', type=int, default=0)
    p.add_argument('--keys', help='comma-separated keys of a flat key file')
    p.add_argument('--depth', type=int, help='a chain of that many nested sub-menus')
    p.add_argument('--dump', action='store_true')
    p.add_argument('--count', type=int)
    p.add_argument('--string-past-end', action='store_true')
    p.add_argument('--submenu-byte', type=int)
    p.add_argument('--cut', type=int)
    a = p.parse_args()
    if a.keys is not None:
        items = keys([int(k, 0) for k in a.keys.split(',')])
    elif a.depth is not None:
        items = Chain(a.depth)
    else:
        items = sample()
    data = menu(items, a.version, a.header, count=a.count, string_past_end=a.string_past_end,
                submenu_byte=a.submenu_byte, cut=a.cut)
    with open(a.out, 'wb') as f:
        f.write(data)
    if a.dump:
        signed = a.version - 2**32 if a.version >= 2**31 else a.version
        sys.stdout.buffer.write(''.join(line + '\n' for line in dump(items, signed)).encode('latin-1'))


if __name__ == '__main__':
    main()
