#!/usr/bin/python3
"""Bitmaps of the terms window (24-bit BMP, no alpha: drawn on the colour they sit on).

The window background is RGB(0x2D, 0x2D, 0x30); the Next button lives on a black panel.
"""
from PIL import Image, ImageDraw

import gfx
from gfx import SS

WINDOW_BG = (0x2D, 0x2D, 0x30)
PANEL_BG = (0, 0, 0)
BLUE = (0, 122, 204)
BLUE_DARK = (0, 92, 160)
OUT_DIR = ("src", "resources", "data", "terms")


def S(*v):
    return [x * SS for x in v]


def on(bg, w, h, *layers):
    img = gfx.compose(gfx.canvas(w, h, colour=bg + (255,)), *layers)
    return gfx.reduce(img, w, h).convert("RGB")


def agree_box(ticked, hover):
    w = h = 16
    box = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(box), S(1, 1, 15, 15), 2.5 * SS)
    rim = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(rim), S(1, 1, 15, 15), 2.5 * SS, fill=None, outline=255, width=SS)
    if ticked:
        fill_c = (28, 151, 234) if hover else BLUE
        rim_c = (120, 196, 255) if hover else (40, 140, 215)
        tick = gfx.mask(w, h)
        gfx.line(ImageDraw.Draw(tick), [(4.2 * SS, 8.2 * SS), (6.9 * SS, 11.0 * SS),
                                        (11.8 * SS, 5.0 * SS)], 1.8 * SS)
        return on(WINDOW_BG, w, h, gfx.fill(box, fill_c), gfx.fill(rim, rim_c),
                  gfx.fill(tick, (255, 255, 255, 255)))
    fill_c = (37, 37, 40) if not hover else (42, 42, 46)
    rim_c = (150, 150, 156) if not hover else (225, 225, 232)
    return on(WINDOW_BG, w, h, gfx.fill(box, fill_c), gfx.fill(rim, rim_c))


def title_button(kind, state):
    w = h = 26
    plate = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(plate), S(1, 1, 25, 25), 3 * SS)
    glyph = gfx.mask(w, h)
    d = ImageDraw.Draw(glyph)
    if kind == "minimize":
        d.rectangle(S(8, 14, 18, 15.5), fill=255)
    else:
        for (x0, y0), (x1, y1) in (((8.5, 8.5), (17.5, 17.5)), ((17.5, 8.5), (8.5, 17.5))):
            gfx.line(d, [(x0 * SS, y0 * SS), (x1 * SS, y1 * SS)], 1.5 * SS)
    plates = {
        ("minimize", "hover"): (70, 70, 76), ("minimize", "pressed"): (28, 28, 30),
        ("close", "hover"): (232, 17, 35), ("close", "pressed"): (160, 14, 28),
    }
    layers = []
    if state != "normal":
        layers.append(gfx.fill(plate, plates[(kind, state)]))
    colour = (200, 200, 204) if state == "normal" else (255, 255, 255)
    layers.append(gfx.fill(glyph, colour))
    return on(WINDOW_BG, w, h, *layers)


def next_button(state):
    w, h = 80, 26
    body = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(body), S(0.5, 0.5, 79.5, 25.5), 3 * SS)
    rim = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(rim), S(0.5, 0.5, 79.5, 25.5), 3 * SS, fill=None, outline=255,
              width=SS)
    fill_c = {"normal": (51, 51, 55), "hover": (62, 62, 66), "pressed": (36, 36, 40)}[state]
    rim_c = {"normal": (85, 85, 90), "hover": BLUE, "pressed": BLUE_DARK}[state]
    img = on(PANEL_BG, w, h, gfx.fill(body, fill_c), gfx.fill(rim, rim_c))
    d = ImageDraw.Draw(img)
    dy = 1 if state == "pressed" else 0
    d.text((40, 13 + dy), "下一步(N)", font=gfx.cjk_font(12), fill=(255, 255, 255), anchor="mm")
    return img


def triangle():
    w, h = 22, 43
    m = gfx.mask(w, h)
    ImageDraw.Draw(m).polygon(S(0, 0.5, 21.5, 21.5, 0, 42.5), fill=255)
    return on(WINDOW_BG, w, h, gfx.fill(m, (128, 128, 134)))


def main():
    def save(img, name):
        img.save(gfx.out_path(*OUT_DIR, name + ".bmp"), "BMP")

    for ticked in (False, True):
        for hover in (False, True):
            save(agree_box(ticked, hover), "agree_%s_%s" % ("ticked" if ticked else "unticked",
                                                            "hover" if hover else "normal"))
    for kind in ("minimize", "close"):
        for state in ("normal", "hover", "pressed"):
            save(title_button(kind, state), "%s_%s" % (kind, state))
    for state in ("normal", "hover", "pressed"):
        save(next_button(state), "next_" + state)
    save(triangle(), "triangle")


if __name__ == "__main__":
    main()
