#!/usr/bin/python3
"""The six main-window backgrounds bkg0.jpg .. bkg5.jpg (720 x 480).

Each has its own dominant colour so that the theme colour taken from its
average differs clearly. The middle of the window (the page area) stays calm:
decoration is faint there and stronger along the edges and in the top band.
"""
import math
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import gfx

W, H = 720, 480
K = 2  # supersampling for the line work
SW, SH = W * K, H * K


def base_gradient(top, bottom, glow_xy, glow_col, glow_r):
    img = gfx.vgradient(SW, SH, [(0.0, top), (1.0, bottom)])
    light = gfx.radial(SW, SH, glow_xy[0] * K, glow_xy[1] * K, glow_r * K,
                       [(0.0, glow_col), (1.0, glow_col[:3] + (0,))])
    return Image.alpha_composite(img, light)


def calm_mask():
    """1 at the edges, low in the page area (x 10..710, y 117..471)."""
    xs, ys = np.meshgrid(np.linspace(0, 1, SW), np.linspace(0, 1, SH))
    dx = np.abs(xs - 0.5) * 2
    dy = np.abs(ys - 0.6) / 0.4
    d = np.clip(np.maximum(dx ** 3, np.clip(dy, 0, 1) ** 3), 0, 1)
    return 0.35 + 0.65 * d


def overlay(img, layer_rgba, weight=None):
    if weight is not None:
        arr = np.asarray(layer_rgba).astype(np.float64)
        arr[..., 3] *= weight
        layer_rgba = Image.fromarray(arr.astype(np.uint8), "RGBA")
    return Image.alpha_composite(img, layer_rgba)


def bokeh(rnd, n, colours, rmin, rmax, region=(0, 0, W, H), alpha=(20, 60), blur=3):
    layer = Image.new("RGBA", (SW, SH), (0, 0, 0, 0))
    for _ in range(n):
        x = rnd.uniform(region[0], region[2]) * K
        y = rnd.uniform(region[1], region[3]) * K
        r = rnd.uniform(rmin, rmax) * K
        col = rnd.choice(colours)
        a = rnd.randint(*alpha)
        disc = Image.new("RGBA", (SW, SH), (0, 0, 0, 0))
        d = ImageDraw.Draw(disc)
        d.ellipse([x - r, y - r, x + r, y + r], fill=col + (a,), outline=col + (min(255, a + 30),),
                  width=max(1, int(r * 0.08)))
        layer = Image.alpha_composite(layer, disc)
    return layer.filter(ImageFilter.GaussianBlur(blur * K))


