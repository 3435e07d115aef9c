#!/usr/bin/python3
"""Navigation pictures, page image buttons, product pictures and the desktop icon."""
import math

from PIL import Image, ImageDraw

import gfx
import glyphs
from gfx import SS

IMAGE_DIR = ("assets", "image")


def glyph_masks(draw_fn, size, box):
    main = gfx.mask(size, size)
    accent = gfx.mask(size, size)
    pen = glyphs.Pen(main, accent, [v * SS for v in box])
    draw_fn(pen)
    # the accent sits on top of the body: cut it out of the body mask
    main = gfx.subtract(main, accent)
    return main, accent


def styled_glyph(main, accent, size, lit, accent_colour, body_top=gfx.WHITE, body_bottom=None):
    """Body with a vertical gradient, accent flat, soft shadow below, glow when lit."""
    s = size * SS
    if body_bottom is None:
        body_bottom = (176, 232, 250) if not lit else (214, 248, 255)
    grad = gfx.vgradient(s, s, [(0.0, body_top), (1.0, body_bottom)])
    acc_top = gfx.lighten(accent_colour, 0.25 if lit else 0.1)
    acc = gfx.vgradient(s, s, [(0.0, acc_top), (1.0, accent_colour)])
    both = gfx.union(main, accent)
    layers = [gfx.shadow(both, (0, int(s * 0.012)), s * 0.012, (0, 0, 20, 150))]
    if lit:
        layers.append(gfx.glow(both, (120, 230, 255, 255), s * 0.025, 1.25))
    layers += [gfx.fill(main, grad), gfx.fill(accent, acc)]
    return layers


# ------------------------------------------------------------ navigation (80 x 80)

def nav_icon(draw_fn, lit, accent=gfx.AMBER):
    size = 80
    s = size * SS
    img = gfx.canvas(size, size)
    plate = gfx.mask(size, size)
    c, r = s / 2, 34 * SS
    gfx.circle(ImageDraw.Draw(plate), c, c, r)
    if lit:
        fill = gfx.radial(s, s, c * 0.8, c * 0.6, r * 1.4,
                          [(0.0, (76, 158, 236, 250)), (0.55, (40, 72, 170, 250)),
                           (1.0, (24, 34, 108, 250))])
        rim_col = (130, 236, 255, 255)
    else:
        fill = gfx.radial(s, s, c * 0.8, c * 0.6, r * 1.4,
                          [(0.0, (58, 74, 156, 235)), (0.6, (26, 40, 96, 235)),
                           (1.0, (12, 20, 56, 235))])
        rim_col = (90, 200, 235, 170)
    rim = gfx.mask(size, size)
    gfx.ring(ImageDraw.Draw(rim), c, c, r, 1.6 * SS)
    gloss = gfx.mask(size, size)
    ImageDraw.Draw(gloss).ellipse([c - r * 0.78, c - r * 0.95, c + r * 0.78, c - r * 0.05],
                                  fill=255)
    gloss = gfx.intersect(gfx.blur(gloss, 3 * SS), plate)
    gloss_grad = gfx.vgradient(s, s, [(0.0, (255, 255, 255, 70 if lit else 46)),
                                      (0.5, (255, 255, 255, 0)), (1.0, (255, 255, 255, 0))])
    layers = []
    if lit:
        layers.append(gfx.glow(plate, (80, 220, 255, 255), 3.5 * SS, 1.3))
    layers += [gfx.shadow(plate, (0, SS), 1.5 * SS, (0, 0, 10, 120)),
               gfx.fill(plate, fill), gfx.fill(gloss, gloss_grad), gfx.fill(rim, rim_col)]
    main, acc = glyph_masks(draw_fn, size, (19, 19, 61, 61))
    layers += styled_glyph(main, acc, size, lit,
                           gfx.lighten(accent, 0.15) if lit else accent)
    img = gfx.compose(img, *layers)
    return gfx.reduce(img, size, size)


NAV = [
    ("风格设定", glyphs.styles),
    ("速度设定", glyphs.metronome),
    ("干声录入", glyphs.microphone),
    ("音源设定", glyphs.piano),
    ("最后设定", glyphs.sliders),
    ("编曲混音", glyphs.mixer),
    ("导出作品", glyphs.export_box),
    ("节拍校准", glyphs.app_grid),
]


# ------------------------------------------------------------ page buttons (256 x 256)

