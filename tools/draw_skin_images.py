#!/usr/bin/env python3
"""Draws the common images of the default skin (check marks, check boxes, radio buttons and the
pieces of the vertical scroll bar) and the pictures of its sample pages (an icon, a strip of
animation frames, a track bar's thumb and a progress bar's fill), the icons of the program's
message box, and the main page's pictures (the arrow to the destination, the compass dial and tape,
the speed limit signs, the satellite states, the battery, the level bars and the strip of command
icons "toolbar_orvex_sk", one 16 x 16 cell per icon number) and the skin manager's preview of the
skin, with their night forms, as 24-bit BMP files.

    draw_skin_images.py OUTPUT_FOLDER

Every pixel is a function of its position and of the palette alone, so that the same files come
out on every run. Magenta (0xFF00FF) is the skin's transparent colour: what lies outside a round
shape or around a check mark is left in it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import write_images  # noqa: E402

TRANSPARENT = 0xFF00FF

DAY = {
    "face": 0xF2F2F2,      # button and box faces
    "edge": 0x404040,      # outlines
    "mark": 0x1A7F2E,      # check marks and radio dots
    "arrow": 0x202020,
    "pressed": 0xB8C8E0,   # face of a pressed button
    "track": 0xDCDCDC,     # behind the thumb
    "thumb": 0x7890B0,
    "thumb_light": 0xA8BCD8,
}
NIGHT = {
    "face": 0x303030,
    "edge": 0x8C8C8C,
    "mark": 0xC04020,
    "arrow": 0xD0D0D0,
    "pressed": 0x503028,
    "track": 0x202020,
    "thumb": 0x704030,
    "thumb_light": 0x905848,
}


def write_bmp(path, width, height, pixel):
    """A bottom-up 24-bit BMP of pixel(x, y) -> 0xRRGGBB, y = 0 being the top row."""
    rows = [[pixel(x, y) for x in range(width)] for y in range(height)]
    with open(path, "wb") as f:
        f.write(write_images.bmp({"width": width, "height": height, "bpp": 24, "pixels": rows}))


def on_tick(x, y, size):
    """The check mark: a short stroke down to the lower third and a long one up to the right."""
    s = size / 16.0
    px, py = x / s, y / s
    # short stroke from (3, 8) to (6, 11), long stroke from (6, 11) to (13, 4), 2.5 units thick
    for (x0, y0, x1, y1) in ((3, 8, 6, 11), (6, 11, 13, 4)):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / float(dx * dx + dy * dy)))
        ex, ey = x0 + t * dx - px, y0 + t * dy - py
        if ex * ex + ey * ey <= 1.6:
            return True
    return False


def check(p):
    return 16, 16, lambda x, y: p["mark"] if on_tick(x, y, 16) else TRANSPARENT


def check_box(p, checked):
    def pixel(x, y):
        if x in (0, 15) or y in (0, 15):
            return p["edge"]
        if checked and on_tick(x, y, 16):
            return p["mark"]
        return p["face"]
    return 16, 16, pixel


def radio(p, checked):
    def pixel(x, y):
        d = (x - 7.5) ** 2 + (y - 7.5) ** 2
        if d > 56.25:
            return TRANSPARENT
        if d > 42.25:
            return p["edge"]
        if checked and d <= 12.25:
            return p["mark"]
        return p["face"]
    return 16, 16, pixel


def scroll_background(p):
    # the track's face with a faint checker of the edge colour every fourth pixel
    return 16, 16, lambda x, y: p["edge"] if (x % 4 == 0 and y % 4 == 0) else p["track"]


def arrow_button(p, size, up, pressed):
    face = p["pressed"] if pressed else p["face"]
    half = size // 2

    def pixel(x, y):
        if x in (0, size - 1) or y in (0, size - 1):
            return p["edge"]
        # a triangle whose base is half the button wide, centred
        row = y - size // 4 if up else (size - 1 - y) - size // 4
        if 0 <= row < half and abs(x - (size - 1) / 2.0) <= row / 2.0 + 0.5:
            return p["arrow"]
        return face
    return size, size, pixel


def thumb_piece(p, height, top, bottom):
    def pixel(x, y):
        if x in (0, 15) or (top and y == 0) or (bottom and y == height - 1):
            return p["edge"]
        return p["thumb_light"] if x in (1, 2) else p["thumb"]
    return 16, height, pixel


def track_back(p):
    return 16, 16, lambda x, y: p["edge"] if x in (7, 8) else p["track"]


def thumb_simple(p):
    return 16, 16, lambda x, y: p["edge"] if (x in (0, 15) or y in (0, 15)) else p["thumb"]


# The common images, in the order of the skin settings.
IMAGES = [
    ("commonCheck", check),
    ("commonCheckBox", lambda p: check_box(p, False)),
    ("commonCheckBoxChecked", lambda p: check_box(p, True)),
    ("commonRadioButton", lambda p: radio(p, False)),
    ("commonRadioButtonChecked", lambda p: radio(p, True)),
    ("commonScrollBackground", scroll_background),
    ("commonScrollUp", lambda p: arrow_button(p, 16, True, False)),
    ("commonScrollUpPressed", lambda p: arrow_button(p, 16, True, True)),
    ("commonScrollUpLarge", lambda p: arrow_button(p, 24, True, False)),
    ("commonScrollUpLargePressed", lambda p: arrow_button(p, 24, True, True)),
    ("commonScrollDown", lambda p: arrow_button(p, 16, False, False)),
    ("commonScrollDownPressed", lambda p: arrow_button(p, 16, False, True)),
    ("commonScrollDownLarge", lambda p: arrow_button(p, 24, False, False)),
    ("commonScrollDownLargePressed", lambda p: arrow_button(p, 24, False, True)),
    ("commonScrollTrackHeader", lambda p: thumb_piece(p, 4, True, False)),
    ("commonScrollTrack", lambda p: thumb_piece(p, 8, False, False)),
    ("commonScrollTrackFooter", lambda p: thumb_piece(p, 4, False, True)),
    ("commonScrollTrackBack", track_back),
    ("commonScrollTrackSimple", thumb_simple),
]


def sample_icon(p):
    """A 40 x 20 sign: a framed face with an arrow pointing right, its corners transparent."""
    def pixel(x, y):
        if (x in (0, 39) and y in (0, 19)):
            return TRANSPARENT
        if x in (0, 39) or y in (0, 19):
            return p["edge"]
        # the arrow: a shaft from column 8 to 24 on rows 8 to 11, a head from 24 to 32
        if 8 <= x < 24 and 8 <= y <= 11:
            return p["mark"]
        if 24 <= x <= 32 and abs(y - 9.5) <= (32 - x) * 0.75:
            return p["mark"]
        return p["face"]
    return 40, 20, pixel


# Where the dot of each animation frame lies: five places around the frame's centre.
STRIP_DOTS = [(16, 6), (25, 13), (22, 24), (10, 24), (7, 13)]


def sample_strip(p):
    """A strip of five 32 x 32 frames after one transparent column: a ring with a dot that goes
    round it, frame k at columns 32k + 1 to 32k + 32."""
    def pixel(x, y):
        if x == 0:
            return TRANSPARENT
        k, fx = (x - 1) // 32, (x - 1) % 32
        dx, dy = STRIP_DOTS[k]
        if (fx - dx) ** 2 + (y - dy) ** 2 <= 9:
            return p["mark"]
        d = (fx - 15.5) ** 2 + (y - 15.5) ** 2
        if 132.25 <= d <= 156.25:
            return p["edge"]
        return p["face"]
    return 161, 32, pixel


def sample_thumb(p):
    """The track bar's thumb: an 8 x 16 framed knob with a light left column."""
    def pixel(x, y):
        if x in (0, 7) or y in (0, 15):
            return p["edge"]
        return p["thumb_light"] if x == 1 else p["thumb"]
    return 8, 16, pixel


