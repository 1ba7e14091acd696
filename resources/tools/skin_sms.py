"""The skin bitmaps of the SMS window: the tool bar band with its new-message
and spam buttons, the add and delete user-folder buttons, the card and list
view toggles and the caption logo. Drawn with skingen's Image; skingen.py
merges them into Resource.dll."""


def bitmaps(Image, strip, push_button, logo, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT):
    BAND_H = 70
    BAND_TOP = (0x3A, 0x5F, 0xA8)
    BAND_BOTTOM = (0x1F, 0x3A, 0x78)

    def band(w, left=False, right=False):
        img = Image(w, BAND_H)
        img.vgradient(0, 0, w, BAND_H, BAND_TOP, BAND_BOTTOM)
        img.rect(0, BAND_H - 1, w, BAND_H, ACCENT_DARK)
        if left:
            img.rect(0, 0, 1, BAND_H, ACCENT_DARK)
        if right:
            img.rect(w - 1, 0, w, BAND_H, ACCENT_DARK)
        return img

    def envelope(img, c):
        img.rect(6, 10, 34, 30, c)
        img.rect(8, 12, 32, 28, BAND_BOTTOM)
        img.line(8, 12, 20, 22, c, 2)
        img.line(20, 22, 32, 12, c, 2)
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

    def pane_button(draw, w=26, h=22):
        def state(s):
            img = push_button(w, h, s)
            draw(img, TEXT if s != "disabled" else (0xB0, 0xB0, 0xB0), w, h)
            return img
        return lambda: strip([state(s) for s in ("normal", "hover", "pressed", "disabled")])

    def folder(img, c, w, h):
        img.rect(4, 7, 12, 9, c)
        img.rect(4, 9, 18, 17, c)

    def folder_plus(img, c, w, h):
        folder(img, c, w, h)
        img.rect(18, 4, 20, 12, c)
        img.rect(15, 7, 23, 9, c)

    def folder_minus(img, c, w, h):
        folder(img, c, w, h)
        img.rect(15, 7, 23, 9, c)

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
        11132: ("sms_folder_add", pane_button(folder_plus)),
        11131: ("sms_folder_delete", pane_button(folder_minus)),
        11160: ("sms_view_toggle", toggle),
        11114: ("sms_caption_logo", lambda: logo(60, 20, WHITE)),
    }