TILE_NORMAL = [(0.0, (52, 84, 170, 238)), (0.45, (30, 48, 118, 238)), (1.0, (14, 22, 62, 238))]
TILE_LIT = [(0.0, (84, 168, 236, 250)), (0.45, (44, 86, 186, 250)), (1.0, (22, 34, 104, 250))]


def tile_picture(draw_fn, lit, stops, rim, glow_col, accent, glyph_box=(76, 30, 180, 134),
                 body_bottom=None):
    size = 256
    s = size * SS
    img = gfx.canvas(size, size)
    tile = gfx.mask(size, size)
    box = [18 * SS, 18 * SS, 238 * SS, 238 * SS]
    gfx.rrect(ImageDraw.Draw(tile), box, 46 * SS)
    grad = gfx.vgradient(s, s, stops)
    # soft light from the upper left
    light = gfx.radial(s, s, s * 0.32, s * 0.22, s * 0.7,
                       [(0.0, (255, 255, 255, 44 if lit else 30)), (1.0, (255, 255, 255, 0))])
    gloss = gfx.mask(size, size)
    gfx.rrect(ImageDraw.Draw(gloss), [26 * SS, 24 * SS, 230 * SS, 118 * SS], 40 * SS)
    gloss = gfx.intersect(gfx.blur(gloss, 2 * SS), tile)
    gloss_grad = gfx.vgradient(s, s, [(0.0, (255, 255, 255, 60 if lit else 40)),
                                      (0.46, (255, 255, 255, 6)), (1.0, (255, 255, 255, 0))])
    rim_m = gfx.mask(size, size)
    gfx.rrect(ImageDraw.Draw(rim_m), box, 46 * SS, fill=None, outline=255, width=2.5 * SS)
    inner = gfx.mask(size, size)
    gfx.rrect(ImageDraw.Draw(inner), [21 * SS, 21 * SS, 235 * SS, 235 * SS], 43 * SS,
              fill=None, outline=255, width=1.2 * SS)
    layers = []
    if lit:
        layers.append(gfx.glow(tile, glow_col, 7 * SS, 1.15))
    layers += [gfx.shadow(tile, (0, 4 * SS), 5 * SS, (0, 0, 10, 150)),
               gfx.fill(tile, grad), gfx.fill(tile, light), gfx.fill(gloss, gloss_grad),
               gfx.fill(rim_m, rim), gfx.fill(inner, (255, 255, 255, 40))]
    main, acc = glyph_masks(draw_fn, size, glyph_box)
    layers += styled_glyph(main, acc, size, lit, accent, body_bottom=body_bottom)
    img = gfx.compose(img, *layers)
    return gfx.reduce(img, size, size)


def page_button(draw_fn, lit, accent=gfx.AMBER):
    if lit:
        return tile_picture(draw_fn, True, TILE_LIT, (140, 238, 255, 255), (70, 210, 255, 255),
                            gfx.lighten(accent, 0.1))
    return tile_picture(draw_fn, False, TILE_NORMAL, (110, 200, 240, 170), None, accent)


PAGE = [
    ("干声导入", glyphs.import_wave, gfx.AMBER),
    ("干声录制", glyphs.record, gfx.RED),
    ("波形解析", glyphs.analyse, gfx.AMBER),
    ("开始生成", glyphs.start_big, gfx.AMBER),
    ("重新设定", glyphs.reset, gfx.AMBER),
    ("播放", glyphs.play, gfx.AMBER),
    ("暂停", glyphs.pause, gfx.AMBER),
    ("导出", glyphs.export_big, gfx.AMBER),
]

# product pictures: each in its own colour family, one file for every state
PRODUCTS = [
    ("声卡调试助手", glyphs.sound_card,
     [(0.0, (40, 196, 196, 250)), (0.5, (18, 120, 140, 250)), (1.0, (10, 52, 80, 250))],
     (150, 250, 240, 230), gfx.AMBER),
    ("人声修音精灵", glyphs.vocal_tune,
     [(0.0, (176, 104, 236, 250)), (0.5, (100, 52, 170, 250)), (1.0, (42, 22, 92, 250))],
     (230, 190, 255, 230), (255, 150, 210)),
    ("节拍校准大师", glyphs.beat_target,
     [(0.0, (255, 170, 84, 250)), (0.5, (214, 92, 52, 250)), (1.0, (104, 34, 40, 250))],
     (255, 220, 170, 230), (255, 238, 120)),
]


