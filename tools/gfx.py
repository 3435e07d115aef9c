#!/usr/bin/python3
"""Shared drawing helpers for the asset generators.

Everything is drawn at SS times the final size and reduced with a high-quality
filter at the end, so edges come out anti-aliased. Glyphs are drawn as white
shapes on 'L' masks; the styling (gradients, glows, shadows) is applied to the
masks afterwards, which keeps every icon family visually consistent.
"""
import math
import os

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CJK_FONT = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
CJK_FONT_BOLD = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
CJK_SC_INDEX = 2

# The product palette.
NAVY_DEEP = (8, 14, 38)
NAVY = (16, 30, 72)
INDIGO = (44, 42, 122)
BLUE = (40, 96, 200)
CYAN = (56, 214, 236)
TEAL = (28, 178, 168)
ICE = (214, 246, 255)
AMBER = (255, 178, 64)
CORAL = (255, 104, 86)
RED = (226, 52, 58)
GREEN = (62, 196, 104)
WHITE = (255, 255, 255)


def out_path(*parts):
    path = os.path.join(ROOT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def cjk_font(px, bold=False):
    return ImageFont.truetype(CJK_FONT_BOLD if bold else CJK_FONT, px, index=CJK_SC_INDEX)


def mask(w, h, ss=SS):
    return Image.new("L", (w * ss, h * ss), 0)


def canvas(w, h, ss=SS, colour=(0, 0, 0, 0)):
    return Image.new("RGBA", (w * ss, h * ss), colour)


def reduce(img, w, h):
    """Reduce a supersampled picture to its final size (alpha-aware)."""
    return img.resize((w, h), Image.LANCZOS)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a) if len(c) == 3 else tuple(c)


def mix(c0, c1, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1))


def lighten(c, t):
    return mix(c[:3], WHITE, t)


def darken(c, t):
    return mix(c[:3], (0, 0, 0), t)


# ---------------------------------------------------------------- gradients

def vgradient(w, h, stops):
    """Vertical gradient; stops = [(pos 0..1, (r,g,b[,a])), ...]."""
    ys = np.linspace(0.0, 1.0, h)
    cols = _interp_stops(ys, stops)
    arr = np.repeat(cols[:, None, :], w, axis=1)
    return Image.fromarray(arr.astype(np.uint8), "RGBA")


def dgradient(w, h, stops, angle_deg=45.0):
    """Linear gradient along a direction (0 deg = left to right, 90 = top to bottom)."""
    a = math.radians(angle_deg)
    xs, ys = np.meshgrid(np.linspace(0, 1, w), np.linspace(0, 1, h))
    proj = xs * math.cos(a) + ys * math.sin(a)
    proj = (proj - proj.min()) / max(1e-9, proj.max() - proj.min())
    cols = _interp_stops(proj.ravel(), stops).reshape(h, w, 4)
    return Image.fromarray(cols.astype(np.uint8), "RGBA")


def radial(w, h, cx, cy, r, stops):
    xs, ys = np.meshgrid(np.arange(w) + 0.5, np.arange(h) + 0.5)
    d = np.clip(np.hypot(xs - cx, ys - cy) / r, 0, 1)
    cols = _interp_stops(d.ravel(), stops).reshape(h, w, 4)
    return Image.fromarray(cols.astype(np.uint8), "RGBA")


def _interp_stops(pos, stops):
    pos = np.asarray(pos, dtype=np.float64)
    sp = np.array([s[0] for s in stops], dtype=np.float64)
    sc = np.array([rgba(s[1]) for s in stops], dtype=np.float64)
    out = np.empty((pos.size, 4))
    for ch in range(4):
        out[:, ch] = np.interp(pos, sp, sc[:, ch])
    return np.round(out)


# ---------------------------------------------------------------- mask ops

def fill(m, colour_or_img):
    """Colour a mask: returns an RGBA layer whose alpha is mask * colour alpha."""
    if isinstance(colour_or_img, Image.Image):
        src = colour_or_img.resize(m.size) if colour_or_img.size != m.size else colour_or_img
    else:
        src = Image.new("RGBA", m.size, rgba(colour_or_img))
    r, g, b, a = src.split()
    a = ImageChops.multiply(a, m)
    return Image.merge("RGBA", (r, g, b, a))


