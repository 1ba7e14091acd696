"""The skin bitmaps of the SMS compose dialog and its panes: the text board
and its counter, the caption mark, the incoming and outgoing icons of the
detail pane, the receiver rows' clear button and the phone-book and symbol
buttons. Drawn with skingen's Image; skingen.py merges them."""

# The board is as wide as the dialog's client area; the editor stands centred 20 pixels
# from its top (180 by 100) and the counter at the bottom right.
BOARD_W, BOARD_H = 242, 150
EDITOR_BACK = (140, 152, 206)
COUNTER_BACK = (26, 128, 166)


def bitmaps(Image, strip, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT):
    page = (0xEB, 0xEB, 0xEB)

    def board():
        img = Image(BOARD_W, BOARD_H, page)
        img.round_rect(8, 6, BOARD_W - 8, BOARD_H - 4, 8, EDGE)
        img.round_rect(9, 7, BOARD_W - 9, BOARD_H - 5, 7, (0x9A, 0xA6, 0xD8))
        img.vgradient(12, 10, BOARD_W - 12, BOARD_H - 8, (0xA4, 0xB0, 0xDE), EDITOR_BACK)
        # The editor's own field, one pixel wider than the editor.
        x0 = (BOARD_W - 180) // 2
        img.rect(x0 - 1, 19, x0 + 181, 121, (0x7C, 0x88, 0xC0))
        img.rect(x0, 20, x0 + 180, 120, EDITOR_BACK)
        return img

    def counter():
        img = Image(120, 17)
        img.round_rect(0, 0, 120, 17, 8, COUNTER_BACK)
        return img

    def envelope(w, h, body, flap):
        img = Image(w, h)
        img.rect(1, 3, w - 1, h - 2, flap)
        img.rect(2, 4, w - 2, h - 3, body)
        for i in range((w - 2) // 2):
            img.set(2 + i, 4 + i * (h - 7) // max(1, w - 4), flap)
            img.set(w - 3 - i, 4 + i * (h - 7) // max(1, w - 4), flap)
        return img

    def caption_mark():
        return envelope(20, 20, WHITE, ACCENT)

    def direction_icon(outgoing):
        img = envelope(24, 22, WHITE, ACCENT_DARK)
        colour = (0, 150, 110) if outgoing else (232, 120, 0)
        # An arrow leaving (outgoing, pointing right) or reaching (incoming,
        # pointing left) the envelope's lower right corner.
        img.rect(12, 15, 21, 18, colour)
        tip = 22 if outgoing else 11
        step = -1 if outgoing else 1
        for k in range(5):
            img.rect(tip + step * k, 16 - k, tip + step * k + 1, 17 + k, colour)
        return img

    def clear_button(state):
        # Empty row, row with a number (a cross to clear it), pressed.
        img = Image(18, 19)
        if state == "empty":
            return img
        back = ACCENT_DARK if state == "pressed" else (0xC8, 0x50, 0x50)
        img.disc(9, 9.5, 7, back)
        for k in range(-3, 4):
            img.rect(9 + k, 9 + k, 10 + k, 11 + k, WHITE)
            img.rect(9 + k, 9 - k, 10 + k, 11 - k, WHITE)
        return img

    def small_button(glyph, state):
        back = {"normal": WHITE, "hover": ACCENT_LIGHT, "pressed": ACCENT}[state]
        mark = ACCENT if state == "normal" else WHITE
        img = Image(26, 22)
        img.round_rect(0, 0, 26, 22, 4, EDGE)
        img.round_rect(1, 1, 25, 21, 3, back)
        if glyph == "book":
            img.rect(7, 4, 19, 18, mark)
            img.rect(9, 6, 17, 16, back)
            img.rect(10, 8, 16, 9, mark)
            img.rect(10, 11, 16, 12, mark)
        else:
            # A smiling face: the symbols.
            img.disc(13, 11, 7, mark)
            img.disc(13, 11, 5.5, back)
            img.rect(10, 8, 12, 10, mark)
            img.rect(15, 8, 17, 10, mark)
            img.rect(10, 13, 17, 15, mark)
        return img

    def button_strip(glyph):
        return lambda: strip([small_button(glyph, s) for s in ("normal", "hover", "pressed")])

    return {
        11109: ("compose_board", board),
        11111: ("compose_counter", counter),
        11112: ("compose_caption_mark", caption_mark),
        11117: ("detail_outgoing", lambda: direction_icon(True)),
        11118: ("detail_incoming", lambda: direction_icon(False)),
        11119: ("receiver_clear", lambda: strip([clear_button(s) for s in ("empty", "number", "pressed")])),
        11121: ("receiver_phonebook", button_strip("book")),
        11122: ("receiver_symbols", button_strip("face")),
    }
