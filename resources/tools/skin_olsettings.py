"""The folder images of the contact synchronisation's folder settings: one
16 by 20 picture per address-book item type (mail, calendar, contacts, tasks,
journal, notes), on white, and its mask (black where the picture is, white
where it is transparent). Drawn with skingen's Image; skingen.py merges them
into Resource.dll."""


def bitmaps(Image, WHITE, ACCENT, ACCENT_DARK):
    BLACK = (0, 0, 0)
    CARD = (0xF4, 0xC4, 0x48)
    CARD_DARK = (0xB8, 0x86, 0x10)

    def draw(img, kind, x0, mask):
        def c(colour):
            return BLACK if mask else colour
        if kind == 2:
            # Contacts: a folder card with a person on it.
            img.round_rect(x0 + 1, 4, x0 + 15, 17, 2, c(CARD_DARK))
            img.rect(x0 + 2, 5, x0 + 14, 16, c(CARD))
            img.disc(x0 + 8, 8, 2.5, c(ACCENT_DARK))
            img.round_rect(x0 + 4, 11, x0 + 12, 15, 2, c(ACCENT))
        elif kind == 0:
            # Mail: an envelope.
            img.rect(x0 + 1, 5, x0 + 15, 15, c(ACCENT_DARK))
            img.rect(x0 + 2, 6, x0 + 14, 14, c(WHITE) if not mask else BLACK)
            img.line(x0 + 2, 6, x0 + 8, 11, c(ACCENT_DARK))
            img.line(x0 + 14, 6, x0 + 8, 11, c(ACCENT_DARK))
        elif kind == 1:
            # Calendar: a page with a red top band.
            img.rect(x0 + 2, 4, x0 + 14, 16, c((0x80, 0x80, 0x80)))
            img.rect(x0 + 3, 7, x0 + 13, 15, c(WHITE) if not mask else BLACK)
            img.rect(x0 + 2, 4, x0 + 14, 7, c((0xC8, 0x40, 0x40)))
        elif kind == 3:
            # Tasks: a tick.
            img.line(x0 + 3, 10, x0 + 6, 14, c((0x2E, 0x8B, 0x2E)), 2)
            img.line(x0 + 6, 14, x0 + 13, 5, c((0x2E, 0x8B, 0x2E)), 2)
        elif kind == 4:
            # Journal: a bound book.
            img.rect(x0 + 3, 3, x0 + 13, 17, c((0x8A, 0x5A, 0x30)))
            img.rect(x0 + 5, 5, x0 + 12, 15, c((0xE8, 0xD8, 0xB8)))
        else:
            # Notes: a yellow sheet.
            img.rect(x0 + 3, 4, x0 + 13, 16, c((0xE0, 0xC8, 0x30)))
            img.rect(x0 + 4, 5, x0 + 12, 15, c((0xFF, 0xF0, 0x80)))

    def folder_images(mask):
        img = Image(96, 20, WHITE)
        for kind in range(6):
            draw(img, kind, kind * 16, mask)
        return img

    return {
        11289: ("sync_folder_images", lambda: folder_images(False)),
        11290: ("sync_folder_images_mask", lambda: folder_images(True)),
    }
