"""What the phone-book and SMS windows' skins draw alike: the tool bar band
with its edge lines, the envelope glyph of the message button, the small
glyph buttons of the panes and the folder glyphs of the group buttons."""


def band_maker(Image, height, top, bottom, edge):
    """A function that draws a piece of the tool bar band w wide: a gradient
    from top to bottom over a bottom line, with a left or right edge line."""

    def band(w, left=False, right=False):
        img = Image(w, height)
        img.vgradient(0, 0, w, height, top, bottom)
        img.rect(0, height - 1, w, height, edge)
        if left:
            img.rect(0, 0, 1, height, edge)
        if right:
            img.rect(w - 1, 0, w, height, edge)
        return img

    return band


def envelope(img, c, back):
    """The envelope glyph of a 40 wide tool button, its inside in back."""
    img.rect(6, 10, 34, 30, c)
    img.rect(8, 12, 32, 28, back)
    img.line(8, 12, 20, 22, c, 2)
    img.line(20, 22, 32, 12, c, 2)


def pane_button_maker(strip, push_button, text):
    """A function that makes the strip of a small glyph button of the panes:
    normal, hover, pressed and disabled faces, the glyph drawn by
    draw(img, colour, w, h)."""

    def pane_button(draw, w=26, h=22):
        def state(s):
            img = push_button(w, h, s)
            draw(img, text if s != "disabled" else (0xB0, 0xB0, 0xB0), w, h)
            return img

        return lambda: strip([state(s) for s in ("normal", "hover", "pressed", "disabled")])

    return pane_button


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