def wave_lines(strands, y0, amp, colour, alpha, width, phase=0.0, freq=1.6, spread=10):
    layer = Image.new("RGBA", (SW, SH), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for i in range(strands):
        t = i / max(1, strands - 1)
        pts = []
        for xi in range(0, W + 8, 4):
            x = xi / W
            env = 0.55 + 0.45 * math.sin(math.pi * x)
            y = y0 + (t - 0.5) * spread + amp * env * math.sin(
                2 * math.pi * (freq * x + phase + 0.12 * t)) * (0.6 + 0.4 * math.cos(3 * x + t))
            pts.append((xi * K, y * K))
        a = int(alpha * (0.4 + 0.6 * math.sin(math.pi * (t * 0.9 + 0.05))))
        d.line(pts, fill=colour + (a,), width=int(width * K))
    return layer


def eq_bars(rnd, y_base, max_h, colour, alpha, bar_w=10, gap=4, x0=0, x1=W):
    layer = Image.new("RGBA", (SW, SH), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    x = x0
    i = 0
    while x + bar_w <= x1:
        env = 0.45 + 0.55 * abs(math.sin(i * 0.23)) * (0.6 + 0.4 * rnd.random())
        h = max_h * env
        for seg in range(int(h // 6)):
            yy = y_base - seg * 6
            a = int(alpha * (1 - seg * 6 / (max_h + 1)))
            d.rectangle([x * K, (yy - 4) * K, (x + bar_w) * K, yy * K], fill=colour + (a,))
        x += bar_w + gap
        i += 1
    return layer


def staff(y0, gap, colour, alpha, width=1.2, bend=14, phase=0.0):
    layer = Image.new("RGBA", (SW, SH), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for k in range(5):
        pts = []
        for xi in range(0, W + 8, 4):
            x = xi / W
            y = y0 + k * gap + bend * math.sin(2 * math.pi * (0.8 * x + phase))
            pts.append((xi * K, y * K))
        d.line(pts, fill=colour + (alpha,), width=max(1, int(width * K)))
    return layer


def staff_notes(rnd, y0, gap, colour, alpha, xs, bend=14, phase=0.0):
    layer = Image.new("RGBA", (SW, SH), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for x in xs:
        xx = x / W
        base = y0 + bend * math.sin(2 * math.pi * (0.8 * xx + phase))
        step = rnd.randint(0, 8)
        y = base + step * gap / 2
        rx, ry = gap * 0.62, gap * 0.46
        d.ellipse([(x - rx) * K, (y - ry) * K, (x + rx) * K, (y + ry) * K],
                  fill=colour + (alpha,))
        d.line([((x + rx - 0.6) * K, y * K), ((x + rx - 0.6) * K, (y - gap * 3.2) * K)],
               fill=colour + (alpha,), width=int(1.4 * K))
    return layer


def rings(cx, cy, radii, colour, alpha, width=2):
    layer = Image.new("RGBA", (SW, SH), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for i, r in enumerate(radii):
        a = int(alpha * (1 - i / (len(radii) + 1)))
        d.ellipse([(cx - r) * K, (cy - r) * K, (cx + r) * K, (cy + r) * K],
                  outline=colour + (a,), width=int(width * K))
    return layer.filter(ImageFilter.GaussianBlur(0.6 * K))


def top_band(img, colour, alpha):
    """A soft darker band behind the title and the navigation bar."""
    band = gfx.vgradient(SW, SH, [(0.0, colour + (alpha,)), (100 / H, colour + (int(alpha * 0.5),)),
                                  (140 / H, colour + (0,)), (1.0, colour + (0,))])
    return Image.alpha_composite(img, band)


def finish(img, seed):
    img = img.resize((W, H), Image.LANCZOS).convert("RGB")
    arr = np.asarray(img).astype(np.float64)
    rng = np.random.default_rng(seed)
    arr += rng.normal(0, 1.1, arr.shape[:2])[..., None]  # fine grain against banding
    return Image.fromarray(np.clip(np.round(arr), 0, 255).astype(np.uint8), "RGB")


def bkg_teal(rnd):
    img = base_gradient((18, 92, 104), (8, 46, 58), (560, 80), (60, 190, 190, 120), 420)
    img = top_band(img, (4, 30, 40), 70)
    img = overlay(img, wave_lines(14, 420, 34, (120, 240, 230), 70, 1.3, phase=0.1))
    img = overlay(img, wave_lines(8, 70, 14, (170, 250, 240), 40, 1.0, phase=0.45, freq=2.2))
    img = overlay(img, bokeh(rnd, 26, [(120, 240, 220), (230, 255, 250)], 6, 26), calm_mask())
    return img


def bkg_navy(rnd):
    img = base_gradient((28, 44, 110), (10, 16, 52), (160, 40), (80, 120, 230, 120), 460)
    img = overlay(img, gfx.radial(SW, SH, 640 * K, 470 * K, 320 * K,
                                  [(0.0, (40, 200, 236, 70)), (1.0, (40, 200, 236, 0))]))
    img = top_band(img, (6, 10, 40), 80)
    img = overlay(img, staff(60, 7, (150, 200, 255), 36, bend=8, phase=0.2))
    img = overlay(img, wave_lines(10, 440, 22, (90, 220, 255), 70, 1.2, phase=0.3, freq=1.2))
    img = overlay(img, bokeh(rnd, 34, [(90, 200, 255), (150, 140, 255), (255, 190, 110)], 5, 24),
                  calm_mask())
    return img


def bkg_purple(rnd):
    img = base_gradient((70, 36, 120), (26, 12, 58), (600, 120), (200, 110, 255, 110), 440)
    img = top_band(img, (20, 6, 40), 70)
    img = overlay(img, eq_bars(rnd, 478, 90, (220, 150, 255), 60, bar_w=12, gap=5))
    img = overlay(img, eq_bars(rnd, 88, 26, (240, 200, 255), 26, bar_w=6, gap=4, x0=470, x1=720))
    img = overlay(img, bokeh(rnd, 24, [(230, 150, 255), (255, 200, 240)], 6, 24), calm_mask())
    return img


def bkg_wine(rnd):
    img = base_gradient((112, 28, 46), (44, 8, 20), (650, 420), (255, 110, 90, 100), 420)
    img = top_band(img, (30, 4, 12), 70)
    img = overlay(img, rings(700, 470, range(60, 520, 34), (255, 170, 150), 50, 1.6))
    img = overlay(img, rings(20, 10, range(40, 200, 30), (255, 190, 170), 30, 1.2))
    img = overlay(img, bokeh(rnd, 22, [(255, 150, 120), (255, 210, 170)], 6, 22), calm_mask())
    return img


def bkg_forest(rnd):
    img = base_gradient((30, 92, 54), (10, 40, 24), (140, 440), (120, 220, 120, 100), 440)
    img = top_band(img, (6, 30, 14), 70)
    img = overlay(img, staff(396, 9, (200, 255, 200), 60, width=1.3, bend=18, phase=0.05))
    img = overlay(img, staff_notes(rnd, 396, 9, (210, 255, 210), 60, [60, 170, 250, 600, 670],
                                   bend=18, phase=0.05))
    img = overlay(img, staff(50, 6, (210, 255, 210), 30, width=1.0, bend=6, phase=0.6))
    img = overlay(img, bokeh(rnd, 22, [(180, 255, 170), (250, 255, 210)], 5, 22), calm_mask())
    return img


def bkg_slate(rnd):
    img = gfx.vgradient(SW, SH, [(0.0, (52, 66, 92)), (0.55, (40, 50, 72)), (1.0, (88, 56, 40))])
    img = overlay(img, gfx.radial(SW, SH, 560 * K, 520 * K, 460 * K,
                                  [(0.0, (255, 140, 50, 150)), (1.0, (255, 140, 50, 0))]))
    img = top_band(img, (16, 22, 34), 70)
    # a mirrored waveform silhouette along the bottom edge
    layer = Image.new("RGBA", (SW, SH), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for xi in range(0, W, 3):
        x = xi / W
        h = 10 + 26 * abs(math.sin(9 * x) * math.sin(2.3 * x + 1)) * (0.6 + 0.4 * rnd.random())
        d.line([(xi * K, (476 - h) * K), (xi * K, 478 * K)], fill=(255, 190, 120, 70),
               width=int(1.6 * K))
    img = overlay(img, layer)
    img = overlay(img, bokeh(rnd, 24, [(255, 180, 100), (180, 200, 240)], 5, 22), calm_mask())
    return img


THEMES = [bkg_teal, bkg_navy, bkg_purple, bkg_wine, bkg_forest, bkg_slate]


def main():
    for i, fn in enumerate(THEMES):
        rnd = random.Random(1000 + i)
        img = finish(fn(rnd), 2000 + i)
        img.save(gfx.out_path("assets", "image", "bkg%d.jpg" % i), "JPEG", quality=92,
                 optimize=False, subsampling=0)


if __name__ == "__main__":
    main()
