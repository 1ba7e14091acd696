"""The skin bitmaps of the contact dialogs: the picker's row icons and search
button, the edit pane's field icons and field frame, the photo editor's tool
buttons and the progress bars of the import box. Drawn with skingen's Image;
skingen.py merges them into Resource.dll."""


def bitmaps(Image, strip, push_button, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT):
    PC = (0x4A, 0x7F, 0xB5)
    SIM = (0x3C, 0x9A, 0x5F)

    def row_icons(mask):
        # Two 18 by 22 images: a PC contact, a SIM contact. The mask is white
        # where the picture is transparent.
        img = Image(36, 22, WHITE if mask else MAGENTA)
        for i, c in enumerate((PC, SIM)):
            x0 = i * 18
            ink = (0, 0, 0) if mask else c
            img.disc(x0 + 9, 8, 3.5, ink)
            img.round_rect(x0 + 3, 12, x0 + 15, 18, 3, ink)
        return img

    def glyph_button(w, h, draw):
        # Normal, hover, pressed, disabled, the glyph over each.
        def state(s):
            img = push_button(w, h, s)
            draw(img, TEXT if s != "disabled" else (0xB0, 0xB0, 0xB0))
            return img
        return lambda: strip([state(s) for s in ("normal", "hover", "pressed", "disabled")])

    def magnifier(img, c):
        img.disc(10, 9, 5, c)
        img.disc(10, 9, 3, WHITE)
        img.line(13, 12, 18, 17, c, 2)

    def arrow_turn(left):
        def draw(img, c):
            img.disc(16, 16, 8, c)
            img.disc(16, 16, 6, WHITE)
            if left:
                img.rect(8, 16, 16, 25, WHITE)
                img.rect(6, 12, 12, 14, c)
            else:
                img.rect(16, 16, 25, 25, WHITE)
                img.rect(20, 12, 26, 14, c)
        return draw

    def fit(img, c):
        img.rect(7, 7, 25, 25, c)
        img.rect(9, 9, 23, 23, WHITE)
        img.rect(12, 15, 20, 17, c)
        img.rect(15, 12, 17, 20, c)

    def restore(img, c):
        img.rect(8, 8, 24, 24, c)
        img.rect(10, 10, 22, 22, WHITE)
        img.rect(12, 19, 20, 21, c)

    def field_frame():
        img = Image(120, 23, WHITE)
        img.rect(0, 0, 120, 1, EDGE)
        img.rect(0, 22, 120, 23, EDGE)
        img.rect(0, 0, 1, 23, EDGE)
        img.rect(119, 0, 120, 23, EDGE)
        return img

    def field_icon(c, mark):
        def draw():
            img = Image(16, 16)
            img.round_rect(1, 1, 15, 15, 3, c)
            img.rect(5, mark, 11, mark + 2, WHITE)
            return img
        return draw

    def progress(colour, dark):
        # Nine 10 by 16 parts: track, track, bar start, bar, bar, bar end,
        # track, track, track.
        img = Image(90, 16, (0xD6, 0xD6, 0xD6))
        for x in range(20, 60):
            img.rect(x, 0, x + 1, 16, colour if 25 <= x < 55 else dark)
        img.rect(20, 0, 60, 1, dark)
        img.rect(20, 15, 60, 16, dark)
        return img

    icon_colours = {
        11212: ("field_storage", (0x70, 0x70, 0x70), 4),
        11234: ("field_name", PC, 5),
        11204: ("field_mobile", (0, 150, 110), 6),
        11211: ("field_work", ACCENT, 7),
        11208: ("field_home", (232, 160, 0), 8),
        11205: ("field_other", (150, 100, 190), 9),
        11206: ("field_fax", (120, 120, 120), 10),
        11207: ("field_group", (0x50, 0xA0, 0xA0), 6),
        11209: ("field_email", (0xC8, 0x50, 0x50), 7),
        11203: ("field_birthday", (0xE0, 0xA8, 0x30), 8),
        11210: ("field_memo", (0x30, 0x70, 0xA0), 9),
    }
    out = {
        11193: ("picker_row_icons_mask", lambda: row_icons(True)),
        11194: ("picker_row_icons", lambda: row_icons(False)),
        11083: ("picker_search_button", glyph_button(24, 22, magnifier)),
        11214: ("edit_field_frame", field_frame),
        11219: ("photo_restore", glyph_button(32, 32, restore)),
        11220: ("photo_rotate_left", glyph_button(32, 32, arrow_turn(True))),
        11221: ("photo_fit", glyph_button(32, 32, fit)),
        11222: ("photo_rotate_right", glyph_button(32, 32, arrow_turn(False))),
        11230: ("progress_blue", lambda: progress(ACCENT_LIGHT, ACCENT)),
        11231: ("progress_green", lambda: progress((0x6C, 0xC0, 0x6C), (0x2E, 0x8B, 0x2E))),
        11232: ("progress_orange", lambda: progress((0xF0, 0xB0, 0x50), (0xC0, 0x78, 0x10))),
    }
    for rid, (name, c, mark) in icon_colours.items():
        out[rid] = (name, field_icon(c, mark))
    return out
