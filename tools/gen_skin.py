#!/usr/bin/python3
"""The embedded skin: title-bar buttons, scroll-bar parts, radio buttons and
check boxes, packed into src/resources/data/skin.db.

The pictures are also written to tools/skin/ (not needed by the build) so
they can be looked at.
"""
import io
import math
import os

from PIL import Image, ImageDraw

import gfx
import skin_db
from gfx import SS

SKIN_NAME = "EVA转动动画"
STATES = ("正常", "点燃", "按下")

WHITE = (255, 255, 255, 240)
CYAN = (110, 226, 250, 255)
SHADOW = (0, 0, 20, 150)


def png_bytes(img):
    assert img.mode == "RGBA"
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True)
    return buf.getvalue()


def S(*v):
    return [x * SS for x in v]


# ---------------------------------------------------------------- title bar

def plate_layer(w, h, state, close=False):
    if state == "正常":
        return None
    m = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(m), S(1, 1, w - 1, h - 1), 4 * SS)
    if close:
        top, bottom = ((250, 92, 88, 235), (214, 44, 48, 235)) if state == "点燃" else \
            ((190, 40, 44, 240), (150, 24, 30, 240))
        grad = gfx.vgradient(w * SS, h * SS, [(0.0, top), (1.0, bottom)])
    elif state == "点燃":
        grad = gfx.vgradient(w * SS, h * SS, [(0.0, (255, 255, 255, 78)), (1.0, (255, 255, 255, 40))])
    else:
        grad = gfx.vgradient(w * SS, h * SS, [(0.0, (0, 0, 20, 110)), (1.0, (0, 0, 20, 80))])
    rim = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(rim), S(1, 1, w - 1, h - 1), 4 * SS, fill=None, outline=255,
              width=SS)
    return gfx.compose(gfx.fill(m, grad), gfx.fill(rim, (255, 255, 255, 50 if state == "点燃" else 30)))


def glyph_restore(d, cx, cy):
    d.rectangle(S(cx - 4, cy - 2, cx + 3, cy + 5), outline=255, width=SS)
    d.line(S(cx - 2, cy - 4.5, cx + 5.5, cy - 4.5), fill=255, width=SS)
    d.line(S(cx + 5, cy - 5, cx + 5, cy + 3), fill=255, width=SS)
    d.line(S(cx - 2.5, cy - 5, cx - 2.5, cy - 2), fill=255, width=SS)
    d.line(S(cx + 3, cy + 2.5, cx + 5.5, cy + 2.5), fill=255, width=SS)


def glyph_max(d, cx, cy):
    d.rectangle(S(cx - 5, cy - 5, cx + 5, cy + 5), outline=255, width=SS)
    d.rectangle(S(cx - 5, cy - 5, cx + 5, cy - 3), fill=255)


def glyph_min(d, cx, cy):
    d.rectangle(S(cx - 5, cy + 2, cx + 5, cy + 3.5), fill=255)


def glyph_close(d, cx, cy):
    for (x0, y0), (x1, y1) in (((-4.5, -4.5), (4.5, 4.5)), ((4.5, -4.5), (-4.5, 4.5))):
        gfx.line(d, [((cx + x0) * SS, (cy + y0) * SS), ((cx + x1) * SS, (cy + y1) * SS)],
                 1.6 * SS)


def glyph_menu(d, cx, cy):
    for y in (-4, 0, 4):
        d.rectangle(S(cx - 5.5, cy + y - 0.75, cx + 5.5, cy + y + 0.75), fill=255)


def glyph_settings(d, cx, cy):
    pts = gfx.gear_polygon(cx * SS, cy * SS, 6.2 * SS, 4.4 * SS, 8, 0.5, rot=math.pi / 8)
    d.polygon(pts, fill=255)
    gfx.circle(d, cx * SS, cy * SS, 2.2 * SS, fill=0)


def glyph_skin(d, cx, cy):
    """A T-shirt: the classic sign for changing the look."""
    shirt = [(-2.5, -5.5), (-6.5, -3.5), (-5, 0), (-3.5, -0.8), (-3.5, 5.5), (3.5, 5.5),
             (3.5, -0.8), (5, 0), (6.5, -3.5), (2.5, -5.5)]
    d.polygon([((cx + x) * SS, (cy + y) * SS) for x, y in shirt], fill=255)
    d.pieslice(S(cx - 2.5, cy - 8, cx + 2.5, cy - 3.2), 0, 180, fill=0)


TITLE_GLYPHS = {"还原": glyph_restore, "菜单": glyph_menu, "设置": glyph_settings,
                "最小化": glyph_min, "最大化": glyph_max, "关闭": glyph_close, "皮肤": glyph_skin}


