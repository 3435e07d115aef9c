#!/usr/bin/python3
"""Menu / grid icons (16 x 16), song-list menu icons (23 x 23) and the
message-box icons (40 x 40, question 41 x 40).

The small icons are laid out on the pixel grid (coordinates in pixels, drawn at
SS times and reduced) so straight edges stay crisp at their real size; each
shape gets a one-pixel dark rim so it reads on light and dark menus alike.
"""
import math

from PIL import Image, ImageDraw, ImageFilter

import gfx
import glyphs
from gfx import SS

RIM = (14, 22, 50, 215)


class Px:
    """Drawing in pixel coordinates of the final picture."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.layers = []  # (mask, colour or picture)

    def new(self):
        m = gfx.mask(self.w, self.h)
        return m, ImageDraw.Draw(m)

    def add(self, m, colour):
        self.layers.append((m, colour))

    @staticmethod
    def s(*v):
        return [x * SS for x in v]

    def render(self, rim=RIM, rim_px=1.0):
        img = gfx.canvas(self.w, self.h)
        if rim is not None:
            silhouette = gfx.mask(self.w, self.h)
            for m, _ in self.layers:
                silhouette = gfx.union(silhouette, m)
            k = int(rim_px * SS) * 2 + 1
            grown = silhouette.filter(ImageFilter.MaxFilter(k))
            img = gfx.compose(img, gfx.fill(grown, rim))
        for m, c in self.layers:
            img = gfx.compose(img, gfx.fill(m, c))
        return gfx.reduce(img, self.w, self.h)


def vg(w, h, top, bottom):
    return gfx.vgradient(w * SS, h * SS, [(0.0, top), (1.0, bottom)])


S = Px.s


# ---------------------------------------------------------------- 16 x 16

def icon_home():
    c = Px(16, 16)
    body, d = c.new()
    d.rectangle(S(3, 7.5, 13, 14), fill=255)
    d.rectangle(S(6.5, 10, 9.5, 14), fill=0)  # door
    roof, r = c.new()
    r.polygon(S(0.8, 8.2, 8, 1.2, 15.2, 8.2, 13.2, 8.8, 8, 3.8, 2.8, 8.8), fill=255)
    r.rectangle(S(11, 2.5, 13, 6), fill=255)  # chimney
    c.add(body, vg(16, 16, (150, 220, 255), (56, 150, 230)))
    c.add(roof, vg(16, 16, (255, 150, 96), (226, 80, 50)))
    return c.render()


def icon_gear():
    c = Px(16, 16)
    m, d = c.new()
    d.polygon(S(*sum(([x, y] for x, y in gfx.gear_polygon(8, 8, 7.4, 5.4, 8, 0.5,
                                                          rot=math.pi / 8)), [])), fill=255)
    d.ellipse(S(5.6, 5.6, 10.4, 10.4), fill=0)
    c.add(m, vg(16, 16, (214, 226, 240), (130, 150, 180)))
    return c.render()


def icon_update():
    c = Px(16, 16)
    m, d = c.new()
    w = 1.9 * SS
    box = S(2.2, 2.2, 13.8, 13.8)
    d.arc(box, 200, 330, fill=255, width=int(w))
    d.arc(box, 20, 150, fill=255, width=int(w))
    d.polygon(S(11.0, 1.4, 15.3, 4.8, 10.6, 6.6), fill=255)
    d.polygon(S(5.0, 14.6, 0.7, 11.2, 5.4, 9.4), fill=255)
    c.add(m, vg(16, 16, (130, 240, 160), (36, 170, 90)))
    return c.render()


def icon_help():
    c = Px(16, 16)
    disc, d = c.new()
    d.ellipse(S(0.6, 0.6, 15.4, 15.4), fill=255)
    q = gfx.mask(16, 16)
    pen = glyphs.Pen(q, gfx.mask(16, 16), [0, 0, 16 * SS, 16 * SS])
    glyphs.question_mark(pen, 0.5, 0.47, 0.78, 0.2)
    c.add(disc, vg(16, 16, (110, 190, 255), (30, 100, 210)))
    c.add(q, (255, 255, 255, 255))
    return c.render()


def icon_feedback():
    c = Px(16, 16)
    m, d = c.new()
    d.rounded_rectangle(S(0.8, 1.5, 15.2, 11.5), radius=3 * SS, fill=255)
    d.polygon(S(3.5, 10.5, 3.2, 15, 8, 10.5), fill=255)
    dots, dd = c.new()
    for x in (4.5, 8, 11.5):
        dd.ellipse(S(x - 1.1, 5.4, x + 1.1, 7.6), fill=255)
    c.add(m, vg(16, 16, (255, 214, 120), (246, 150, 40)))
    c.add(dots, (60, 40, 20, 255))
    return c.render()


def icon_note():
    c = Px(16, 16)
    m = gfx.mask(16, 16)
    pen = glyphs.Pen(m, gfx.mask(16, 16), [0, 0, 16 * SS, 16 * SS])
    glyphs.note(pen, 0.52, 0.50, 1.02, double=True)
    c.add(m, vg(16, 16, (196, 170, 255), (120, 84, 230)))
    return c.render()


def icon_star():
    c = Px(16, 16)
    m, d = c.new()
    d.polygon([(x * SS, y * SS) for x, y in gfx.star_points(8, 8.6, 7.6, 3.3)], fill=255)
    c.add(m, vg(16, 16, (255, 236, 130), (246, 170, 30)))
    return c.render()


def icon_drum():
    c = Px(16, 16)
    sticks, s = c.new()
    s.line(S(2, 1.5, 8.5, 7.5), fill=255, width=int(1.3 * SS))
    s.line(S(14, 1.5, 7.5, 7.5), fill=255, width=int(1.3 * SS))
    for x, y in ((2, 1.5), (14, 1.5)):
        s.ellipse(S(x - 1.2, y - 1.2, x + 1.2, y + 1.2), fill=255)
    shell, d = c.new()
    d.rectangle(S(1.5, 8, 14.5, 13), fill=255)
    d.ellipse(S(1.5, 10.6, 14.5, 15.0), fill=255)
    head, h = c.new()
    h.ellipse(S(1.5, 5.8, 14.5, 10.2), fill=255)
    bands, b = c.new()
    for x in (4.5, 8, 11.5):
        b.line(S(x, 10.3, x, 14.4), fill=255, width=int(0.9 * SS))
    bands = gfx.intersect(bands, shell)
    c.add(sticks, (226, 176, 110, 255))
    c.add(shell, vg(16, 16, (250, 100, 96), (190, 36, 46)))
    c.add(bands, (255, 214, 110, 255))
    c.add(head, vg(16, 16, (255, 255, 255), (214, 224, 236)))
    return c.render()


def icon_fan():
    """A folding fan (traditional instruments column)."""
    c = Px(16, 16)
    leaf, d = c.new()
    cx, cy = 8 * SS, 14 * SS
    d.pieslice([cx - 7.6 * SS, cy - 7.6 * SS * 1.55, cx + 7.6 * SS, cy + 7.6 * SS * 1.55],
               200, 340, fill=255)
    d.pieslice([cx - 2.6 * SS, cy - 4 * SS, cx + 2.6 * SS, cy + 4 * SS], 180, 360, fill=0)
    ribs, r = c.new()
    for k in range(7):
        a = math.radians(205 + k * 130 / 6)
        r.line([(cx, cy), (cx + 7.2 * SS * math.cos(a), cy + 11 * SS * math.sin(a))],
               fill=255, width=int(0.8 * SS))
    ribs = gfx.intersect(ribs, leaf)
    pivot, p = c.new()
    p.ellipse(S(6.6, 12.6, 9.4, 15.4), fill=255)
    c.add(leaf, vg(16, 16, (255, 120, 100), (200, 40, 50)))
    c.add(ribs, (255, 214, 120, 255))
    c.add(pivot, (255, 214, 120, 255))
    return c.render()


ICONS16 = {
    "00005": icon_home,
    "00006": icon_gear,
    "00007": icon_update,
    "00008": icon_help,
    "00009": icon_feedback,
    "00010": icon_note,
    "00011": icon_star,
    "00119": icon_drum,
    "00677": icon_fan,
}


# ---------------------------------------------------------------- 23 x 23

def img_button_gloss():
    """Neutral glossy overlay that every toolkit button is adorned with."""
    w = h = 23
    m = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(m), S(0.5, 0.5, 22.5, 22.5), 4 * SS)
    shine = gfx.vgradient(w * SS, h * SS, [(0.0, (255, 255, 255, 96)), (0.48, (255, 255, 255, 34)),
                                           (0.52, (255, 255, 255, 10)), (1.0, (255, 255, 255, 0))])
    rim = gfx.mask(w, h)
    gfx.rrect(ImageDraw.Draw(rim), S(0.5, 0.5, 22.5, 22.5), 4 * SS, fill=None, outline=255,
              width=SS)
    img = gfx.compose(gfx.canvas(w, h), gfx.fill(m, shine), gfx.fill(rim, (255, 255, 255, 60)))
    return gfx.reduce(img, w, h)


def img_add_song():
    c = Px(23, 23)
    m = gfx.mask(23, 23)
    pen = glyphs.Pen(m, gfx.mask(23, 23), [0, 0, 23 * SS, 23 * SS])
    glyphs.note(pen, 0.42, 0.46, 0.92)
    badge, b = c.new()
    b.ellipse(S(11.5, 11.5, 22, 22), fill=255)
    m = gfx.subtract(m, badge.filter(ImageFilter.MaxFilter(5)))
    plus, p = c.new()
    p.rectangle(S(15.8, 13.8, 17.7, 19.7), fill=255)
    p.rectangle(S(13.8, 15.8, 19.7, 17.7), fill=255)
    c.add(m, vg(23, 23, (150, 220, 255), (50, 140, 230)))
    c.add(badge, vg(23, 23, (130, 240, 150), (30, 170, 80)))
    c.add(plus, (255, 255, 255, 255))
    return c.render()


def img_delete():
    c = Px(23, 23)
    body, d = c.new()
    d.polygon(S(5, 7, 18, 7, 16.6, 21, 6.4, 21), fill=255)
    for x in (9, 11.5, 14):
        d.line(S(x, 9.5, x, 18.5), fill=0, width=int(1.1 * SS))
    lid, l_ = c.new()
    l_.rounded_rectangle(S(3, 4, 20, 6.2), radius=SS, fill=255)
    l_.rounded_rectangle(S(9, 1.5, 14, 4.5), radius=SS, fill=255)
    l_.rectangle(S(10.3, 2.8, 12.7, 4), fill=0)
    c.add(body, vg(23, 23, (214, 226, 240), (130, 150, 180)))
    c.add(lid, vg(23, 23, (255, 120, 110), (210, 50, 56)))
    return c.render()


IMGS23 = {"00111": img_button_gloss, "00248": img_add_song, "00213": img_delete}


# ---------------------------------------------------------------- message box

def msg_icon(kind):
    w = 41 if kind == "question" else 40
    h = 40
    s = SS
    cx, cy = w * s / 2, h * s / 2
    body = gfx.mask(w, h)
    d = ImageDraw.Draw(body)
    if kind == "warning":
        pts = [(cx, 2.5 * s), (w * s - 1.8 * s, 36.2 * s), (1.8 * s, 36.2 * s)]
        d.polygon(pts, fill=255)
        body = body.filter(ImageFilter.MaxFilter(2 * s + 1)).filter(ImageFilter.GaussianBlur(0.3))
        top, bottom = (255, 206, 96), (238, 124, 20)
        gloss_box = [cx - 8 * s, 8 * s, cx + 8 * s, 20 * s]
    else:
        r = 18 * s
        gfx.circle(d, cx, cy, r)
        top, bottom = {"information": ((104, 184, 255), (22, 94, 214)),
                       "question": ((104, 184, 255), (22, 94, 214)),
                       "error": ((255, 118, 108), (200, 28, 40))}[kind]
        gloss_box = [cx - 13 * s, cy - 16.5 * s, cx + 13 * s, cy - 1 * s]
    grad = gfx.vgradient(w * s, h * s, [(0.0, top), (1.0, bottom)])
    gloss = gfx.mask(w, h)
    ImageDraw.Draw(gloss).ellipse(gloss_box, fill=255)
    gloss = gfx.intersect(gfx.blur(gloss, 1.2 * s), body)
    gloss_grad = gfx.vgradient(w * s, h * s, [(0.0, (255, 255, 255, 120)),
                                              (0.55, (255, 255, 255, 0)), (1.0, (255, 255, 255, 0))])
    sym = gfx.mask(w, h)
    pen = glyphs.Pen(sym, gfx.mask(w, h), [cx - 20 * s, cy - 20 * s, cx + 20 * s, cy + 20 * s])
    if kind == "information":
        pen.circle(0.5, 0.27, 0.075)
        pen.line([(0.44, 0.44), (0.52, 0.44), (0.52, 0.74)], 0.12)
        pen.line([(0.42, 0.76), (0.60, 0.76)], 0.09)
    elif kind == "error":
        pen.line([(0.34, 0.34), (0.66, 0.66)], 0.12)
        pen.line([(0.66, 0.34), (0.34, 0.66)], 0.12)
    elif kind == "warning":
        glyphs.exclamation(pen, 0.5, 0.60, 0.58, 0.19)
    else:
        glyphs.question_mark(pen, 0.5, 0.47, 0.62, 0.19)
    img = gfx.compose(gfx.canvas(w, h),
                      gfx.shadow(body, (0, s), 1.2 * s, (0, 0, 20, 110)),
                      gfx.fill(body, grad), gfx.fill(gloss, gloss_grad),
                      gfx.shadow(sym, (0, s // 2), 0.8 * s, (0, 0, 30, 90)),
                      gfx.fill(sym, (255, 255, 255, 255)))
    return gfx.reduce(img, w, h)


def main():
    for code, fn in ICONS16.items():
        fn().save(gfx.out_path("assets", "image", "%s[16x16x8BPP].png" % code))
    for code, fn in IMGS23.items():
        fn().save(gfx.out_path("assets", "Imgs", "%s[23x23x8BPP].png" % code))
    for kind in ("information", "error", "warning", "question"):
        msg_icon(kind).save(gfx.out_path("src", "resources", "data", "icon_%s.png" % kind))


if __name__ == "__main__":
    main()