def sample_progress(p):
    """The progress bars' fill: 16 x 12 of the mark colour between two rows of the edge colour."""
    return 16, 12, lambda x, y: p["edge"] if y in (0, 11) else p["mark"]


# The pictures of the sample pages.
SAMPLE_IMAGES = [
    ("sampleIcon", sample_icon),
    ("sampleStrip", sample_strip),
    ("sampleThumb", sample_thumb),
    ("sampleProgress", sample_progress),
]


# The message box's icons: 24 x 24 signs on the skin's transparent colour.
ICON_COLOURS = {
    "info": (0x2060C0, 0x4070B0),
    "warning": (0xE0B000, 0xB08000),
    "error": (0xC02020, 0xA03020),
}
# Where each symbol's strokes lie, as (x0, y0, x1, y1) cells of the 24 x 24 grid.
ICON_STROKES = {
    "i": [(11, 5, 12, 6), (11, 9, 12, 18)],
    "!": [(11, 5, 12, 14), (11, 17, 12, 18)],
    "x": [],
    "?": [(8, 5, 15, 6), (14, 7, 15, 10), (11, 11, 14, 12), (11, 13, 12, 14), (11, 17, 12, 18)],
}


def icon(p, shape, colour, symbol):
    """A round or triangular sign of the colour holding the symbol in the face colour."""
    fill = ICON_COLOURS[colour][0 if p is DAY else 1]

    def inside(x, y):
        if shape == "circle":
            return (x - 11.5) ** 2 + (y - 11.5) ** 2 <= 11.5 ** 2
        # a triangle standing on the bottom row, its tip at the top centre
        return y >= 1 and abs(x - 11.5) <= (y - 1) * 0.55 + 0.5

    def on_symbol(x, y):
        if symbol == "x":
            return 6 <= x <= 17 and 6 <= y <= 17 and (abs(x - y) <= 1 or abs(x + y - 23) <= 1)
        return any(x0 <= x <= x1 and y0 <= y <= y1 for (x0, y0, x1, y1) in ICON_STROKES[symbol])

    def pixel(x, y):
        if not inside(x, y):
            return TRANSPARENT
        return p["face"] if on_symbol(x, y) else fill
    return 24, 24, pixel