def title_button(kind, state, w=30, h=23):
    m = gfx.mask(w, h)
    TITLE_GLYPHS[kind](ImageDraw.Draw(m), w / 2, h / 2)
    if state == "按下":
        shifted = Image.new("L", m.size, 0)
        shifted.paste(m, (0, SS // 2))
        m = shifted
    colour = (255, 255, 255, 255) if state != "正常" else WHITE
    img = gfx.compose(gfx.canvas(w, h), plate_layer(w, h, state, kind == "关闭"),
                      gfx.shadow(m, (0, SS // 2), 0.8 * SS, SHADOW), gfx.fill(m, colour))
    return gfx.reduce(img, w, h)


# ---------------------------------------------------------------- scroll bars

PIECE_ALPHA = {"正常": 34, "点燃": 70, "按下": 100}
ARROW = {"正常": (255, 255, 255, 190), "点燃": (200, 246, 255, 255), "按下": CYAN}
THUMB = {"正常": ((255, 255, 255, 110), (230, 240, 255, 90)),
         "点燃": ((170, 236, 255, 190), (110, 200, 240, 170)),
         "按下": ((110, 226, 250, 230), (60, 170, 230, 220))}


def scroll_button(direction, state):
    """direction: 'down', 'up', 'right', 'left'."""
    vertical = direction in ("down", "up")
    w, h = (10, 9) if vertical else (9, 10)
    base = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(base), S(0.5, 0.5, w - 0.5, h - 0.5), 2.5 * SS)
    arrow = gfx.mask(w, h)
    cx, cy = w / 2, h / 2
    tri = {"down": [(-3, -1.5), (3, -1.5), (0, 2)], "up": [(-3, 1.5), (3, 1.5), (0, -2)],
           "right": [(-1.5, -3), (-1.5, 3), (2, 0)], "left": [(1.5, -3), (1.5, 3), (-2, 0)]}
    ImageDraw.Draw(arrow).polygon([((cx + x) * SS, (cy + y) * SS) for x, y in tri[direction]],
                                  fill=255)
    img = gfx.compose(gfx.canvas(w, h), gfx.fill(base, (200, 230, 255, PIECE_ALPHA[state])),
                      gfx.fill(arrow, ARROW[state]))
    return gfx.reduce(img, w, h)


def scroll_thumb(vertical, state):
    w, h = (10, 34) if vertical else (62, 10)
    m = gfx.mask(w, h)
    if vertical:
        gfx.rrect(ImageDraw.Draw(m), S(2, 0.5, 8, h - 0.5), 3 * SS)
        grad = gfx.dgradient(w * SS, h * SS, [(0.0, THUMB[state][0]), (1.0, THUMB[state][1])], 0)
    else:
        gfx.rrect(ImageDraw.Draw(m), S(0.5, 2, w - 0.5, 8), 3 * SS)
        grad = gfx.vgradient(w * SS, h * SS, [(0.0, THUMB[state][0]), (1.0, THUMB[state][1])])
    grip = gfx.mask(w, h)
    g = ImageDraw.Draw(grip)
    for k in (-2, 0, 2):
        if vertical:
            g.line(S(3.5, h / 2 + k, 6.5, h / 2 + k), fill=255, width=SS // 2)
        else:
            g.line(S(w / 2 + k, 3.5, w / 2 + k, 6.5), fill=255, width=SS // 2)
    img = gfx.compose(gfx.canvas(w, h), gfx.fill(m, grad), gfx.fill(grip, (20, 40, 90, 90)))
    return gfx.reduce(img, w, h)


# ---------------------------------------------------------------- buttons

BUTTON = {"1": ((64, 96, 180, 235), (26, 40, 100, 235), (120, 210, 245, 170)),
          "2": ((86, 140, 220, 245), (36, 64, 150, 245), (150, 236, 255, 230)),
          "3": ((22, 34, 88, 245), (40, 70, 150, 245), (100, 190, 235, 200))}


def button_piece(n):
    w, h = 11, 24
    top, bottom, rim_col = BUTTON[n]
    m = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(m), S(0.5, 0.5, w - 0.5, h - 0.5), 4 * SS)
    rim = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(rim), S(0.5, 0.5, w - 0.5, h - 0.5), 4 * SS, fill=None, outline=255,
              width=SS)
    grad = gfx.vgradient(w * SS, h * SS, [(0.0, top), (1.0, bottom)])
    gloss = gfx.vgradient(w * SS, h * SS, [(0.0, (255, 255, 255, 60)), (0.5, (255, 255, 255, 10)),
                                           (0.5001, (255, 255, 255, 0)), (1.0, (255, 255, 255, 0))])
    img = gfx.compose(gfx.canvas(w, h), gfx.fill(m, grad), gfx.fill(m, gloss), gfx.fill(rim, rim_col))
    return gfx.reduce(img, w, h)


# ---------------------------------------------------------------- radio / check

BOX = {  # fill, border, mark
    "正常": ((8, 16, 44, 150), (225, 240, 255, 230), (110, 226, 250, 255)),
    "点燃": ((30, 56, 120, 170), (140, 236, 255, 255), (170, 242, 255, 255)),
    "按下": ((4, 8, 28, 200), (90, 200, 240, 255), (80, 190, 235, 255)),
}


def radio(state, checked):
    w = h = 14
    fill_c, border_c, mark_c = BOX[state]
    disc = gfx.mask(w, h)
    gfx.circle(ImageDraw.Draw(disc), 7 * SS, 7 * SS, 6.5 * SS)
    ring = gfx.mask(w, h)
    gfx.ring(ImageDraw.Draw(ring), 7 * SS, 7 * SS, 6.5 * SS, 1.1 * SS)
    layers = [gfx.fill(disc, fill_c), gfx.fill(ring, border_c)]
    if checked:
        dot = gfx.mask(w, h)
        gfx.circle(ImageDraw.Draw(dot), 7 * SS, 7 * SS, 3.2 * SS)
        layers += [gfx.glow(dot, mark_c[:3] + (200,), 1.2 * SS), gfx.fill(dot, mark_c)]
    return gfx.reduce(gfx.compose(gfx.canvas(w, h), *layers), w, h)


def check_box(state, checked):
    w, h = 21, 16
    fill_c, border_c, mark_c = BOX[state]
    box = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(box), S(0.5, 1.5, 13.5, 14.5), 2.5 * SS)
    rim = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(rim), S(0.5, 1.5, 13.5, 14.5), 2.5 * SS, fill=None, outline=255,
              width=1.1 * SS)
    layers = [gfx.fill(box, fill_c), gfx.fill(rim, border_c)]
    if checked:
        tick = gfx.mask(w, h)
        gfx.line(ImageDraw.Draw(tick),
                 [(3.3 * SS, 8.2 * SS), (6.0 * SS, 11.0 * SS), (11.0 * SS, 4.6 * SS)], 1.9 * SS)
        layers += [gfx.glow(tick, mark_c[:3] + (160,), 1.0 * SS), gfx.fill(tick, mark_c)]
    return gfx.reduce(gfx.compose(gfx.canvas(w, h), *layers), w, h)


# ---------------------------------------------------------------- layout

def layout():
    """(name, id, picture) in stored order."""
    recs = []

    def title(kind, order=("按下", "点燃", "正常"), sizes=None):
        for i, st in enumerate(order):
            w = sizes[i] if sizes else 30
            recs.append(("%s_%s" % (kind, st), 0, title_button(kind, st, w)))

    title("还原")
    for part, fn in (("纵向_增加按钮", lambda s: scroll_button("down", s)),
                     ("纵向_减少按钮", lambda s: scroll_button("up", s)),
                     ("纵向_滚动条体", lambda s: scroll_thumb(True, s)),
                     ("横向_增加按钮", lambda s: scroll_button("right", s)),
                     ("横向_减少按钮", lambda s: scroll_button("left", s)),
                     ("横向_滚动条体", lambda s: scroll_thumb(False, s))):
        for st in STATES:
            recs.append(("滚动条_%s_%s" % (part, st), 0, fn(st)))
    title("菜单")
    title("设置")
    title("最小化")
    title("最大化")
    title("关闭", sizes=(33, 32, 32))
    title("皮肤")
    for n in ("3", "2", "1"):
        recs.append(("按钮_" + n, 0, button_piece(n)))
    rid = 1
    for st in ("按下", "点燃", "正常"):
        for checked in (True, False):
            recs.append(("单选框_%s_%s" % (st, "选中" if checked else "正常"), rid, radio(st, checked)))
            rid += 1
    rid = 13
    for st in ("按下", "点燃", "正常"):
        for checked in (True, False):
            recs.append(("选择框_%s_%s" % (st, "选中" if checked else "正常"), rid,
                         check_box(st, checked)))
            rid += 1
    return recs


def main():
    recs = layout()
    pic_dir = os.path.join(gfx.ROOT, "tools", "skin")
    os.makedirs(pic_dir, exist_ok=True)
    records = []
    for name, rid, img in recs:
        img.save(os.path.join(pic_dir, name + ".png"))
        records.append(skin_db.Record(name, rid, 0, png_bytes(img)))
    data = skin_db.build(SKIN_NAME, records)
    # the lengths must account for every byte of the file
    name_len = len(SKIN_NAME.encode("gbk"))
    assert 25 + name_len + sum(4 + n for n in skin_db.record_lengths(data)) == len(data)
    skin_db.parse(data)
    with open(gfx.out_path("src", "resources", "data", "skin.db"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