def app_icon():
    stops = [(0.0, (70, 190, 240, 255)), (0.5, (48, 70, 190, 255)), (1.0, (28, 20, 96, 255))]
    return tile_picture(glyphs.app_logo, False, stops, (170, 240, 255, 220), None, gfx.AMBER,
                        glyph_box=(58, 52, 198, 192), body_bottom=(222, 244, 255))


APP_ICON_SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#46bef0"/>
      <stop offset="0.5" stop-color="#3046be"/>
      <stop offset="1" stop-color="#1c1460"/>
    </linearGradient>
  </defs>
  <rect x="18" y="18" width="220" height="220" rx="46" fill="url(#bg)"/>
  <rect x="19.5" y="19.5" width="217" height="217" rx="45" fill="none"
        stroke="#aaf0ff" stroke-opacity="0.8" stroke-width="2.5"/>
  <g fill="#ffb240">
{bars}
  </g>
  <g fill="#ffffff">
    <ellipse cx="{h1x}" cy="{h1y}" rx="15" ry="11"/>
    <ellipse cx="{h2x}" cy="{h2y}" rx="15" ry="11"/>
    <rect x="{s1x}" y="{s1t}" width="10" height="{s1h}"/>
    <rect x="{s2x}" y="{s2t}" width="10" height="{s2h}"/>
    <polygon points="{beam}"/>
  </g>
</svg>
"""


def app_icon_svg():
    # same geometry as glyphs.app_logo in the 140 px glyph box at (58, 52)
    ox, oy, sc = 58, 52, 140

    def P(x, y):
        return ox + x * sc, oy + y * sc

    bars = []
    for x, h in glyphs.waveform_pts(0.08, 0.92, 0.72, 0.16, n=13, seed=11):
        x0, y0 = P(x - 0.02, 0.72 - h)
        _, y1 = P(x, 0.72 + h)
        bars.append('    <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="2.8"/>'
                    % (x0, y0, 0.04 * sc, y1 - y0))
    x, y, s = 0.52, 0.36, 0.80
    hx, hy = x - 0.16 * s, y + 0.26 * s
    h1 = P(hx, hy)
    h2 = P(hx + 0.42 * s, hy - 0.08 * s)
    sx, sx2 = hx + 0.135 * s, hx + 0.42 * s + 0.135 * s
    s1t, s2t = P(0, y - 0.34 * s)[1], P(0, y - 0.42 * s)[1]
    beam = " ".join("%.1f,%.1f" % P(a, b) for a, b in (
        (sx - 0.035 * s, y - 0.36 * s), (sx2 + 0.035 * s, y - 0.44 * s),
        (sx2 + 0.035 * s, y - 0.30 * s), (sx - 0.035 * s, y - 0.22 * s)))
    return APP_ICON_SVG.format(
        bars="\n".join(bars), h1x="%.1f" % h1[0], h1y="%.1f" % h1[1], h2x="%.1f" % h2[0],
        h2y="%.1f" % h2[1], s1x="%.1f" % (P(sx, 0)[0] - 5), s1t="%.1f" % s1t,
        s1h="%.1f" % (h1[1] - s1t), s2x="%.1f" % (P(sx2, 0)[0] - 5), s2t="%.1f" % s2t,
        s2h="%.1f" % (h2[1] - s2t), beam=beam)


def main():
    for name, fn in NAV:
        nav_icon(fn, False).save(gfx.out_path(*IMAGE_DIR, name + "_正常.png"))
        nav_icon(fn, True).save(gfx.out_path(*IMAGE_DIR, name + "_点燃.png"))
    nav_icon(glyphs.play_sparkle, False).save(gfx.out_path(*IMAGE_DIR, "编曲生成_正常.png"))
    for name, fn, accent in PAGE:
        page_button(fn, False, accent).save(gfx.out_path(*IMAGE_DIR, name + "_正常.png"))
        page_button(fn, True, accent).save(gfx.out_path(*IMAGE_DIR, name + "_点燃.png"))
    for name, fn, stops, rim, accent in PRODUCTS:
        tile_picture(fn, False, stops, rim, None, accent, glyph_box=(58, 26, 198, 166)).save(
            gfx.out_path(*IMAGE_DIR, name + ".png"))
    app_icon().save(gfx.out_path("assets", "icons", "tamblix.png"))
    with open(gfx.out_path("assets", "icons", "tamblix.svg"), "w", encoding="utf-8") as f:
        f.write(app_icon_svg())


if __name__ == "__main__":
    main()
