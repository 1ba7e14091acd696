"""The animated picture of the address-book synchronisation dialog.

A PC on the left, an address book on the right and a row of dots between
them on which a lit dot runs to the book and back, on the white panel of
the dialog. Drawn by gifgen.py with skingen's Image.
"""

W, H = 160, 40


def _pc(img, x, y, frame, screen, stand):
    img.round_rect(x, y, x + 38, y + 26, 3, frame)
    img.rect(x + 3, y + 3, x + 35, y + 23, screen)
    for k, row in enumerate((7, 11, 15, 19)):
        img.rect(x + 6, y + row, x + 6 + (22 if k % 2 == 0 else 16), y + row + 2, frame)
    img.rect(x + 16, y + 26, x + 22, y + 31, stand)
    img.rect(x + 10, y + 31, x + 28, y + 34, stand)


def _book(img, x, y, cover, page, line):
    img.round_rect(x, y, x + 32, y + 34, 3, cover)
    img.rect(x + 7, y + 3, x + 29, y + 31, page)
    for ring in (8, 16, 24):
        img.rect(x + 2, y + ring, x + 9, y + ring + 3, line)
    # A contact card: a head, shoulders and two lines of text.
    img.disc(x + 14, y + 11, 3, cover)
    img.round_rect(x + 10, y + 15, x + 19, y + 20, 2, cover)
    img.rect(x + 21, y + 10, x + 27, y + 12, line)
    img.rect(x + 21, y + 15, x + 27, y + 17, line)
    img.rect(x + 11, y + 24, x + 27, y + 26, line)


def animations(Image, WHITE, EDGE, ACCENT, ACCENT_LIGHT, ACCENT_DARK):
    """id -> (file name, frames)."""
    def transfer():
        dots = 5
        order = list(range(dots)) + list(range(dots - 2, 0, -1))
        frames = []
        for lit in order:
            img = Image(W, H, WHITE)
            _pc(img, 6, 3, ACCENT_DARK, ACCENT_LIGHT, EDGE)
            _book(img, 122, 3, ACCENT, WHITE, ACCENT_LIGHT)
            for k in range(dots):
                cx = 60 + k * 10
                img.disc(cx, 20, 3.2 if k == lit else 2.4, ACCENT if k == lit else EDGE)
            frames.append(img)
        return frames

    return {11287: ("address_book_sync", transfer)}