# The pictures of the program's pages.
PAGE_IMAGES = [
    ("commonInformation", lambda p: icon(p, "circle", "info", "i")),
    ("commonWarning", lambda p: icon(p, "triangle", "warning", "!")),
    ("commonError", lambda p: icon(p, "circle", "error", "x")),
    ("commonQuestion", lambda p: icon(p, "circle", "info", "?")),
]


# The main page's pictures.
MAIN_DAY = {"arrow": 0x1A7F2E, "arrow_edge": 0x0B3D14, "dial": 0xF8F8F0, "ring": 0xC01818,
            "tick": 0x202020, "north": 0xD01010, "tape": 0xFFFFFF, "sign": 0xFFFFFF,
            "big": 0xFFE000, "level": 0x2060C0, "battery": 0x20A040}
MAIN_NIGHT = {"arrow": 0x40B060, "arrow_edge": 0x103018, "dial": 0x282828, "ring": 0x901010,
              "tick": 0xC0C0C0, "north": 0xE04020, "tape": 0x202020, "sign": 0xC8C8C8,
              "big": 0xA09000, "level": 0x4070B0, "battery": 0x309050}


def palette(p):
    return MAIN_DAY if p is DAY else MAIN_NIGHT


def arrow_goto(p):
    """An arrow pointing up (north of the picture): a head over a shaft, edged."""
    q = palette(p)

    def inside(x, y):
        head = 3 <= y <= 16 and abs(x - 15.5) <= (y - 3) * 0.95 + 0.5
        shaft = 16 < y <= 28 and abs(x - 15.5) <= 4
        return head or shaft

    def pixel(x, y):
        if not inside(x, y):
            return TRANSPARENT
        edge = not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        return q["arrow_edge"] if edge else q["arrow"]
    return 32, 32, pixel


def compass_dial(p):
    """A round dial with its north tick in red at the top and a tick every 45 degrees."""
    import math
    q = palette(p)

    def pixel(x, y):
        dx, dy = x - 31.5, y - 31.5
        r = math.hypot(dx, dy)
        if r > 31.5:
            return TRANSPARENT
        if r > 29.5:
            return q["tick"]
        angle = math.degrees(math.atan2(dx, -dy)) % 360
        near = min(angle % 45, 45 - angle % 45)
        if r > 20 and near < 3:
            return q["north"] if angle < 10 or angle > 350 else q["tick"]
        if r < 3:
            return q["tick"]
        return q["dial"]
    return 64, 64, pixel


