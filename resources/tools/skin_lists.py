"""The skin bitmaps of the lists: row pitch, cell bars, check boxes, row bars
and the number buttons of the contact picker. Drawn with skingen's Image;
skingen.py merges them into Resource.dll."""


def bitmaps(Image, strip, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT):
    def pitch(colour):
        # One pixel wide, as high as a row: the row height of the lists.
        return lambda: Image(1, 20, colour)

    def cell_bar():
        img = Image(8, 19, (0xF7, 0xF7, 0xF7))
        img.rect(0, 18, 8, 19, (0xD9, 0xD9, 0xD9))
        return img

    def cell_cap(right):
        img = Image(3, 19, (0xF7, 0xF7, 0xF7))
        x = 2 if right else 0
        img.rect(x, 0, x + 1, 19, (0xD9, 0xD9, 0xD9))
        return img

    def check_boxes(mask):
        # Unchecked, then checked, 15 by 18 each; the mask is white where the
        # picture is transparent.
        img = Image(30, 18, WHITE if mask else MAGENTA)
        for i in range(2):
            x0 = i * 15 + 1
            if mask:
                img.rect(x0, 3, x0 + 13, 16, (0, 0, 0))
                continue
            img.rect(x0, 3, x0 + 13, 16, EDGE)
            img.rect(x0 + 1, 4, x0 + 12, 15, WHITE)
            if i == 1:
                for k in range(4):
                    img.rect(x0 + 3 + k, 8 + k, x0 + 5 + k, 10 + k, ACCENT_DARK)
                for k in range(5):
                    img.rect(x0 + 6 + k, 10 - k, x0 + 8 + k, 12 - k, ACCENT_DARK)
        return img

    def row_bar(top, bottom):
        def draw():
            img = Image(16, 20)
            img.vgradient(0, 0, 16, 20, top, bottom)
            return img
        return draw

    def number_badge():
        img = Image(24, 19)
        img.round_rect(2, 2, 22, 17, 4, (0xD4, 0xE6, 0xF3))
        return img

    def number_field():
        # As wide as the number column of the compose dialog's receiver list.
        img = Image(176, 19)
        img.rect(1, 3, 2, 16, (0xC8, 0xC8, 0xC8))
        return img

    def number_button(kind):
        # Normal, hover and pressed, 150 by 22 each, with the kind's mark at
        # the left (the title starts at 22 pixels).
        marks = {"cell": (0, 150, 110), "office": ACCENT, "home": (232, 160, 0),
                 "other": (150, 100, 190), "fax": (120, 120, 120)}
        def state(s):
            back = {"normal": WHITE, "hover": ACCENT_LIGHT, "pressed": ACCENT}[s]
            img = Image(150, 22, back)
            img.rect(0, 21, 150, 22, EDGE)
            img.round_rect(5, 5, 17, 17, 3, marks[kind])
            return img
        return lambda: strip([state(s) for s in ("normal", "hover", "pressed")])

    def with_mask(draw, mask):
        # The mask is white where the picture is transparent (magenta).
        img = draw()
        if not mask:
            return img
        out = Image(img.w, img.h, WHITE)
        for y in range(img.h):
            for x in range(img.w):
                if img.px[y][x] != MAGENTA:
                    out.set(x, y, (0, 0, 0))
        return out

    def folder_strip():
        # Ten 18 by 20 folder images: PC root, SIM root, sent, inbox, drafts,
        # spam, user folder, group, search, all contacts.
        colours = [(0x4A, 0x7F, 0xB5), (0x3C, 0x9A, 0x5F), (0x8A, 0x6D, 0xC4), ACCENT, (0xB0, 0xB0, 0xB0),
                   (0xC8, 0x50, 0x50), (0xE0, 0xA8, 0x30), (0x50, 0xA0, 0xA0), (0x70, 0x70, 0x70), (0x30, 0x70, 0xA0)]
        img = Image(180, 20)
        for i, c in enumerate(colours):
            x0 = i * 18
            img.rect(x0 + 2, 5, x0 + 8, 7, c)
            img.rect(x0 + 2, 7, x0 + 16, 16, c)
            img.rect(x0 + 3, 8, x0 + 15, 9, WHITE)
        return img

    def folder_images(mask):
        return with_mask(folder_strip, mask)

    def tree_bar():
        img = Image(8, 20)
        img.vgradient(0, 0, 8, 20, ACCENT, ACCENT_DARK)
        return img

    def card(selected):
        # A message card: its text board area sits at (9, 24), 116 by 90.
        img = Image(135, 180, WHITE)
        edge = ACCENT if selected else EDGE
        img.round_rect(0, 0, 135, 180, 6, edge)
        img.round_rect(1, 1, 134, 179, 5, (0xE8, 0xF2, 0xFB) if selected else WHITE)
        img.rect(7, 22, 128, 116, (0xA3, 0xD4, 0xE2))
        return img

    def icon_strip():
        # Ten 18 by 22 icons, the kinds of the row images of the lists.
        img = Image(180, 22)
        for i in range(10):
            x0 = i * 18
            img.rect(x0 + 2, 4, x0 + 16, 18, EDGE)
            img.rect(x0 + 3, 5, x0 + 15, 17, WHITE)
            img.rect(x0 + 4, 8 + i % 5, x0 + 14, 10 + i % 5, ACCENT if i % 2 else ACCENT_DARK)
        return img

    def card_icons(mask):
        return with_mask(icon_strip, mask)

    return {
        11092: ("tree_folder_images", lambda: folder_images(False)),
        11093: ("tree_folder_images_mask", lambda: folder_images(True)),
        11094: ("tree_selection_bar", tree_bar),
        11163: ("card_icons_mask", lambda: card_icons(True)),
        11164: ("card_icons", lambda: card_icons(False)),
        11167: ("card_selected", lambda: card(True)),
        11168: ("card_normal", lambda: card(False)),
        11100: ("list_row_pitch", pitch(MAGENTA)),
        11101: ("detail_cell_bar", cell_bar),
        11102: ("detail_cell_left", lambda: cell_cap(False)),
        11103: ("detail_cell_right", lambda: cell_cap(True)),
        11104: ("list_check_boxes", lambda: check_boxes(False)),
        11105: ("list_check_boxes_mask", lambda: check_boxes(True)),
        11106: ("detail_row_pitch", pitch(WHITE)),
        11107: ("receiver_number_field", number_field),
        11108: ("receiver_running_number", number_badge),
        11165: ("list_checked_bar", row_bar((0x7F, 0xB8, 0xE0), (0x56, 0x9F, 0xD6))),
        11166: ("list_selected_bar", row_bar(ACCENT, ACCENT_DARK)),
        11276: ("number_other", number_button("other")),
        11277: ("number_fax", number_button("fax")),
        11278: ("number_home", number_button("home")),
        11279: ("number_cell", number_button("cell")),
        11280: ("number_office", number_button("office")),
    }
