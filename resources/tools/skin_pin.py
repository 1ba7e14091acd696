"""The skin bitmaps of the SIM PIN and PUK dialogs: the wider strip of the
help button that the Chinese captions need. Drawn with skingen's push
button; skingen.py merges them."""


def bitmaps(button_strip):
    return {
        # Normal, hover, pressed and disabled, as the OK and Cancel strip.
        11275: ("button_pin_help_wide", button_strip(95, 23)),
    }
