#!/usr/bin/env python3
"""Draws the skin bitmaps of Resource.dll.

    skingen.py OUTDIR

Writes one 24-bit .bmp per bitmap into OUTDIR and OUTDIR/skin.rc, which
lists them as BITMAP resources. The output depends on nothing but this file,
so every build draws the same pixels.

Layout rules: 0xFF00FF (magenta) marks transparent pixels; button strips hold
their state images side by side, all of one width (normal, hover, pressed and,
for the four-image strips, disabled; the caption buttons of the skinned
dialogs: normal, pressed, hover); the caption band is 33 pixels high and
its ends are 13 pixels wide. Colours follow the stock look: page 0xEBEBEB,
white panels, edges 0xB1ADA7, text 0x525252, accent RGB(0, 121, 198).

To add a bitmap, add a function to BITMAPS below.
"""

import os
import struct
import sys

MAGENTA = (255, 0, 255)
PAGE = (0xEB, 0xEB, 0xEB)
WHITE = (255, 255, 255)
EDGE = (0xA7, 0xAD, 0xB1)          # COLORREF 0xB1ADA7 as RGB
TEXT = (0x52, 0x52, 0x52)
ACCENT = (0, 121, 198)
ACCENT_DARK = (0, 84, 150)
ACCENT_LIGHT = (86, 170, 228)


