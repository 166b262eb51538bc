#!/usr/bin/python3
"""The records of compiled skin pages, built with struct from their layout alone, for test fixtures
and fuzz seeds: an independent writer that the skin engine's own writer must agree with byte for
byte.

Tokens are those of the engine's token file in binary mode: a byte is 1 byte, a flag 1 byte (0 or
1), a colour an unsigned 32-bit little-endian word (0x00BBGGRR), a string a 16-bit little-endian
length, its bytes and a NUL. Pixel sizes are stored divided by the screen scale (integer
division) and must then fit their byte: a value that does not is refused (ValueError), as the
engine refuses it.

    write_skin_records.py OUT [--scale N] [--widget NAME]

writes OUT, the sample records of SAMPLE in their order: every record kind once and the element
record that holds them; with --widget, the sample record of that widget (WIDGETS) instead.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import binary_tokens as bt  # noqa: E402


def byte(value):
    if not 0 <= value <= 255:
        raise ValueError('%d does not fit a byte' % value)
    return bt.uchar(value)


def scaled(value, scale):
    """A pixel size divided by the scale (truncated toward zero, as the engine divides), as one
    byte."""
    return byte(int(value / scale))


def rbmp(name):
    """An image name as compiled pages hold it: every ".bmp" becomes ".rbmp"."""
    return name.replace('.bmp', '.rbmp')


def background(kind=0, colour_word=0xFFFFFF, image='', alpha=255):
    return byte(kind) + bt.uint32(colour_word) + bt.string(rbmp(image)) + byte(alpha)


def border(width=0, style=0, colour_word=0, second=0, alpha=255, radius=4, scale=1):
    return scaled(width, scale) + byte(style) + bt.uint32(colour_word) + bt.uint32(second) + byte(alpha) + scaled(radius, scale)


def font(name='Arial', size=12, bold=False, italic=False, underline=False, extra=0):
    return bt.string(name) + byte(size) + bt.boolean(bold) + bt.boolean(italic) + bt.boolean(underline) + byte(extra)


def margin(left=0, top=0, right=0, bottom=0, scale=1):
    return b''.join(scaled(v, scale) for v in (left, top, right, bottom))


def padding(left=0, top=0, right=0, bottom=0, inner=0, scale=1):
    return margin(left, top, right, bottom, scale) + scaled(inner, scale)


def shortcut(text=''):
    return bt.string(text)


def element(tag, id_, bounds=(0,) * 8, borders=(), padding_record=None, margin_record=None, foregrounds=(0,) * 5,
            backgrounds=(), pack=0, align=0, font_record=None, shortcut_record=None, visible=1, enabled=1, flex=0,
            image='', label='', on_command='', on_command_sound='', on_context_menu_command='', timer_timeout=0,
            focusable=False, clickable=False, scale=1):
    """The element record: marker, tag, id, the eight sizes divided by the scale, five borders,
    padding, margin, five foregrounds, five backgrounds, pack, align, font, shortcut, visible,
    enabled, flex, image name, the four texts, the timer time-out and the two flags. Records
    left out are the defaults."""
    borders = list(borders) + [border(scale=scale)] * (5 - len(borders))
    backgrounds = list(backgrounds) + [background()] * (5 - len(backgrounds))
    return b''.join([
        byte(42), bt.string(tag), bt.string(id_),
        b''.join(bt.int32(int(v / scale)) for v in bounds),
        b''.join(borders),
        padding_record if padding_record is not None else padding(scale=scale),
        margin_record if margin_record is not None else margin(scale=scale),
        b''.join(bt.uint32(c) for c in foregrounds),
        b''.join(backgrounds),
        byte(pack), byte(align),
        font_record if font_record is not None else font(),
        shortcut_record if shortcut_record is not None else shortcut(),
        byte(visible), byte(enabled), byte(flex),
        bt.string(rbmp(image)),
        bt.string(label), bt.string(on_command), bt.string(on_command_sound), bt.string(on_context_menu_command),
        bt.int32(timer_timeout),
        bt.boolean(focusable), bt.boolean(clickable),
    ])


def listbox(id_, selected=-1, owner_drawn=False, show_description=False, show_check_box=False,
            item_foregrounds=(0x000000, 0xFFFFFF, 0xFFFFFF), item_backgrounds=None, item_borders=None,
            description_foregrounds=(0x777777, 0x777777, 0x777777), on_selected_index_changed='',
            track_visible=True, timer_timeout=100, smooth=True, repeat=False, scroll_mode=0, scale=1, **fields):
    """The list box's record: the element record (fields as element() takes them), then the
    selected index, the owner-drawn, description and check-box flags, the item foreground,
    focus and hover colours, their three backgrounds and three borders, the three description
    colours, the selection command, and its scroll bar's track flag, time-out, smooth and repeat
    flags and scroll mode."""
    item_backgrounds = item_backgrounds or [background(1, 0x000000)] * 2 + [background(1, 0x004080)]
    item_borders = item_borders or [border(scale=scale)] * 3
    return b''.join([
        element('listbox', id_, scale=scale, **fields),
        bt.int32(selected), bt.boolean(owner_drawn), bt.boolean(show_description), bt.boolean(show_check_box),
        b''.join(bt.uint32(c) for c in item_foregrounds),
        b''.join(item_backgrounds), b''.join(item_borders),
        b''.join(bt.uint32(c) for c in description_foregrounds),
        bt.string(on_selected_index_changed),
        bt.boolean(track_visible), bt.int32(timer_timeout), bt.boolean(smooth), bt.boolean(repeat), bt.int32(scroll_mode),
    ])


def sample_listbox(scale=1):
    """A list box of every kind of field (the skin engine's tests build the same one)."""
    return listbox('list', selected=2, owner_drawn=True, show_description=True, show_check_box=True,
                   item_foregrounds=(0x112233, 0x445566, 0x778899),
                   item_backgrounds=[background(1, 0xFFFFFF), background(2, 0, 'row.bmp'), background(0, 0x123456, '', 7)],
                   item_borders=[border(1 * scale, 1, 0xFF, 0, 255, 4 * scale, scale), border(2 * scale, 2, 0xFF00, 0xFF, 255, 6 * scale, scale),
                                 border(scale=scale)],
                   description_foregrounds=(0x010203, 0x040506, 0x070809), on_selected_index_changed='sel',
                   track_visible=False, timer_timeout=75, smooth=False, repeat=True, scroll_mode=3, scale=scale,
                   bounds=(0, 0, 120 * scale, 60 * scale, 0, 0, 5000 * scale, 5000 * scale),
                   backgrounds=[background(1, 0xFFFFFF)] * 5, font_record=font('Arial', 11),
                   on_command='pick', on_command_sound='click.wav', focusable=True, clickable=True)


# The sample records of the widgets, by name.
WIDGETS = {'listbox': sample_listbox}


def sample(scale=1):
    """The sample records, in file order (the skin engine's tests write the same values)."""
    return b''.join([
        background(1, 0x0000FF, '', 0x80),
        background(3, 0xFFFFFF, 'tile.bmp', 255),
        border(2 * scale, 5, 0x000000, 0xFFFFFF, 255, 4 * scale, scale),
        border(3 * scale, 2, 0x00FF00, 0xFF00FF, 0x40, 10 * scale, scale),
        font('Tahoma', 14, True, False, True, 7),
        padding(1 * scale, 2 * scale, 3 * scale, 4 * scale, 5 * scale, scale),
        margin(6 * scale, 7 * scale, 8 * scale, 255 * scale, scale),
        shortcut('ctrl+vk_up'),
    ])


def main():
    p = argparse.ArgumentParser(description='Writes the sample records of compiled skin pages.')
    p.add_argument('out')
    p.add_argument('--scale', type=int, default=1)
    p.add_argument('--widget', choices=sorted(WIDGETS))
    a = p.parse_args()
    with open(a.out, 'wb') as f:
        f.write(WIDGETS[a.widget](a.scale) if a.widget else sample(a.scale))


if __name__ == '__main__':
    main()