def compass_tape(p):
    """The tape of a whole turn, 2 pixels a degree, north in the middle (where it shows at heading
    0) and east a quarter to the right: tall ticks at the four points (north red), short ones every
    15 degrees."""
    q = palette(p)

    def pixel(x, y):
        degree = (x // 2 + 180) % 360
        if x % 2 == 0 and degree % 90 == 0:
            return q["north"] if degree == 0 else q["tick"]
        if x % 2 == 0 and degree % 15 == 0 and y >= 8:
            return q["tick"]
        return q["tape"]
    return 720, 16, pixel


def speed_sign(p, size, ring, face):
    """A round speed limit sign: a red ring around a face, the skin's transparent colour outside."""
    q = palette(p)
    c = (size - 1) / 2.0

    def pixel(x, y):
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
        if d > c + 0.5:
            return TRANSPARENT
        return q["ring"] if d > c + 0.5 - ring else q[face]
    return size, size, pixel


# The colours of the satellite states 0 to 6 (no fix up to simulation).
SATELLITE_STATES = [0x909090, 0xC02020, 0xE08000, 0xE0C000, 0x20A040, 0x2060C0, 0x8040C0]


def satellite_states(p):
    """Seven 16 x 16 cells: a dish of the state's colour over rising bars."""
    dim = p is NIGHT

    def pixel(x, y):
        cell, cx = divmod(x, 16)
        colour = SATELLITE_STATES[cell]
        if dim:
            colour = (colour >> 1) & 0x7F7F7F
        bar = cx // 4
        if 2 <= cx % 4 <= 3 and y >= 14 - bar * 4:
            return colour
        if (cx - 4) ** 2 + (y - 4) ** 2 <= 9:
            return colour
        return TRANSPARENT
    return 16 * len(SATELLITE_STATES), 16, pixel


def battery(p, mains):
    """A battery outline with its charge, or a plug for external power."""
    q = palette(p)

    def pixel(x, y):
        if mains:
            if 6 <= x <= 9 and y >= 9:
                return q["tick"]
            if 3 <= x <= 12 and 5 <= y <= 9:
                return q["battery"]
            if x in (5, 10) and y < 5:
                return q["tick"]
            return TRANSPARENT
        if 4 <= y <= 11 and x in (1, 13) or y in (4, 11) and 1 <= x <= 13:
            return q["tick"]
        if 6 <= y <= 9 and x == 14:
            return q["tick"]
        if 5 <= y <= 10 and 2 <= x <= 12:
            return q["battery"]
        return TRANSPARENT
    return 16, 16, pixel


def level(p):
    """The fill of the level bars."""
    q = palette(p)
    return 8, 8, lambda x, y: q["level"]


# The strip of command icons: as many 16 x 16 cells as the command table's highest icon number
# plus one. Each cell is a rounded square of a colour of its number, with its number's low six
# bits as a pattern of white dots; the icons of zoom in (4) and zoom out (3) carry a plus and a
# minus.
TOOLBAR_CELLS = 280
TOOLBAR_HUES = [0x2060C0, 0x1A7F2E, 0xC04020, 0x8040C0, 0xC08000, 0x008080, 0x606060, 0xA02060]


def toolbar_cell_colour(n, night):
    colour = TOOLBAR_HUES[n % len(TOOLBAR_HUES)]
    return (colour >> 1) & 0x7F7F7F if night else colour


def toolbar_icons(p):
    night = p is NIGHT
    face = 0xFFFFFF if not night else 0xC0C0C0

    def pixel(x, y):
        n, cx = divmod(x, 16)
        corner = (cx in (0, 15)) and (y in (0, 15))
        if corner:
            return TRANSPARENT
        if n == 4 and ((7 <= cx <= 8 and 3 <= y <= 12) or (7 <= y <= 8 and 3 <= cx <= 12)):
            return face
        if n == 3 and 7 <= y <= 8 and 3 <= cx <= 12:
            return face
        if n not in (3, 4) and 3 <= cx <= 12 and 4 <= y <= 11:
            bit = (cx - 3) // 4 + ((y - 4) // 4) * 3
            if n >> bit & 1 and (cx - 3) % 4 < 2 and (y - 4) % 4 < 2:
                return face
        return toolbar_cell_colour(n, night)
    return 16 * TOOLBAR_CELLS, 16, pixel


MAIN_IMAGES = [
    ("commonArrowGoto", arrow_goto),
    ("commonCompas", compass_dial),
    ("commonCompas2", compass_tape),
    ("pageMainMaxVelocity", lambda p: speed_sign(p, 40, 5, "sign")),
    ("pageMainMaxVelocityBig", lambda p: speed_sign(p, 64, 8, "big")),
    ("pageMainSatelliteImageListSmall", satellite_states),
    ("pageMainBattery", lambda p: battery(p, False)),
    ("pageMainBatteryAC", lambda p: battery(p, True)),
    ("pageMainLevel", level),
    ("toolbar_orvex_sk", toolbar_icons),
]


# The element icons of the lists and the data tree: one strip of 32 x 32 cells, a cell for every
# index the engine's elements answer (1 reliefs, 2 map sets and maps, 3 and 8 files, 4 waypoint
# lists, 7 the fleet, 9 folders, 13 and 24 other maps), each a framed tile of its own hue with a
# sign: a page with a folded corner for a file, a tabbed folder for a folder.
ELEMENT_CELLS = 25


def element_strip(p):
    def pixel(x, y):
        cell, cx = divmod(x, 32)
        if cell == 8:
            return page_sign(p, cx, y)
        if cell == 9:
            return folder_sign(p, cx, y)
        if cx < 2 or cx > 29 or y < 2 or y > 29:
            return TRANSPARENT
        if cx in (2, 29) or y in (2, 29):
            return p["edge"]
        hue = (cell * 0x3B5F91) & 0xFFFFFF
        tint = ((hue & 0xFEFEFE) >> 1) + (0x404040 if p is DAY else 0)
        # the cell's number in binary as a row of dots, so that each cell differs
        if 12 <= y <= 15 and 5 <= cx < 5 + 4 * 5 and (cx - 5) % 4 < 3:
            return p["face"] if (cell >> ((cx - 5) // 4)) & 1 else p["edge"]
        return tint
    return 32 * ELEMENT_CELLS, 32, pixel


def page_sign(p, x, y):
    """A sheet with its top right corner folded down."""
    if x < 6 or x > 25 or y < 3 or y > 28 or x - 19 > y - 3:
        return TRANSPARENT
    if x in (6, 25) or y in (3, 28) or x - 19 == y - 3 or (x == 19 and y <= 9) or (y == 9 and x >= 19):
        return p["edge"]
    return p["face"]


def folder_sign(p, x, y):
    """A folder with a tab on its upper left."""
    tab = 3 <= x <= 13 and 6 <= y <= 9
    body = 3 <= x <= 28 and 9 <= y <= 26
    if not (tab or body):
        return TRANSPARENT
    if x in (3, 28) or y == 26 or (tab and (y == 6 or x == 13)) or (body and y == 9 and x > 13):
        return p["edge"]
    return 0xE8C050 if p is DAY else 0x806020


def common_button(p, pressed):
    """The face of a full-width button of the properties page, stretched to its row."""
    face = p["pressed"] if pressed else p["face"]

    def pixel(x, y):
        return p["edge"] if x in (0, 47) or y in (0, 23) else face
    return 48, 24, pixel


# The pictures of the data pages.
DATA_IMAGES = [
    ("toolbar_orvex_sk2", element_strip),
    ("commonButton", lambda p: common_button(p, False)),
    ("commonButtonPressed", lambda p: common_button(p, True)),
]


# The pictures of the satellites page: the sky (a disc with the horizon, the 30 and 60 degree
# circles and the north-south and east-west axes, the horizon 7 pixels inside the disc's edge as the
# sky plot places it), the mark under a satellite's number and the fill of its signal bar.
SKY_SIZE = 120


def sky(p):
    """The sky disc of SKY_SIZE pixels, transparent outside."""
    q = palette(p)
    c = (SKY_SIZE - 1) / 2.0
    horizon = SKY_SIZE / 2.0 - 7

    def pixel(x, y):
        d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
        if d > SKY_SIZE / 2.0:
            return TRANSPARENT
        for ring in (horizon, horizon * 2 / 3, horizon / 3):
            if abs(d - ring) < 0.6:
                return q["tick"]
        if d <= horizon and (abs(x - c) < 0.6 or abs(y - c) < 0.6):
            return q["tick"]
        return q["dial"]
    return SKY_SIZE, SKY_SIZE, pixel


def sky_satellite(p):
    """A 14 x 12 ring, transparent inside and out, behind a two-digit number."""
    q = palette(p)

    def pixel(x, y):
        d = ((x - 6.5) / 7.0) ** 2 + ((y - 5.5) / 6.0) ** 2
        return q["level"] if 0.7 <= d <= 1.0 else TRANSPARENT
    return 14, 12, pixel


SATELLITE_IMAGES = [
    ("pageMainSatelliteImageList", satellite_states),
    ("pageSatellitesSky", sky),
    ("pageSatellitesSkySatellite", sky_satellite),
    ("commonProgressBar", level),
]


# The menu page's icons: one tile per command of the shipped second menu (its sub-menu entries
# included, -1 for an entry that only opens a sub-menu) and the next-page tile (-2), each with its
# pressed form. The tile's colour and its bars are functions of the command number alone.
MENU_SIDE = 40


def menu_commands():
    import xml.etree.ElementTree as ET
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "SkMenuPPC2.cxml")
    found = []
    for item in ET.parse(path).getroot().iter("Item"):
        text = item.get("command")
        if text is None:
            node = item.find("command")
            text = node.text if node is not None else "-1"
        number = int(text.strip())
        if number not in found:
            found.append(number)
    return found + [-2]


def menu_icon(p, number, pressed):
    hue = (number * 2654435761) & 0xFFFFFF
    colour = (hue & 0x7F7F7F) | (0x404040 if p is DAY else 0x000000)
    face = p["pressed"] if pressed else p["face"]
    bars = abs(number) % 4 + 1

    def pixel(x, y):
        if x in (0, MENU_SIDE - 1) or y in (0, MENU_SIDE - 1):
            return p["edge"]
        if 6 <= x < MENU_SIDE - 6 and 6 <= y < MENU_SIDE - 6:
            if number == -2:
                # the next-page arrow
                return p["arrow"] if abs(y - 19.5) <= (x - 6) * 0.6 and x < 30 else face
            row = (y - 6) // 7
            return colour if row < bars and (y - 6) % 7 < 5 else face
        return face
    return MENU_SIDE, MENU_SIDE, pixel


MENU_IMAGES = [("pageMenuIcon%d%s" % (n, "Pressed" if pressed else ""),
                (lambda p, n=n, pressed=pressed: menu_icon(p, n, pressed)))
               for n in menu_commands() for pressed in (False, True)]


# The address page's list icons, 24 x 24: a city of three blocks and a street with its
# centre line.
def city_icon(p):
    blocks = ((2, 10, 8, 21), (9, 4, 15, 21), (16, 8, 22, 21))

    def pixel(x, y):
        for x0, y0, x1, y1 in blocks:
            if x0 <= x <= x1 and y0 <= y <= y1:
                edge = x in (x0, x1) or y in (y0, y1)
                window = not edge and (x - x0) % 3 == 2 and (y - y0) % 3 == 2
                return p["edge"] if edge or window else p["face"]
        return TRANSPARENT
    return 24, 24, pixel


def street_icon(p):
    def pixel(x, y):
        half = 3 + y * 6 // 23
        if abs(x - 11.5) > half + 0.5:
            return TRANSPARENT
        if abs(abs(x - 11.5) - half) <= 1:
            return p["edge"]
        return p["mark"] if abs(x - 11.5) <= 2 and y % 6 < 4 else p["face"]
    return 24, 24, pixel


ADDRESS_IMAGES = [("commonCity", city_icon), ("commonStreet", street_icon)]

# The destination pages' row icons, 24 x 24 on the transparent colour: a house for the home
# address, a flag for a saved destination and a clock for a recent one.
DESTINATION_COLOURS = {"home": (0xC05018, 0xA04820), "flag": (0x1A7F2E, 0x40B060),
                       "clock": (0x2060C0, 0x4070B0)}


def destination_icon(p, kind):
    """The kind's sign in its colour, outlined in the palette's edge colour."""
    fill = DESTINATION_COLOURS[kind][0 if p is DAY else 1]

    def inside(x, y):
        if kind == "home":
            roof = 2 <= y <= 11 and abs(x - 11.5) <= (y - 2) + 0.5
            walls = 11 <= y <= 21 and 5 <= x <= 18
            return roof or walls
        if kind == "flag":
            pole = 5 <= x <= 6 and 2 <= y <= 21
            cloth = 7 <= x <= 19 and 3 <= y <= 12
            return pole or cloth
        return (x - 11.5) ** 2 + (y - 11.5) ** 2 <= 10.5 ** 2

    def marked(x, y):
        if kind == "home":
            return 10 <= x <= 13 and 15 <= y <= 21
        if kind == "flag":
            return False
        hands = (11 <= x <= 12 and 5 <= y <= 12) or (11 <= x <= 17 and 11 <= y <= 12)
        return hands

    def pixel(x, y):
        if not inside(x, y):
            return TRANSPARENT
        edge = not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        if edge:
            return p["edge"]
        return p["face"] if marked(x, y) else fill
    return 24, 24, pixel


DESTINATION_IMAGES = [
    ("commonHome", lambda p: destination_icon(p, "home")),
    ("commonMyDestination", lambda p: destination_icon(p, "flag")),
    ("commonHistoric", lambda p: destination_icon(p, "clock")),
]



# The location pages' source icons: the current position (a ringed dot), an address (a sign on a
# post), the map (three folded panels) and a point of interest (a pin), 24 x 24.
LOCATION_DAY = {"ink": 0x1A5FB4, "light": 0xA8C8F0, "pin": 0xC01818}
LOCATION_NIGHT = {"ink": 0x6090D0, "light": 0x304868, "pin": 0xD05030}


def location_icon(p, kind):
    q = LOCATION_DAY if p is DAY else LOCATION_NIGHT

    def pixel(x, y):
        cx, cy = x - 11.5, y - 11.5
        if kind == "position":
            r2 = cx * cx + cy * cy
            if r2 <= 3.5 ** 2:
                return q["ink"]
            if 7.5 ** 2 <= r2 <= 10 ** 2:
                return q["ink"]
            return TRANSPARENT
        if kind == "address":
            if 3 <= x <= 20 and 3 <= y <= 11:
                edge = x in (3, 20) or y in (3, 11)
                return q["ink"] if edge else q["light"]
            if 11 <= x <= 12 and 12 <= y <= 21:
                return q["ink"]
            return TRANSPARENT
        if kind == "map":
            if 2 <= x <= 21 and 4 <= y <= 19:
                panel = (x - 2) // 7
                fold = x in (8, 9, 15, 16)
                return q["ink"] if fold or y in (4, 19) else (q["light"] if panel % 2 == 0 else p["face"])
            return TRANSPARENT
        # the pin: a round head over a point
        head = (cx ** 2 + (y - 8.5) ** 2) <= 6.5 ** 2
        point = 13 <= y <= 22 and abs(cx) <= (22 - y) * 0.6 + 0.5
        if head and (cx ** 2 + (y - 8.5) ** 2) <= 2.5 ** 2:
            return p["face"]
        return q["pin"] if head or point else TRANSPARENT
    return 24, 24, pixel


LOCATION_IMAGES = [
    ("commonCurrentPosition", lambda p: location_icon(p, "position")),
    ("commonAddress", lambda p: location_icon(p, "address")),
    ("commonMap", lambda p: location_icon(p, "map")),
    ("commonPOI", lambda p: location_icon(p, "poi")),
]


# The skin manager's preview of the default skin: the main page in small, a title bar over the map
# with a track across it, and the toolbar's coloured cells along the bottom, in a frame.
def skin_preview(p):
    night = p is NIGHT

    def pixel(x, y):
        if x in (0, 31) or y in (0, 31):
            return p["edge"]
        if y <= 5:
            return p["edge"] if night else 0x2060C0
        if y >= 25:
            return toolbar_cell_colour((x - 1) // 6, night)
        if abs((31 - x) - (y - 6) * 3 // 2) <= 1:
            return p["mark"]
        return p["face"]
    return 32, 32, pixel


SKIN_IMAGES = [("skinPreview", skin_preview)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, draw in IMAGES + SAMPLE_IMAGES + PAGE_IMAGES + MAIN_IMAGES + DATA_IMAGES \
            + SATELLITE_IMAGES + MENU_IMAGES \
            + ADDRESS_IMAGES + DESTINATION_IMAGES + LOCATION_IMAGES \
            + SKIN_IMAGES:
        for suffix, palette in (("", DAY), ("Night", NIGHT)):
            width, height, pixel = draw(palette)
            write_bmp(os.path.join(out, name + suffix + ".bmp"), width, height, pixel)


if __name__ == "__main__":
    main()