class Image:
    def __init__(self, w, h, fill=MAGENTA):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = c

    def vgradient(self, x0, y0, x1, y1, top, bottom):
        n = max(1, y1 - y0 - 1)
        for y in range(y0, y1):
            t = (y - y0) / n
            c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            self.rect(x0, y, x1, y + 1, c)

    def round_rect(self, x0, y0, x1, y1, r, c):
        """Fills a rectangle with quarter-circle corners of radius r."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                dx = max(x0 + r - 1 - x, 0, x - (x1 - r))
                dy = max(y0 + r - 1 - y, 0, y - (y1 - r))
                if dx * dx + dy * dy <= (r - 0.5) ** 2 or dx == 0 or dy == 0:
                    self.set(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for k in range(width):
                self.set(round(x) + k, round(y), c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.set(ox + x, oy + y, other.px[y][x])

    def bmp(self):
        row = (self.w * 3 + 3) & ~3
        pixels = b""
        for y in range(self.h - 1, -1, -1):
            line = b"".join(bytes((b, g, r)) for r, g, b in self.px[y])
            pixels += line + b"\0" * (row - self.w * 3)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
        return head + info + pixels

    def ico_image(self):
        """One image of an .ico file: a 32-bit DIB whose alpha and AND mask
        both come from the magenta key."""
        xor = b""
        for y in range(self.h - 1, -1, -1):
            xor += b"".join(bytes((b, g, r, 0 if (r, g, b) == MAGENTA else 255)) for r, g, b in self.px[y])
        mstride = ((self.w + 31) // 32) * 4
        mask = b""
        for y in range(self.h - 1, -1, -1):
            bits = bytearray(mstride)
            for x in range(self.w):
                if self.px[y][x] == MAGENTA:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bytes(bits)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        return info + xor + mask

    def png(self):
        import zlib
        raw = b"".join(b"\0" + b"".join(bytes((r, g, b, 0 if (r, g, b) == MAGENTA else 255))
                                        for r, g, b in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def ico(images):
    """An .ico file holding the images (one per size)."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for img in images:
        data = img.ico_image()
        entries += struct.pack("<BBBBHHII", img.w % 256, img.h % 256, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    return head + entries + blobs


def strip(images):
    w = sum(i.w for i in images)
    out = Image(w, images[0].h)
    x = 0
    for i in images:
        out.blit(i, x, 0)
        x += i.w
    return out


# ---- frame of the skinned dialogs ----------------------------------------------

CAPTION_H = 33
CAPTION_END_W = 13


def caption_band(w, left=False, right=False):
    img = Image(w, CAPTION_H)
    img.vgradient(0, 0, w, CAPTION_H, ACCENT_LIGHT, ACCENT)
    img.rect(0, CAPTION_H - 1, w, CAPTION_H, ACCENT_DARK)
    # Rounded outer corners: magenta outside the arc, so the window outline follows it.
    r = 6
    for y in range(r):
        for x in range(r):
            if (r - x - 0.5) ** 2 + (r - y - 0.5) ** 2 > r * r:
                if left:
                    img.set(x, y, MAGENTA)
                if right:
                    img.set(w - 1 - x, y, MAGENTA)
    if left:
        img.rect(0, r, 1, CAPTION_H, ACCENT_DARK)
    if right:
        img.rect(w - 1, r, w, CAPTION_H, ACCENT_DARK)
    return img


HEADER_H = 24


def header_band(w, left=False, right=False):
    """The title band of a dialog: light page gradient with an edge line below."""
    img = Image(w, HEADER_H)
    img.vgradient(0, 0, w, HEADER_H, WHITE, PAGE)
    img.rect(0, HEADER_H - 1, w, HEADER_H, EDGE)
    if left:
        img.rect(0, 0, 1, HEADER_H, EDGE)
    if right:
        img.rect(w - 1, 0, w, HEADER_H, EDGE)
    return img


def caption_left():
    return caption_band(CAPTION_END_W, left=True)


def caption_middle():
    # As wide as one menu-bar step, so the menu items are drawn where they are hit.
    return caption_band(55)


def caption_right():
    return caption_band(CAPTION_END_W, right=True)


def border(w, h, vertical):
    img = Image(w, h, PAGE)
    if vertical:
        img.rect(0, 0, 1, h, EDGE)
        img.rect(w - 1, 0, w, h, EDGE)
    else:
        img.rect(0, h - 1, w, h, EDGE)
    return img


# The side borders cover the whole side of the frame: the five pixels the
# skinned dialog adds plus the system frame of a dialog or sizing border
# (the client area clips away what reaches further in).
SIDE_W = 12


def left_border():
    img = Image(SIDE_W, 10, PAGE)
    img.rect(0, 0, 1, 10, ACCENT_DARK)
    return img


def right_border():
    img = Image(SIDE_W, 10, PAGE)
    img.rect(SIDE_W - 1, 0, SIDE_W, 10, ACCENT_DARK)
    return img


def bottom_border():
    img = Image(10, 6, PAGE)
    img.rect(0, 5, 10, 6, ACCENT_DARK)
    return img


def corner(right):
    img = Image(6, 6, PAGE)
    r = 6
    for y in range(6):
        for x in range(6):
            xx = x if right else 5 - x
            d2 = (xx + 0.5) ** 2 + (y + 0.5) ** 2
            if d2 > (r - 0.5) ** 2:
                img.set(x, y, MAGENTA)
            elif d2 > (r - 1.5) ** 2:
                img.set(x, y, ACCENT_DARK)
    return img


def caption_button(glyph, state):
    w, h = 19, 17
    img = Image(w, h)
    fill = {"normal": ACCENT, "hover": ACCENT_LIGHT, "pressed": ACCENT_DARK}[state]
    img.round_rect(0, 0, w, h, 4, fill)
    if glyph == "close":
        img.line(6, 5, 12, 11, WHITE, 2)
        img.line(12, 5, 6, 11, WHITE, 2)
    elif glyph == "max":
        img.rect(5, 4, 14, 6, WHITE)
        img.rect(5, 6, 6, 13, WHITE)
        img.rect(13, 6, 14, 13, WHITE)
        img.rect(5, 12, 14, 13, WHITE)
    else:
        img.rect(6, 10, 13, 12, WHITE)
    return img


BUTTON_STATES = ("normal", "pressed", "hover")   # the order of the caption button strips


def close_strip():
    return strip([caption_button("close", s) for s in BUTTON_STATES])


def minimise_strip():
    return strip([caption_button("min", s) for s in BUTTON_STATES])


def logo(w, h, colour):
    """The product mark: three rising signal bars in a disc."""
    img = Image(w, h)
    img.disc(h / 2, h / 2, h / 2 - 0.5, colour)
    bar_w = max(2, h // 8)
    for k in range(3):
        bh = (k + 1) * (h - 6) // 4
        x = round(h / 2 - 1.5 * bar_w - bar_w // 2 + k * (bar_w + 1))
        img.rect(x, h - 3 - bh - (h // 8), x + bar_w, h - 3 - (h // 8), ACCENT if colour == WHITE else WHITE)
    # A plain band beside the mark where a title would be.
    img.round_rect(h + 3, h // 2 - 2, w, h // 2 + 2, 2, colour)
    return img


def caption_logo():
    return logo(60, 20, WHITE)


def bottom_logo():
    return logo(70, 18, (0xC8, 0xC8, 0xC8))


# ---- buttons and message-box icons ------------------------------------------------

def push_button(w, h, state):
    img = Image(w, h)
    outline, top, bottom = {
        "normal": (EDGE, WHITE, (0xE4, 0xE4, 0xE4)),
        "hover": (ACCENT, WHITE, (0xD8, 0xEA, 0xF8)),
        "pressed": (ACCENT_DARK, (0xD0, 0xE4, 0xF4), (0xF0, 0xF6, 0xFC)),
        "disabled": ((0xCC, 0xCC, 0xCC), (0xF4, 0xF4, 0xF4), (0xF4, 0xF4, 0xF4)),
    }[state]
    img.round_rect(0, 0, w, h, 4, outline)
    inner = Image(w - 2, h - 2)
    inner.vgradient(0, 0, w - 2, h - 2, top, bottom)
    mask = Image(w - 2, h - 2)
    mask.round_rect(0, 0, w - 2, h - 2, 3, WHITE)
    for y in range(h - 2):
        for x in range(w - 2):
            if mask.px[y][x] == WHITE:
                img.set(x + 1, y + 1, inner.px[y][x])
    return img


def button_strip(w, h):
    return lambda: strip([push_button(w, h, s) for s in ("normal", "hover", "pressed", "disabled")])


def box_icon(kind):
    img = Image(32, 32)
    colour = {"info": ACCENT, "question": (0, 150, 110), "warning": (232, 160, 0), "error": (208, 40, 40)}[kind]
    if kind == "warning":
        for y in range(3, 30):
            half = (y - 3) * 14 / 27
            img.rect(round(16 - half), y, round(16 + half), y + 1, colour)
    else:
        img.disc(16, 16, 14.5, colour)
    if kind == "info":
        img.rect(14, 8, 18, 12, WHITE)
        img.rect(14, 14, 18, 25, WHITE)
    elif kind == "question":
        img.rect(11, 7, 21, 10, WHITE)
        img.rect(18, 7, 21, 16, WHITE)
        img.rect(14, 14, 21, 17, WHITE)
        img.rect(14, 14, 17, 20, WHITE)
        img.rect(14, 22, 17, 25, WHITE)
    elif kind == "warning":
        img.rect(15, 11, 18, 22, WHITE)
        img.rect(15, 24, 18, 27, WHITE)
    else:
        img.line(10, 10, 21, 21, WHITE, 3)
        img.line(21, 10, 10, 21, WHITE, 3)
    return img


# ---- zoom slider -------------------------------------------------------------------

SLIDER_W, SLIDER_H = 147, 18
THUMB_W = 11


def slider_channel():
    """A groove across the middle with rounded ends; the rest transparent."""
    img = Image(SLIDER_W, SLIDER_H)
    img.round_rect(0, SLIDER_H // 2 - 3, SLIDER_W, SLIDER_H // 2 + 3, 3, EDGE)
    img.round_rect(1, SLIDER_H // 2 - 2, SLIDER_W - 1, SLIDER_H // 2 + 2, 2, WHITE)
    return img


def slider_thumb(dragged):
    img = Image(THUMB_W, SLIDER_H)
    outline, fill = (ACCENT_DARK, ACCENT_LIGHT) if dragged else (ACCENT_DARK, ACCENT)
    img.round_rect(0, 1, THUMB_W, SLIDER_H - 1, 3, outline)
    img.round_rect(1, 2, THUMB_W - 1, SLIDER_H - 2, 2, fill)
    for y in (SLIDER_H // 2 - 2, SLIDER_H // 2, SLIDER_H // 2 + 2):
        img.rect(3, y, THUMB_W - 3, y + 1, WHITE)
    return img


def zoom_sign(plus):
    """The minus and plus pictures beside the slider, as high as it."""
    img = Image(10, SLIDER_H)
    img.rect(1, SLIDER_H // 2 - 1, 9, SLIDER_H // 2 + 1, TEXT)
    if plus:
        img.rect(4, SLIDER_H // 2 - 4, 6, SLIDER_H // 2 + 4, TEXT)
    return img


# ---- the Internet connect button ----------------------------------------------
# One round face per connection status; its state bitmaps hold normal, hover
# and pressed side by side, and its animations (gifgen.py) draw their frames
# on the same face.

CONNECT_SIZE = 80
CONNECT_COLOURS = {
    "idle": ACCENT,
    "busy": (232, 160, 0),
    "connected": (0, 150, 110),
    "unavailable": (0xA0, 0xA0, 0xA0),
}


def shade(c, amount):
    """Lighter for a positive amount, darker for a negative one (0..1)."""
    if amount >= 0:
        return tuple(round(v + (255 - v) * amount) for v in c)
    return tuple(round(v * (1 + amount)) for v in c)


def connect_face(kind, state="normal"):
    n = CONNECT_SIZE
    img = Image(n, n, PAGE)
    colour = CONNECT_COLOURS[kind]
    ring = {"normal": colour, "hover": shade(colour, 0.25), "pressed": shade(colour, -0.3)}[state]
    c = n / 2
    img.disc(c, c, c - 2, EDGE)
    img.disc(c, c, c - 3, ring)
    img.disc(c, c, c - 10, WHITE if state != "pressed" else (0xE4, 0xE4, 0xE4))
    # A power sign: a bar and an open ring round it.
    dy = 1 if state == "pressed" else 0
    for y in range(n):
        for x in range(n):
            r2 = (x + 0.5 - c) ** 2 + (y + 0.5 - c - dy) ** 2
            if 13 ** 2 <= r2 <= 17 ** 2 and not (abs(x + 0.5 - c) < 7 and y < c):
                img.set(x, y, ring)
    img.rect(round(c) - 2, round(c) - 19 + dy, round(c) + 2, round(c) + 1 + dy, ring)
    return img


def connect_states(kind):
    return lambda: strip([connect_face(kind, s) for s in ("normal", "hover", "pressed")])

# ---- frame of the main window ----------------------------------------------------

MAIN_W = 257            # the main window's width
BOTTOM_BAR_H = 14       # the bottom bar: a 6-pixel edge, below it the button area
BUTTON_AREA = (88, 169)  # x span of the button area in the bottom bar
FRAME_SIDE_W = 6        # side borders: as wide as the client inset of the frame
SIGNAL = (60, 200, 60)
DIM = (0x9C, 0xC4, 0xE4)
LIT = (255, 204, 0)


def maximise_strip():
    return strip([caption_button("max", s) for s in BUTTON_STATES])


def frame_border(right):
    img = Image(FRAME_SIDE_W, 10, PAGE)
    x = FRAME_SIDE_W - 1 if right else 0
    img.rect(x, 0, x + 1, 10, ACCENT_DARK)
    return img


def frame_bottom_border():
    img = Image(10, FRAME_SIDE_W, PAGE)
    img.rect(0, FRAME_SIDE_W - 1, 10, FRAME_SIDE_W, ACCENT_DARK)
    return img


def bottom_bar(with_area):
    img = Image(MAIN_W, BOTTOM_BAR_H)
    edge = 6
    img.rect(0, 0, MAIN_W, edge, PAGE)
    img.rect(0, 0, 1, edge, ACCENT_DARK)
    img.rect(MAIN_W - 1, 0, MAIN_W, edge, ACCENT_DARK)
    img.rect(0, edge - 1, MAIN_W, edge, ACCENT_DARK)
    # Rounded bottom corners.
    for y in range(edge):
        for x in range(edge):
            if (x + 0.5) ** 2 + (y + 0.5) ** 2 > (edge - 0.5) ** 2:
                img.set(edge - 1 - x, edge - 1 - y, MAGENTA)
                img.set(MAIN_W - edge + x, edge - 1 - y, MAGENTA)
    if with_area:
        x0, x1 = BUTTON_AREA
        tab = Image(x1 - x0, BOTTOM_BAR_H)
        tab.round_rect(0, 0, x1 - x0, BOTTOM_BAR_H, 5, ACCENT_DARK)
        tab.round_rect(1, 0, x1 - x0 - 1, BOTTOM_BAR_H - 1, 4, PAGE)
        img.blit(tab, x0, 0)
    return img


def signal(level):
    """Five rising bars; level 0 has none lit and a cross, 6 and 7 are greyed."""
    img = Image(22, 16)
    for k in range(5):
        h = 3 + 3 * k
        x = 1 + 4 * k
        lit = 0 < level <= 5 and k < level
        colour = SIGNAL if lit else (WHITE if level in (6, 7) else DIM)
        img.rect(x, 16 - h, x + 3, 16, colour)
    if level == 0:
        img.line(14, 1, 20, 7, (208, 40, 40), 2)
        img.line(20, 1, 14, 7, (208, 40, 40), 2)
    return img


def envelope(lit):
    img = Image(16, 12)
    body = LIT if lit else DIM
    img.rect(0, 0, 16, 12, body)
    img.line(0, 0, 8, 6, ACCENT_DARK)
    img.line(15, 0, 8, 6, ACCENT_DARK)
    img.rect(0, 11, 16, 12, ACCENT_DARK)
    return img


NET_COLOURS = {"gsm": (120, 120, 120), "edge": (0, 150, 110), "3g": (232, 160, 0),
               "3g_plus": (208, 40, 40), "none": (0x60, 0x60, 0x60)}


def net_frame(kind, frame):
    """A badge in the type's colour with an activity bar; frame 3 is the still image."""
    img = Image(24, 16)
    img.round_rect(0, 0, 24, 16, 3, NET_COLOURS[kind])
    fill = WHITE if kind != "none" else DIM
    for k in range(frame + 1):
        img.rect(3 + 5 * k, 10, 7 + 5 * k, 13, fill)
    if kind == "none":
        img.line(7, 3, 16, 8, (208, 40, 40), 2)
    else:
        img.rect(3, 3, 21, 6, fill)
    return img


def roaming(state):
    img = Image(16, 12)
    colour = {"start": DIM, "on": LIT, "off": DIM}[state]
    for y in range(12):
        half = y * 7 / 11
        img.rect(round(8 - half), y, round(8 + half), y + 1, colour)
    if state == "on":
        img.rect(7, 4, 9, 9, ACCENT_DARK)
    return img


FRAME_BITMAPS = {
    11000: ("frame_caption_middle", lambda: caption_band(20)),
    11001: ("frame_close", close_strip),
    11002: ("frame_maximise", maximise_strip),
    11003: ("frame_caption_left", caption_left),
    11004: ("frame_minimise", minimise_strip),
    11005: ("frame_caption_right", caption_right),
    11006: ("frame_bottom_border", frame_bottom_border),
    11007: ("frame_left_border", lambda: frame_border(False)),
    11008: ("frame_right_border", lambda: frame_border(True)),
    11074: ("frame_bottom_bar", lambda: bottom_bar(True)),
    11075: ("frame_bottom_bar_plain", lambda: bottom_bar(False)),
    11025: ("new_message_lit", lambda: envelope(True)),
    11026: ("new_message", lambda: envelope(False)),
    11027: ("signal_none", lambda: signal(0)),
    11283: ("roaming_start", lambda: roaming("start")),
    5641: ("roaming_on", lambda: roaming("on")),
    5642: ("roaming_off", lambda: roaming("off")),
}
for _level in range(1, 8):
    FRAME_BITMAPS[11017 + _level] = (f"signal_{_level}", lambda level=_level: signal(level))
for _base, _kind in ((11156, "gsm"), (11152, "edge"), (11140, "3g"), (11144, "3g_plus"), (11148, "none")):
    for _f in range(4):
        FRAME_BITMAPS[_base + _f] = (f"net_{_kind}_{_f}", lambda kind=_kind, f=_f: net_frame(kind, f))


# ---- the main window's view ------------------------------------------------------
# The client area of the 257 x 327 main frame is 245 x 280: the clock and the
# traffic display side by side at the top, the network label below them, the
# Internet button in the middle and four buttons along the bottom.

VIEW_W, VIEW_H = 245, 280
PANEL = (0x1E, 0x3C, 0x5A)       # the dark band behind the clock and the counters
PANEL_LIGHT = (0x2E, 0x5A, 0x86)
TILE_W, TILE_H = 118, 20
VIEW_BUTTON_W, VIEW_BUTTON_H = 61, 48


def view_background():
    img = Image(VIEW_W, VIEW_H, PAGE)
    img.vgradient(0, 0, VIEW_W, 44, PANEL_LIGHT, PANEL)
    img.vgradient(0, 44, VIEW_W, VIEW_H - VIEW_BUTTON_H, WHITE, PAGE)
    img.rect(0, 44, VIEW_W, 45, ACCENT_DARK)
    img.rect(0, VIEW_H - VIEW_BUTTON_H - 1, VIEW_W, VIEW_H - VIEW_BUTTON_H, EDGE)
    return img


def tile(top, bottom, edge=None, w=TILE_W, h=TILE_H):
    img = Image(w, h)
    img.round_rect(0, 0, w, h, 3, edge or top)
    inner = Image(w - 2, h - 2)
    inner.vgradient(0, 0, w - 2, h - 2, top, bottom)
    img.blit(inner, 1, 1)
    return img


def arrow(img, x, y, up, colour):
    for k in range(5):
        yy = y + (k if up else 4 - k)
        img.rect(x + 4 - k, yy, x + 5 + k, yy + 1, colour)
    img.rect(x + 3, y + (5 if up else -4), x + 6, y + (9 if up else 0), colour)


def traffic_tile(up):
    img = tile(PANEL_LIGHT, PANEL)
    arrow(img, 5, 6, up, (120, 220, 120) if up else LIT)
    return img


def label_background():
    return tile((0x33, 0x33, 0x33), (0x22, 0x22, 0x22), w=225, h=18)


def view_button_face(glyph, state):
    w, h = VIEW_BUTTON_W, VIEW_BUTTON_H
    top, bottom = {"normal": (WHITE, (0xE0, 0xE0, 0xE0)), "hover": (WHITE, (0xD0, 0xE6, 0xF8)),
                   "pressed": ((0xC8, 0xDC, 0xF0), (0xF0, 0xF6, 0xFC))}[state]
    img = Image(w, h)
    img.vgradient(0, 0, w, h, top, bottom)
    img.rect(0, 0, w, 1, EDGE)
    img.rect(w - 1, 0, w, h, EDGE)
    colour = ACCENT if state != "pressed" else ACCENT_DARK
    cx, cy = w // 2, h // 2 - 2 + (1 if state == "pressed" else 0)
    if glyph == "book":
        img.rect(cx - 11, cy - 12, cx + 11, cy + 12, colour)
        img.rect(cx - 8, cy - 10, cx + 9, cy + 10, WHITE)
        img.rect(cx - 11, cy - 12, cx - 7, cy + 12, colour)
        for k in range(3):
            img.rect(cx - 4, cy - 6 + 5 * k, cx + 6, cy - 4 + 5 * k, colour)
    elif glyph == "envelope":
        img.rect(cx - 14, cy - 9, cx + 14, cy + 10, colour)
        img.rect(cx - 12, cy - 7, cx + 12, cy + 8, WHITE)
        img.line(cx - 12, cy - 7, cx, cy + 2, colour, 2)
        img.line(cx + 11, cy - 7, cx - 1, cy + 2, colour, 2)
    elif glyph == "chat":
        img.round_rect(cx - 14, cy - 11, cx + 6, cy + 3, 4, colour)
        img.round_rect(cx - 4, cy - 3, cx + 15, cy + 10, 4, (0, 150, 110))
        img.rect(cx - 10, cy + 3, cx - 7, cy + 7, colour)
    elif glyph == "gear":
        img.disc(cx, cy, 11, colour)
        for dx, dy in ((0, -13), (0, 13), (-13, 0), (13, 0), (-9, -9), (9, 9), (-9, 9), (9, -9)):
            img.disc(cx + dx, cy + dy, 3, colour)
        img.disc(cx, cy, 5, WHITE)
    return img


def view_button(glyph):
    return lambda: strip([view_button_face(glyph, s) for s in ("normal", "hover", "pressed")])


VIEW_BITMAPS = {
    0x2B3D: ("view_background", view_background),
    11028: ("clock_time", lambda: tile(PANEL, (0x10, 0x24, 0x38), w=TILE_W, h=22)),
    11073: ("clock_caption", lambda: tile(ACCENT, ACCENT_DARK, w=TILE_W, h=18)),
    11071: ("traffic_sent", lambda: traffic_tile(True)),
    11072: ("traffic_received", lambda: traffic_tile(False)),
    11067: ("network_label", label_background),
    11035: ("button_phonebook", view_button("book")),
    11036: ("button_chat", view_button("chat")),
    11037: ("button_settings", view_button("gear")),
    11038: ("button_sms", view_button("envelope")),
}


# ---- icons: the program's and the tray's ------------------------------------------

def tray_glyph(size, body, waves):
    """A modem stick with up to three radio waves; waves lit in the wave colour."""
    img = Image(size, size)
    k = size / 16
    img.round_rect(round(2 * k), round(7 * k), round(9 * k), round(15 * k), max(1, round(k)), body)
    img.rect(round(4 * k), round(9 * k), round(7 * k), round(10 * k), WHITE)
    for i in range(3):
        r = (3 + 2.5 * i) * k
        colour = waves[i] if i < len(waves) else None
        if not colour:
            continue
        for y in range(size):
            for x in range(size):
                d = ((x + 0.5 - 6 * k) ** 2 + (y + 0.5 - 6 * k) ** 2) ** 0.5
                if r - k <= d <= r and x + 0.5 > 6 * k and y + 0.5 < 6 * k:
                    img.set(x, y, colour)
    return img


def tray_icon(body, waves):
    return lambda: ico([tray_glyph(16, body, waves), tray_glyph(32, body, waves)])


def envelope_glyph(size):
    """A closed envelope: the new-message notice's picture."""
    img = Image(size, size)
    k = size / 16
    x0, y0, x1, y1 = round(1 * k), round(4 * k), round(15 * k), round(13 * k)
    img.rect(x0, y0, x1, y1, ACCENT_DARK)
    img.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, WHITE)
    img.line(x0 + 1, y0 + 1, size // 2, round(9 * k), ACCENT_DARK, max(1, round(k)))
    img.line(x1 - 2, y0 + 1, size // 2, round(9 * k), ACCENT_DARK, max(1, round(k)))
    return img


def popup_close_strip():
    """The notice's close button, 13 pixels square, in its three states."""
    images = []
    for fill in (EDGE, ACCENT_LIGHT, ACCENT_DARK):
        img = Image(13, 13)
        img.rect(0, 0, 13, 13, fill)
        img.line(3, 3, 9, 9, WHITE)
        img.line(9, 3, 3, 9, WHITE)
        images.append(img)
    return strip(images)


GREEN = (0, 150, 110)
ICONS = {
    0x2BAE: ("new_message", lambda: ico([envelope_glyph(16), envelope_glyph(32)])),
    128: ("dashpoint", tray_icon(ACCENT, [ACCENT, ACCENT, ACCENT])),
    11255: ("tray", tray_icon(ACCENT, [ACCENT, ACCENT, ACCENT])),
    11251: ("tray_no_device", tray_icon((0xA0, 0xA0, 0xA0), [])),
    11246: ("tray_connected", tray_icon(GREEN, [GREEN, GREEN, GREEN])),
    11252: ("tray_search_1", tray_icon(ACCENT, [LIT])),
    11253: ("tray_search_2", tray_icon(ACCENT, [LIT, LIT])),
    11254: ("tray_search_3", tray_icon(ACCENT, [LIT, LIT, LIT])),
    11247: ("tray_data_1", tray_icon(GREEN, [LIT, GREEN, GREEN])),
    11248: ("tray_data_2", tray_icon(GREEN, [GREEN, LIT, GREEN])),
    11249: ("tray_data_3", tray_icon(GREEN, [GREEN, GREEN, LIT])),
}


# id -> (file name, drawing function)
BITMAPS = {
    11012: ("connect_idle", connect_states("idle")),
    11040: ("bottom_border", bottom_border),
    11041: ("caption_middle", caption_middle),
    11042: ("close_button", close_strip),
    11043: ("caption_left", caption_left),
    11044: ("caption_logo", caption_logo),
    11045: ("caption_right", caption_right),
    11046: ("left_border", left_border),
    11047: ("right_border", right_border),
    11048: ("button_small", button_strip(60, 23)),
    11049: ("button", button_strip(75, 23)),
    11051: ("icon_question", lambda: box_icon("question")),
    11052: ("icon_info", lambda: box_icon("info")),
    11053: ("icon_warning", lambda: box_icon("warning")),
    11054: ("icon_error", lambda: box_icon("error")),
    11061: ("minimise_button", minimise_strip),
    11077: ("corner_bottom_right", lambda: corner(True)),
    11078: ("corner_bottom_left", lambda: corner(False)),
    11095: ("header_middle", lambda: header_band(8)),
    11096: ("header_left", lambda: header_band(6, left=True)),
    11097: ("header_right", lambda: header_band(6, right=True)),
    11098: ("bottom_logo", bottom_logo),
    11161: ("list_header_tile", lambda: header_band(4)),
    11170: ("connect_connected", connect_states("connected")),
    11181: ("popup_close", popup_close_strip),
    11218: ("slider_thumb_dragged", lambda: slider_thumb(True)),
    11223: ("slider_channel", slider_channel),
    11224: ("zoom_plus", lambda: zoom_sign(True)),
    11225: ("zoom_minus", lambda: zoom_sign(False)),
    11226: ("slider_thumb", lambda: slider_thumb(False)),
    11294: ("connect_unavailable", connect_states("unavailable")),
}
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skin_lists  # noqa: E402
import skin_contacts  # noqa: E402
import skin_dialogs  # noqa: E402
import skin_pin  # noqa: E402
import skin_phonebook  # noqa: E402
import skin_settings  # noqa: E402
import skin_compose  # noqa: E402
import skin_sms  # noqa: E402
import skin_chat  # noqa: E402
import skin_olsettings  # noqa: E402

LIST_BITMAPS = skin_lists.bitmaps(Image, strip, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT)
CONTACT_BITMAPS = skin_contacts.bitmaps(Image, strip, push_button, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK,
                                         ACCENT_LIGHT)
DIALOG_BITMAPS = skin_dialogs.bitmaps(Image, strip, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT)
PIN_BITMAPS = skin_pin.bitmaps(button_strip)
COMPOSE_BITMAPS = skin_compose.bitmaps(Image, strip, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT)
PHONEBOOK_BITMAPS = skin_phonebook.bitmaps(Image, strip, push_button, logo, MAGENTA, WHITE, EDGE, TEXT, ACCENT,
                                           ACCENT_DARK, ACCENT_LIGHT)
SETTINGS_BITMAPS = skin_settings.bitmaps(Image, strip, button_strip, logo, MAGENTA, WHITE, EDGE, TEXT, ACCENT,
                                         ACCENT_DARK, ACCENT_LIGHT)
SMS_BITMAPS = skin_sms.bitmaps(Image, strip, push_button, logo, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK,
                               ACCENT_LIGHT)
CHAT_BITMAPS = skin_chat.bitmaps(Image, strip, logo, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT)
OL_SETTINGS_BITMAPS = skin_olsettings.bitmaps(Image, WHITE, ACCENT, ACCENT_DARK)
for extra in (FRAME_BITMAPS, LIST_BITMAPS, VIEW_BITMAPS, CONTACT_BITMAPS, DIALOG_BITMAPS, PIN_BITMAPS,
              PHONEBOOK_BITMAPS, SETTINGS_BITMAPS, COMPOSE_BITMAPS, SMS_BITMAPS, CHAT_BITMAPS, OL_SETTINGS_BITMAPS):
    assert not BITMAPS.keys() & extra.keys(), "a bitmap id is drawn twice"
    BITMAPS.update(extra)


def write_if_changed(path, data):
    old = open(path, "rb").read() if os.path.exists(path) else None
    if old != data:
        with open(path, "wb") as f:
            f.write(data)


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    lines = ["// Drawn by skingen.py at build time; do not edit.\n"]
    for rid in sorted(BITMAPS):
        name, draw = BITMAPS[rid]
        data = draw().bmp()
        path = os.path.join(out, f"{rid}_{name}.bmp")
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
        lines.append(f'{rid} BITMAP "{rid}_{name}.bmp"\n')
    for rid in sorted(ICONS):
        name, draw = ICONS[rid]
        path = os.path.join(out, f"{rid}_{name}.ico")
        write_if_changed(path, draw())
        lines.append(f'{rid} ICON "{rid}_{name}.ico"\n')
    # The desktop's icon of the program (freedesktop icon theme, 48 pixels).
    write_if_changed(os.path.join(out, "tavrino-dashpoint.png"), tray_glyph(48, ACCENT, [ACCENT] * 3).png())
    text = "".join(lines)
    # Written every time: it is the build's record that the bitmaps are current.
    with open(os.path.join(out, "skin.rc"), "w") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
