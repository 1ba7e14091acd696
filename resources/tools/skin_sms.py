"""The skin bitmaps of the SMS window: the tool bar band with its new-message
and spam buttons, the add and delete user-folder buttons, the card and list
view toggles and the caption logo. Drawn with skingen's Image; skingen.py
merges them into Resource.dll."""

import skin_panes


def bitmaps(Image, strip, push_button, logo, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT):
    BAND_H = 70
    BAND_TOP = (0x3A, 0x5F, 0xA8)
    BAND_BOTTOM = (0x1F, 0x3A, 0x78)

    band = skin_panes.band_maker(Image, BAND_H, BAND_TOP, BAND_BOTTOM, ACCENT_DARK)

    def envelope(img, c):
        skin_panes.envelope(img, c, BAND_BOTTOM)
        img.line(26, 4, 36, 14, (0xFB, 0xDE, 0xD9), 3)

    def shield(img, c):
        img.round_rect(10, 5, 30, 30, 6, c)
        img.round_rect(12, 7, 28, 28, 5, BAND_BOTTOM)
        img.line(14, 10, 26, 25, (0xF0, 0x60, 0x60), 3)
        img.line(26, 10, 14, 25, (0xF0, 0x60, 0x60), 3)

    def tool_button(draw):
        def state(s):
            img = Image(40, 38)
            if s != "normal":
                edge = ACCENT_LIGHT if s == "hover" else WHITE
                img.round_rect(0, 0, 40, 38, 5, edge)
                img.round_rect(1, 1, 39, 37, 4, BAND_TOP if s == "hover" else BAND_BOTTOM)
            draw(img, WHITE)
            return img
        return lambda: strip([state(s) for s in ("normal", "hover", "pressed")])

    pane_button = skin_panes.pane_button_maker(strip, push_button, TEXT)

    # The view toggles: a tab face, off, hover, on.
    def toggle():
        w, h = 70, 20
        faces = []
        for s in ("off", "hover", "on"):
            img = Image(w, h, MAGENTA)
            fill = WHITE if s == "on" else ((0xE8, 0xEC, 0xF4) if s == "hover" else (0xDC, 0xE1, 0xEA))
            img.round_rect(0, 0, w, h + 4, 4, EDGE)
            img.round_rect(1, 1, w - 1, h + 4, 3, fill)
            faces.append(img)
        return strip(faces)

    return {
        11087: ("sms_toolbar_middle", lambda: band(8)),
        11088: ("sms_toolbar_left", lambda: band(6, left=True)),
        11089: ("sms_toolbar_right", lambda: band(6, right=True)),
        11091: ("sms_tool_new", tool_button(envelope)),
        11090: ("sms_tool_spam", tool_button(shield)),
        11132: ("sms_folder_add", pane_button(skin_panes.folder_plus)),
        11131: ("sms_folder_delete", pane_button(skin_panes.folder_minus)),
        11160: ("sms_view_toggle", toggle),
        11114: ("sms_caption_logo", lambda: logo(60, 20, WHITE)),
    }
