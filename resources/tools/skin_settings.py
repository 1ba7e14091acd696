"""The skin bitmaps of the settings window: the section selector's panel and
its toggle strip, the board's top band, header plate and section icons, the
pages' bullet, value plate and input frames, and the wide PIN button. Drawn
with skingen's Image; skingen.py merges them."""

SELECTOR_W, SELECTOR_H = 240, 372
TOGGLE_W, TOGGLE_H = 216, 34
BOARD_W, BAND_H = 508, 50


def bitmaps(Image, strip, button_strip, logo, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT):
    PANEL = (0xF2, 0xF4, 0xF6)
    BORDER = (181, 188, 194)

    def selector_background():
        img = Image(SELECTOR_W, SELECTOR_H, PANEL)
        img.vgradient(0, 0, SELECTOR_W, SELECTOR_H, (0xF7, 0xF9, 0xFB), (0xE4, 0xE9, 0xEE))
        img.rect(0, 0, SELECTOR_W, 1, BORDER)
        img.rect(0, SELECTOR_H - 1, SELECTOR_W, SELECTOR_H, BORDER)
        img.rect(0, 0, 1, SELECTOR_H, BORDER)
        img.rect(SELECTOR_W - 1, 0, SELECTOR_W, SELECTOR_H, BORDER)
        return img

    def toggle(state):
        # Normal: only a thin line under the entry; hover: a light plate;
        # pressed: a white plate with an accent bar on its left.
        img = Image(TOGGLE_W, TOGGLE_H)
        if state == "normal":
            img.rect(6, TOGGLE_H - 1, TOGGLE_W - 6, TOGGLE_H, (0xD6, 0xDC, 0xE2))
        elif state == "hover":
            img.round_rect(0, 0, TOGGLE_W, TOGGLE_H, 4, (0xC8, 0xDA, 0xEE))
            img.round_rect(1, 1, TOGGLE_W - 1, TOGGLE_H - 1, 3, (0xE8, 0xF1, 0xFA))
        else:
            img.round_rect(0, 0, TOGGLE_W, TOGGLE_H, 4, EDGE)
            img.round_rect(1, 1, TOGGLE_W - 1, TOGGLE_H - 1, 3, WHITE)
            img.rect(1, 4, 6, TOGGLE_H - 4, ACCENT)
        return img

    def top_band():
        img = Image(BOARD_W, BAND_H)
        img.vgradient(0, 0, BOARD_W, BAND_H, ACCENT_LIGHT, ACCENT)
        img.rect(0, BAND_H - 2, BOARD_W, BAND_H, ACCENT_DARK)
        return img

    def header_plate():
        # The header text's plate: the band's own colours, so the title sits
        # on the band seamlessly.
        img = Image(BOARD_W - 65, BAND_H)
        img.vgradient(0, 0, BOARD_W - 65, BAND_H, ACCENT_LIGHT, ACCENT)
        img.rect(0, BAND_H - 2, BOARD_W - 65, BAND_H, ACCENT_DARK)
        return img

    def icon(kind):
        img = Image(36, 36)
        img.disc(18, 18, 17.5, WHITE)
        c = ACCENT_DARK
        if kind == "sim":            # a card with a cut corner and its chip
            img.rect(11, 7, 25, 29, c)
            for k in range(6):
                img.rect(19 + k, 7, 25, 8 + k, WHITE)
            img.rect(14, 15, 22, 24, (0xE8, 0xC0, 0x40))
        elif kind == "language":     # a globe
            img.disc(18, 18, 11, c)
            img.disc(18, 18, 9, WHITE)
            img.rect(7, 17, 29, 19, c)
            img.rect(17, 7, 19, 29, c)
        elif kind == "general":      # a gear
            img.disc(18, 18, 9, c)
            img.disc(18, 18, 4, WHITE)
            for dx, dy in ((0, -11), (0, 11), (-11, 0), (11, 0), (-8, -8), (8, 8), (-8, 8), (8, -8)):
                img.disc(18 + dx, 18 + dy, 2.5, c)
        elif kind == "initialise":   # a bin
            img.rect(11, 10, 25, 12, c)
            img.rect(15, 7, 21, 10, c)
            img.rect(12, 13, 24, 29, c)
            for x in (15, 18, 21):
                img.rect(x, 15, x + 1, 27, WHITE)
        else:                        # network: rising bars
            for k in range(4):
                img.rect(9 + 5 * k, 24 - 4 * k, 13 + 5 * k, 28, c)
        return img

    def bullet():
        img = Image(7, 7)
        img.disc(3.5, 3.5, 3.2, ACCENT)
        return img

    def value_plate():
        img = Image(185, 20, (0xF4, 0xF7, 0xFA))
        img.rect(0, 19, 185, 20, (0xDD, 0xE3, 0xE9))
        return img

    def field_frame(active):
        img = Image(250, 21, WHITE if active else (0xEE, 0xEE, 0xEE))
        edge = ACCENT if active else (0xC4, 0xC4, 0xC4)
        img.rect(0, 0, 250, 1, edge)
        img.rect(0, 20, 250, 21, edge)
        img.rect(0, 0, 1, 21, edge)
        img.rect(249, 0, 250, 21, edge)
        return img

    return {
        11115: ("settings_caption_logo", lambda: logo(60, 20, WHITE)),
        11183: ("settings_toggle", lambda: strip([toggle(s) for s in ("normal", "hover", "pressed")])),
        11184: ("settings_selector", selector_background),
        11185: ("settings_top_band", top_band),
        11186: ("settings_header_plate", header_plate),
        11187: ("settings_icon_sim", lambda: icon("sim")),
        11188: ("settings_icon_language", lambda: icon("language")),
        11189: ("settings_icon_general", lambda: icon("general")),
        11190: ("settings_icon_initialise", lambda: icon("initialise")),
        11191: ("settings_icon_network", lambda: icon("network")),
        11192: ("settings_bullet", bullet),
        11257: ("settings_value_plate", value_plate),
        11291: ("settings_field_active", lambda: field_frame(True)),
        11292: ("settings_field_inactive", lambda: field_frame(False)),
        # The PIN button in the languages whose caption is longer.
        11303: ("settings_pin_button_wide", button_strip(130, 23)),
    }
