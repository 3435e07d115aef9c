#!/usr/bin/python3
"""The desktop icon at the sizes desktops pick from the hicolor theme (48, 64, 128 px).

Scaled down from the 256 px program icon that gen_buttons.py draws, which the package installs
as it is; the scalable icon is its SVG.
"""
from PIL import Image

import gfx

SIZES = (48, 64, 128)


def main():
    icon = Image.open(gfx.out_path("assets", "icons", "tamblix.png")).convert("RGBA")
    for size in SIZES:
        folder = "%dx%d" % (size, size)
        icon.resize((size, size), Image.LANCZOS).save(
            gfx.out_path("packaging", "icons", "hicolor", folder, "apps", "tamblix.png"),
            optimize=True)


if __name__ == "__main__":
    main()
