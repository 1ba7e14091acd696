"""The skin bitmaps of the phone-book window: the tool bar band and its six
buttons, the add and delete buttons of the list and group panes, the photo
buttons, the photo placeholder, the name field frame and the caption logo.
Drawn with skingen's Image; skingen.py merges them into Resource.dll."""

import skin_panes


def bitmaps(Image, strip, push_button, logo, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT):
    BAND_H = 60
    BAND_TOP = (0x2E, 0x6E, 0xA8)
    BAND_BOTTOM = (0x17, 0x47, 0x78)
    GLYPH = WHITE

    band = skin_panes.band_maker(Image, BAND_H, BAND_TOP, BAND_BOTTOM, ACCENT_DARK)

    # Glyphs of the tool bar buttons, drawn into a 40 by 36 face.
    def person(img, c, x0=0):
        img.disc(x0 + 20, 12, 6, c)
        img.round_rect(x0 + 9, 20, x0 + 31, 32, 5, c)

    def plus(img, c):
        img.rect(28, 4, 32, 16, c)
        img.rect(24, 8, 36, 12, c)

    def envelope(img, c):
        skin_panes.envelope(img, c, BAND_BOTTOM)

    def bubbles(img, c):
        img.round_rect(4, 6, 26, 22, 5, c)
        img.round_rect(14, 16, 36, 32, 5, (0xFB, 0xDE, 0xD9))

    def sheet(img, c, arrow_out):
        img.rect(8, 4, 26, 34, c)
        img.rect(10, 6, 24, 32, BAND_BOTTOM)
        for y in (10, 15, 20, 25):
            img.rect(12, y, 22, y + 2, c)
        y = 19
        if arrow_out:
            img.rect(24, y - 1, 36, y + 2, c)
            img.line(31, y - 6, 36, y, c, 2)
            img.line(31, y + 6, 36, y, c, 2)
        else:
            img.rect(28, y - 1, 38, y + 2, c)
            img.line(28, y, 33, y - 6, c, 2)
            img.line(28, y, 33, y + 6, c, 2)

    def sync(img, c):
        img.disc(20, 19, 13, c)
        img.disc(20, 19, 10, BAND_BOTTOM)
        img.rect(4, 17, 36, 21, BAND_BOTTOM)
        img.line(5, 15, 10, 21, c, 2)
        img.line(35, 23, 30, 17, c, 2)

    def tool_button(draw):
        def state(s):
            # The band behind the button (it stands 4 pixels below the
            # band's top), so the face needs no transparency.
            img = Image(40, 36)
            img.vgradient(0, -4, 40, BAND_H - 4, BAND_TOP, BAND_BOTTOM)
            if s != "normal":
                edge = ACCENT_LIGHT if s == "hover" else WHITE
                img.round_rect(0, 0, 40, 36, 5, edge)
                img.round_rect(1, 1, 39, 35, 4, BAND_TOP if s == "hover" else BAND_BOTTOM)
            draw(img, GLYPH)
            return img
        return lambda: strip([state(s) for s in ("normal", "hover", "pressed")])

    def add_contact(img, c):
        person(img, c, -4)
        plus(img, c)

    # Small glyph buttons of the panes: normal, hover, pressed, disabled.
    pane_button = skin_panes.pane_button_maker(strip, push_button, TEXT)

    def glyph_plus(img, c, w, h):
        img.rect(w // 2 - 1, 5, w // 2 + 2, h - 5, c)
        img.rect(7, h // 2 - 1, w - 7, h // 2 + 2, c)

    def glyph_minus(img, c, w, h):
        img.rect(7, h // 2 - 1, w - 7, h // 2 + 2, c)

    def glyph_camera(img, c, w, h):
        img.rect(5, 8, w - 5, h - 5, c)
        img.disc(w / 2, h / 2 + 1.5, 4, WHITE)
        img.rect(10, 5, 16, 8, c)

    def glyph_cross(img, c, w, h):
        img.line(8, 5, w - 9, h - 6, c, 2)
        img.line(w - 9, 5, 8, h - 6, c, 2)

    def placeholder():
        img = Image(170, 118, WHITE)
        grey = (0xD1, 0xD1, 0xD1)
        img.rect(0, 0, 170, 1, grey)
        img.rect(0, 117, 170, 118, grey)
        img.rect(0, 0, 2, 118, grey)
        img.rect(169, 0, 170, 118, grey)
        shade = (0xDD, 0xE3, 0xEA)
        img.disc(85, 44, 20, shade)
        img.round_rect(50, 70, 120, 110, 14, shade)
        return img

    def name_frame():
        img = Image(168, 25, WHITE)
        img.rect(0, 0, 168, 1, EDGE)
        img.rect(0, 24, 168, 25, EDGE)
        img.rect(0, 0, 1, 25, EDGE)
        img.rect(167, 0, 168, 25, EDGE)
        return img

    return {
        11080: ("pb_toolbar_middle", lambda: band(8)),
        11081: ("pb_toolbar_left", lambda: band(6, left=True)),
        11082: ("pb_toolbar_right", lambda: band(6, right=True)),
        11085: ("pb_tool_add", tool_button(add_contact)),
        11084: ("pb_tool_message", tool_button(envelope)),
        11086: ("pb_tool_messenger", tool_button(bubbles)),
        11134: ("pb_tool_export", tool_button(lambda img, c: sheet(img, c, True))),
        11133: ("pb_tool_import", tool_button(lambda img, c: sheet(img, c, False))),
        11286: ("pb_tool_outlook", tool_button(sync)),
        11123: ("pb_caption_logo", lambda: logo(60, 20, WHITE)),
        11196: ("pb_list_add", pane_button(glyph_plus)),
        11195: ("pb_list_delete", pane_button(glyph_minus)),
        11198: ("pb_group_add", pane_button(skin_panes.folder_plus)),
        11197: ("pb_group_delete", pane_button(skin_panes.folder_minus)),
        11200: ("pb_photo_add", pane_button(glyph_camera)),
        11199: ("pb_photo_remove", pane_button(glyph_cross)),
        11202: ("pb_photo_placeholder", placeholder),
        11274: ("pb_name_frame", name_frame),
    }
