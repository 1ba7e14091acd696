"""The skin bitmaps and the busy animation of the messaging, network and
device dialogs: the main menu pop-up, the
device picture of the information dialog and the progress box's spinner.
Drawn with skingen's Image; skingen.py and gifgen.py merge them."""

import math

POPUP_W, POPUP_ROW_H = 128, 23


def bitmaps(Image, strip, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT):
    def popup_background():
        # Two rows of 23 pixels on a white card with a grey edge.
        img = Image(POPUP_W, 2 * POPUP_ROW_H + 2, WHITE)
        img.rect(0, 0, POPUP_W, 1, EDGE)
        img.rect(0, 2 * POPUP_ROW_H + 1, POPUP_W, 2 * POPUP_ROW_H + 2, EDGE)
        img.rect(0, 0, 1, 2 * POPUP_ROW_H + 2, EDGE)
        img.rect(POPUP_W - 1, 0, POPUP_W, 2 * POPUP_ROW_H + 2, EDGE)
        img.rect(6, POPUP_ROW_H, POPUP_W - 6, POPUP_ROW_H + 1, (0xE0, 0xE0, 0xE0))
        return img

    def popup_item(glyph, state):
        # Normal, hover (accent bar, the caption turns white) and pressed.
        img = Image(POPUP_W, POPUP_ROW_H)
        if state == "hover":
            img.vgradient(1, 1, POPUP_W - 1, POPUP_ROW_H - 1, ACCENT_LIGHT, ACCENT)
        elif state == "pressed":
            img.vgradient(1, 1, POPUP_W - 1, POPUP_ROW_H - 1, ACCENT, ACCENT_DARK)
        mark = WHITE if state != "normal" else ACCENT
        if glyph == "gear":
            img.disc(13, 11.5, 5, mark)
            img.disc(13, 11.5, 2, MAGENTA if state == "normal" else (ACCENT if state == "hover" else ACCENT_DARK))
            for a in range(8):
                t = a * math.pi / 4
                img.disc(13 + 5.5 * math.cos(t), 11.5 + 5.5 * math.sin(t), 1.4, mark)
        else:
            img.disc(13, 11.5, 6, mark)
            inner = WHITE if state == "normal" else ACCENT
            img.rect(12, 8, 14, 10, inner)
            img.rect(12, 11, 14, 16, inner)
        return img

    def popup_strip(glyph):
        return lambda: strip([popup_item(glyph, s) for s in ("normal", "hover", "pressed")])

    def device_picture():
        # The USB modem: a rounded body with its plug and a status light.
        img = Image(110, 150)
        img.round_rect(28, 24, 82, 138, 10, EDGE)
        img.round_rect(30, 26, 80, 136, 9, (0xF4, 0xF6, 0xF8))
        img.vgradient(32, 90, 78, 132, (0xF4, 0xF6, 0xF8), (0xD8, 0xDE, 0xE4))
        img.rect(40, 4, 70, 26, (0xB8, 0xBC, 0xC0))
        img.rect(44, 8, 50, 14, (0x60, 0x64, 0x68))
        img.rect(60, 8, 66, 14, (0x60, 0x64, 0x68))
        img.disc(55, 50, 6, ACCENT)
        img.disc(55, 50, 3, ACCENT_LIGHT)
        for k in range(4):
            img.rect(40, 72 + k * 6, 70, 74 + k * 6, (0xC8, 0xCC, 0xD0))
        return img

    return {
        11064: ("popup_settings", popup_strip("gear")),
        11066: ("popup_background", popup_background),
        11124: ("popup_help", popup_strip("help")),
        11173: ("device_picture", device_picture),
    }


def animations(Image, WHITE, EDGE, ACCENT, ACCENT_LIGHT):
    """id -> (file name, frames) of the dialogs' animated pictures."""
    def spinner(steps=8, size=40):
        frames = []
        c = size / 2
        for i in range(steps):
            img = Image(size, size, (0xEA, 0xEA, 0xEA))
            for k in range(steps):
                t = 2 * math.pi * k / steps - math.pi / 2
                age = (i - k) % steps
                colour = ACCENT if age == 0 else (ACCENT_LIGHT if age <= 2 else EDGE)
                img.disc(c + 13 * math.cos(t), c + 13 * math.sin(t), 3.5 if age == 0 else 2.8, colour)
            frames.append(img)
        return frames

    return {11176: ("busy_spinner", spinner)}
