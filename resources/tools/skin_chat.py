"""The skin bitmaps of the chat window: the bubble icons (sent, received),
the backgrounds of the number and message boxes and the caption logo. Drawn
with skingen's Image; skingen.py merges them into Resource.dll."""


def bitmaps(Image, strip, logo, MAGENTA, WHITE, EDGE, TEXT, ACCENT, ACCENT_DARK, ACCENT_LIGHT):
    def person(img, body, face):
        img.disc(18, 13, 7, face)
        img.round_rect(6, 22, 30, 40, 8, body)

    def bubble_icons():
        sent = Image(36, 42, MAGENTA)
        person(sent, ACCENT, (0xF2, 0xD0, 0xB0))
        sent.line(22, 30, 34, 30, WHITE, 2)
        sent.line(30, 26, 34, 30, WHITE, 2)
        sent.line(30, 34, 34, 30, WHITE, 2)
        received = Image(36, 42, MAGENTA)
        person(received, (0x3C, 0x9A, 0x5A), (0xF2, 0xD0, 0xB0))
        received.line(2, 30, 14, 30, WHITE, 2)
        received.line(2, 30, 6, 26, WHITE, 2)
        received.line(2, 30, 6, 34, WHITE, 2)
        return strip([sent, received])

    def box(w, h):
        img = Image(w, h, MAGENTA)
        img.round_rect(0, 0, w, h, 4, EDGE)
        img.round_rect(1, 1, w - 1, h - 1, 3, WHITE)
        return img

    return {
        11260: ("chat_bubble_icons", bubble_icons),
        11258: ("chat_number_box", lambda: box(180, 22)),
        11261: ("chat_message_box", lambda: box(248, 54)),
        11113: ("chat_caption_logo", lambda: logo(60, 20, WHITE)),
    }