def blur(m, radius):
    return m.filter(ImageFilter.GaussianBlur(radius))


def glow(m, colour, radius, strength=1.0):
    g = blur(m, radius)
    if strength != 1.0:
        g = g.point(lambda v: min(255, int(v * strength)))
    return fill(g, colour)


def shadow(m, offset, radius, colour=(0, 0, 0, 140)):
    s = Image.new("L", m.size, 0)
    s.paste(m, offset)
    return fill(blur(s, radius), colour)


def outline_mask(m, width):
    """A ring of about `width` pixels around the shapes of m (dilate minus m)."""
    size = int(width) * 2 + 1
    grown = m.filter(ImageFilter.MaxFilter(size if size % 2 else size + 1))
    return grown


def subtract(a, b):
    return ImageChops.subtract(a, b)


def union(a, b):
    return ImageChops.lighter(a, b)


def intersect(a, b):
    return ImageChops.multiply(a, b)


def compose(base, *layers):
    out = base
    for layer in layers:
        if layer is not None:
            out = Image.alpha_composite(out, layer)
    return out


# ---------------------------------------------------------------- shapes

def rrect(d, box, r, fill=255, outline=None, width=1):
    d.rounded_rectangle([round(v) for v in box], radius=round(r), fill=fill, outline=outline,
                        width=round(width))


def circle(d, cx, cy, r, fill=255, outline=None, width=1):
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fill, outline=outline, width=round(width))


def ring(d, cx, cy, r, w, fill=255):
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=fill, width=round(w))


def line(d, pts, w, fill=255, caps=True):
    pts = [(float(x), float(y)) for x, y in pts]
    d.line(pts, fill=fill, width=round(w), joint="curve")
    if caps:
        for x, y in (pts[0], pts[-1]):
            circle(d, x, y, w / 2.0, fill=fill)


def arc(d, cx, cy, r, start, end, w, fill=255, caps=True):
    """Arc of centre radius r (stroke centred on r), angles in degrees, clockwise from 3 o'clock."""
    d.arc([cx - r - w / 2, cy - r - w / 2, cx + r + w / 2, cy + r + w / 2], start, end,
          fill=fill, width=round(w))
    if caps:
        for a in (start, end):
            t = math.radians(a)
            circle(d, cx + r * math.cos(t), cy + r * math.sin(t), w / 2.0, fill=fill)


def polygon(d, pts, fill=255):
    d.polygon([(float(x), float(y)) for x, y in pts], fill=fill)


def arrow_head(d, tip, direction_deg, length, half_width, fill=255):
    a = math.radians(direction_deg)
    bx, by = tip[0] - length * math.cos(a), tip[1] - length * math.sin(a)
    nx, ny = -math.sin(a), math.cos(a)
    polygon(d, [tip, (bx + nx * half_width, by + ny * half_width),
                (bx - nx * half_width, by - ny * half_width)], fill=fill)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle_points(cx, cy, r, pinch=0.22, rot=-90):
    """Four-pointed sparkle."""
    return star_points(cx, cy, r, r * pinch, n=4, rot=rot)


def text_mask(size, text, font, centre, ss=1):
    m = Image.new("L", size, 0)
    d = ImageDraw.Draw(m)
    d.text(centre, text, font=font, fill=255, anchor="mm")
    return m


def gear_polygon(cx, cy, r_out, r_in, teeth, tooth_frac=0.5, rot=0.0, steps=6):
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        base = rot + i * step
        half = step * tooth_frac / 2
        slope = step * 0.08
        for a, r in ((base - half - slope, r_in), (base - half, r_out), (base + half, r_out),
                     (base + half + slope, r_in)):
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        # valley arc
        a0, a1 = base + half + slope, base + step - half - slope
        for k in range(1, steps):
            a = a0 + (a1 - a0) * k / steps
            pts.append((cx + r_in * math.cos(a), cy + r_in * math.sin(a)))
    return pts
