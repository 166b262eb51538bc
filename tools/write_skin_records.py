#!/usr/bin/python3
"""The records of compiled skin pages, built with struct from their layout alone, for test fixtures
and fuzz seeds: an independent writer that the skin engine's own writer must agree with byte for
byte.

Tokens are those of the engine's token file in binary mode: a byte is 1 byte, a flag 1 byte (0 or
1), a colour an unsigned 32-bit little-endian word (0x00BBGGRR), a string a 16-bit little-endian
length, its bytes and a NUL. Pixel sizes are stored divided by the screen scale (integer
division) and must then fit their byte: a value that does not is refused (ValueError), as the
engine refuses it.

    write_skin_records.py OUT [--scale N] [--widgets | --controls | --widget NAME]

writes OUT, the sample records of SAMPLE in their order: every record kind once and the element
record that holds them; with --widgets, the sample widget records of widgets() instead: each widget
once, its element record as its constructor leaves it with the sample's texts, then its own fields;
with --controls, those of controls(): the menus, the sliding and value widgets, the radio button
and the separator, alike; with --widget, the sample record of that one widget of ONE_WIDGET.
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


# The widgets whose sample record is written alone, by name.
ONE_WIDGET = {'listbox': sample_listbox}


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


# ---- Widgets: the element record, then the widget's own fields ----

def label(record, word_break=False, word_ellipsis=False):
    return record + bt.boolean(word_break) + bt.boolean(word_ellipsis)


def autofit_label(record, minimum_font_size=12):
    return record + bt.int32(minimum_font_size)


def image_box(record):
    return record


def animated_box(record, repeat=False):
    return record + bt.boolean(repeat)


def button(record, image_pressed='', auto_press=False, repeating=False, on_multiple_command_end=''):
    return (record + bt.string(rbmp(image_pressed)) + bt.boolean(auto_press) + bt.boolean(repeating) +
            bt.string(on_multiple_command_end))


def check_box(record, image_checked='', checked=False):
    return record + bt.string(rbmp(image_checked)) + bt.boolean(checked)


def canvas(record):
    return record


GRAY = 0x777777  # the disabled foreground of every element


def widget(tag, id_, scale, pack=0, align=0, pad=(0, 0, 0, 0, 0), bold=False, sound='', image='', timer=0,
           focusable=False, label_text=''):
    """A widget's element record as its constructor leaves it (the skin's font "Arial" at 12, the
    sizes unlimited at 5000), with its id, label and the command "go"."""
    return element(tag, id_, bounds=(0, 0, 0, 0, 0, 0, 5000 * scale, 5000 * scale),
                   padding_record=padding(*[v * scale for v in pad], scale=scale),
                   foregrounds=(0, 0, GRAY, 0, 0), pack=pack, align=align, font_record=font('Arial', 12, bold),
                   image=image, label=label_text, on_command='go', on_command_sound=sound, timer_timeout=timer,
                   focusable=focusable, clickable=True, scale=scale)


def widgets(scale=1):
    """The sample widget records, in file order (the skin engine's tests build the same widgets):
    a label, an auto-fit label, an image box, an animated box, a button, a check box and a
    canvas."""
    return b''.join([
        label(widget('label', 'l', scale, pack=1, pad=(0, 0, 0, 0, 1), label_text='Speed'), True, True),
        autofit_label(widget('autofitlabel', 'a', scale, pack=1, align=1, label_text='42'), 10 * scale),
        image_box(widget('imagebox', 'i', scale, pack=1, align=1, image='sampleIcon.bmp')),
        animated_box(widget('imageanimatedbox', 'm', scale, pack=1, align=1, image='sampleStrip.bmp', timer=50), True),
        button(widget('button', 'b', scale, pack=1, align=1, pad=(2, 4, 2, 4, 0), bold=True, sound='b.wav',
                      timer=75, focusable=True, label_text='OK'), 'down.bmp', True, True, 'end'),
        check_box(widget('checkbox', 'c', scale, pack=1, pad=(2, 2, 2, 2, 4), sound='c.wav', image='commonCheckBox',
                         focusable=True, label_text='A'), 'commonCheck', True),
        canvas(widget('canvas', 'v', scale)),
    ])


# ---- Menus, sliding and value widgets, radio buttons and separators ----

WHITE = 0xFFFFFF
LIGHT_BLUE = 0xFF0000   # 0x00BBGGRR
LIGHT_GRAY = 0x999999


def box_fields(children, layout=0, columns=4, rows=4, card=0, floating=False):
    """A box's fields after its element record, then its children (no scroll bar)."""
    return (bt.int32(layout) + bt.int32(columns) + bt.int32(rows) + bt.int32(card) + bt.boolean(floating) +
            bt.int32(len(children)) + b''.join(children))


def control(tag, id_, scale, pack=0, align=0, pad=(0, 0, 0, 0, 0), sound='', image='', timer=0, focusable=False,
            label_text='', minimum=(0, 0), foregrounds=(0, 0, GRAY, 0, 0), borders=(), backgrounds=(),
            on_command='go'):
    """A control's element record as its constructor leaves it, like widget(), with its own
    minimum height and width, colours, borders and backgrounds."""
    return element(tag, id_, bounds=(0, 0, 0, 0, minimum[0], minimum[1], 5000 * scale, 5000 * scale),
                   borders=borders, backgrounds=backgrounds,
                   padding_record=padding(*pad, scale=scale), foregrounds=foregrounds, pack=pack, align=align,
                   font_record=font('Arial', 12), image=image, label=label_text, on_command=on_command,
                   on_command_sound=sound, timer_timeout=timer, focusable=focusable, clickable=True, scale=scale)


def menu_item(id_, scale, label_text, children=(), toolbar_item=False, checked=True, showcheck=True, icon_column=True,
              image_pressed=''):
    """A menu item: the box's record (Stretch, Vertical), then its five fields. An item of a tool
    bar is centred; any other keeps the icon column's left padding of 22."""
    s = scale
    left = s if toolbar_item else 22 * s
    record = control('menuitem', id_, s, pack=1, align=1 if toolbar_item else 0, pad=(left, s, s, s, s), sound='c.wav',
                     focusable=True, label_text=label_text, foregrounds=(0, 0, LIGHT_GRAY, 0, 0),
                     backgrounds=[background(1, WHITE)])
    return (record + box_fields(children) + bt.boolean(toolbar_item) + bt.boolean(checked) + bt.boolean(showcheck) +
            bt.boolean(icon_column) + bt.string(rbmp(image_pressed)))


def menu(tag, id_, scale, children, layout):
    """A menu or a tool bar: Stretch, a solid white background, a solid border one unit wide (none
    on a tool bar), padding 2 at the bottom only."""
    edge = border(0, 0, scale=scale) if tag == 'toolbar' else border(scale, 1, scale=scale)
    record = control(tag, id_, scale, pack=3, align=3, pad=(0, 0, 0, 2 * scale, 0), borders=[edge],
                     backgrounds=[background(1, WHITE)], on_command='')
    return record + box_fields(children, layout)


def controls(scale=1):
    """The sample control records, in file order (the skin engine's tests build the same ones): a
    tool bar whose item opens a menu of two items, a slider box of two cards, a sliding label, a
    track bar, a progress bar, a radio button and a separator."""
    s = scale
    sub = menu('menu', 'mf', s, [menu_item('mo', s, 'Open', checked=False),
                                 menu_item('mq', s, 'Quit', showcheck=False)], 0)
    bar = menu('toolbar', 'tb', s, [menu_item('mi', s, 'File', [sub], toolbar_item=True, checked=False,
                                              image_pressed='down.bmp')], 2)
    card = lambda id_, text: label(widget('label', id_, s, pack=1, pad=(0, 0, 0, 0, 1), label_text=text))
    slider = (control('sliderbox', 'sb', s, pack=3, align=3, timer=50) +
              box_fields([card('c1', 'One'), card('c2', 'Two')], 10) + bt.int32(0) + bt.int32(100 * s))
    ticker = label(widget('sliderlabel', 'sl', s, pack=1, pad=(0, 0, 0, 0, 1), timer=25, label_text='Long news'),
                   False, True)
    values = dict(pad=(0, 0, 0, 0, 0), minimum=(16 * s, 16 * s), foregrounds=(LIGHT_BLUE, 0, GRAY, 0, 0),
                  image='sampleThumb.bmp')
    track = control('trackbar', 'tk', s, **values) + bt.int32(50) + bt.int32(-10) + bt.int32(200)
    progress = (control('progressbar', 'pb', s, **values) + bt.int32(60) + bt.int32(5) + bt.int32(120) + bt.int32(3) +
                bt.int32(7))
    radio = control('radiobutton', 'rb', s, pack=1, pad=(0, 0, 0, 0, 4 * s), sound='c.wav', focusable=True,
                    label_text='km') + bt.boolean(True)
    separator = control('separator', 'sp', s, pack=1, minimum=(5 * s, 0), foregrounds=(0xC1C1C1, 0, GRAY, 0, 0))
    return b''.join([bar, slider, ticker, track, progress, radio, separator])


# ---- Editors: the text box, the combo box and the keyboard box ----

def text_box(record, text='', on_value_changed='', show_keyboard=True, only_on_click=True, append=False,
             digits=False):
    """The text box's record: the element's, then its text, onCommandValueChanged and four flags."""
    return (record + bt.string(text) + bt.string(on_value_changed) + bt.boolean(show_keyboard) +
            bt.boolean(only_on_click) + bt.boolean(append) + bt.boolean(digits))


def combo_box(record, value='', selected=-1, before_show=''):
    """The combo box's record: the element's, then the value, the selected index and
    beforeShowListCommand."""
    return record + bt.string(value) + bt.int32(selected) + bt.string(before_show)


def keyboard_box(record, view=0):
    """The keyboard box's record: the box's (the page file's children only), then the view."""
    return record + bt.int32(view)


def sample_textbox(scale=1):
    """A text box as its constructor leaves it (a grey Round border and padding of one unit, solid
    white), holding cp1252 text, append-only without the input panel."""
    s = scale
    record = control('textbox', 't', s, pack=1, pad=(s, s, s, s, 0), focusable=True,
                     borders=[border(s, 2, 0x646464, scale=s)], backgrounds=[background(1, WHITE)])
    return text_box(record, 'Ca\xf1a \x80', 'vc', False, True, True, False)


def sample_combobox(scale=1):
    """A combo box as its constructor leaves it: a Solid red border of width 1 (not scaled: 0 in
    the record at scale 2), padding 2 units; a stale selected index kept as it is."""
    s = scale
    record = control('combobox', 'cb', s, pack=1, pad=(2 * s, 2 * s, 2 * s, 2 * s, 0), focusable=True,
                     borders=[border(1, 1, 0x0000FF, scale=s)])
    return combo_box(record, 'Km', 99, 'ask')


def sample_keyboardbox(scale=1):
    """A keyboard box (the box's Stretch, Vertical) with one label from the page file, in view 3;
    its keys are built on loading and never written."""
    s = scale
    title = label(widget('label', 'kl', s, pack=1, pad=(0, 0, 0, 0, 1), label_text='Type'))
    record = control('keyboardbox', 'kb', s, pack=3, align=3) + box_fields([title])
    return keyboard_box(record, 3)


ONE_WIDGET.update({'textbox': sample_textbox, 'combobox': sample_combobox, 'keyboardbox': sample_keyboardbox})


def main():
    p = argparse.ArgumentParser(description='Writes the sample records of compiled skin pages.')
    p.add_argument('out')
    p.add_argument('--scale', type=int, default=1)
    p.add_argument('--widgets', action='store_true', help='the sample widget records')
    p.add_argument('--controls', action='store_true', help='the sample records of menus and value widgets')
    p.add_argument('--widget', choices=sorted(ONE_WIDGET), help='the sample record of one widget')
    a = p.parse_args()
    with open(a.out, 'wb') as f:
        if a.widget:
            f.write(ONE_WIDGET[a.widget](a.scale))
        else:
            f.write(controls(a.scale) if a.controls else widgets(a.scale) if a.widgets else sample(a.scale))


if __name__ == '__main__':
    main()
