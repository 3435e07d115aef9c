#!/usr/bin/python3
"""Symbol glyphs shared by the navigation, page-button and product pictures.

Each glyph draws white shapes into two masks: `main` (the body of the symbol)
and `accent` (a detail in the warm accent colour). Coordinates are in a unit
box (0..1 on both axes) that the Pen maps onto the picture.
"""
import math

from PIL import ImageDraw

import gfx


class Pen:
    def __init__(self, main, accent, box):
        self.m = ImageDraw.Draw(main)
        self.a = ImageDraw.Draw(accent)
        self.main_img, self.accent_img = main, accent
        self.x0, self.y0, self.x1, self.y1 = box
        self.s = min(self.x1 - self.x0, self.y1 - self.y0)

    def p(self, x, y):
        return (self.x0 + x * self.s, self.y0 + y * self.s)

    def pts(self, seq):
        return [self.p(x, y) for x, y in seq]

    def w(self, v):
        return v * self.s

    # drawing shortcuts in unit coordinates -------------------------------
    def rrect(self, x0, y0, x1, y1, r, d=None, fill=255, outline=None, width=0.0):
        d = d or self.m
        gfx.rrect(d, [*self.p(x0, y0), *self.p(x1, y1)], self.w(r), fill=fill,
                  outline=outline, width=self.w(width) if width else 1)

    def circle(self, x, y, r, d=None, fill=255):
        cx, cy = self.p(x, y)
        gfx.circle(d or self.m, cx, cy, self.w(r), fill=fill)

    def ring(self, x, y, r, w, d=None, fill=255):
        cx, cy = self.p(x, y)
        rr = self.w(r) + self.w(w) / 2
        gfx.ring(d or self.m, cx, cy, rr, self.w(w), fill=fill)

    def line(self, seq, w, d=None, fill=255, caps=True):
        gfx.line(d or self.m, self.pts(seq), self.w(w), fill=fill, caps=caps)

    def arc(self, x, y, r, a0, a1, w, d=None, fill=255, caps=True):
        cx, cy = self.p(x, y)
        gfx.arc(d or self.m, cx, cy, self.w(r), a0, a1, self.w(w), fill=fill, caps=caps)

    def poly(self, seq, d=None, fill=255):
        gfx.polygon(d or self.m, self.pts(seq), fill=fill)

    def head(self, tip, deg, length, half, d=None, fill=255):
        gfx.arrow_head(d or self.m, self.p(*tip), deg, self.w(length), self.w(half), fill=fill)


STROKE = 0.085


# ------------------------------------------------------------- music / styles

def note(p, x=0.5, y=0.5, size=1.0, d=None, fill=255, double=False):
    """A quaver (or a beamed pair when double) centred roughly at x, y."""
    s = size
    hx, hy = x - 0.16 * s, y + 0.26 * s
    p.m if d is None else d
    dd = d or p.m
    cx, cy = p.p(hx, hy)
    r = p.w(0.13 * s)
    dd.ellipse([cx - r * 1.15, cy - r * 0.85, cx + r * 1.15, cy + r * 0.85], fill=fill)
    sx = hx + 0.135 * s
    p.line([(sx, hy - 0.02 * s), (sx, y - 0.34 * s)], 0.07 * s, d=dd, fill=fill, caps=False)
    if double:
        hx2 = hx + 0.42 * s
        cx2, cy2 = p.p(hx2, hy - 0.08 * s)
        dd.ellipse([cx2 - r * 1.15, cy2 - r * 0.85, cx2 + r * 1.15, cy2 + r * 0.85], fill=fill)
        sx2 = hx2 + 0.135 * s
        p.line([(sx2, hy - 0.10 * s), (sx2, y - 0.42 * s)], 0.07 * s, d=dd, fill=fill, caps=False)
        p.poly([(sx - 0.035 * s, y - 0.36 * s), (sx2 + 0.035 * s, y - 0.44 * s),
                (sx2 + 0.035 * s, y - 0.30 * s), (sx - 0.035 * s, y - 0.22 * s)], d=dd, fill=fill)
    else:
        p.poly([(sx - 0.035 * s, y - 0.36 * s), (sx + 0.03 * s, y - 0.36 * s),
                (sx + 0.26 * s, y - 0.16 * s), (sx + 0.20 * s, y - 0.06 * s),
                (sx + 0.03 * s, y - 0.20 * s)], d=dd, fill=fill)


def styles(p):
    """Music styles: a note beside a grid of genre tiles."""
    note(p, 0.34, 0.48, 0.95, double=False)
    for i in range(2):
        for j in range(2):
            x0, y0 = 0.60 + i * 0.19, 0.16 + j * 0.19
            target = p.a if (i + j) % 2 == 0 else p.m
            p.rrect(x0, y0, x0 + 0.15, y0 + 0.15, 0.035, d=target)


def metronome(p):
    """Tempo: a metronome with its pendulum."""
    p.poly([(0.30, 0.90), (0.70, 0.90), (0.60, 0.12), (0.40, 0.12)])
    # hollow the body
    p.poly([(0.375, 0.80), (0.625, 0.80), (0.552, 0.22), (0.448, 0.22)], fill=0)
    p.rrect(0.24, 0.84, 0.76, 0.93, 0.03)
    # pendulum
    p.line([(0.50, 0.74), (0.70, 0.24)], STROKE * 0.8)
    p.line([(0.50, 0.74), (0.70, 0.24)], STROKE * 0.8, d=p.a)
    p.rrect(0.565, 0.42, 0.685, 0.52, 0.02, d=p.a)
    p.circle(0.50, 0.74, 0.045)


def microphone(p, accent_dot=False):
    """Dry vocal: a studio microphone."""
    p.rrect(0.36, 0.08, 0.64, 0.58, 0.14)
    # grille lines cut into the head
    for y in (0.22, 0.31, 0.40):
        p.line([(0.41, y), (0.59, y)], 0.025, fill=0)
    p.arc(0.50, 0.42, 0.23, 0, 180, STROKE, caps=True)
    p.line([(0.50, 0.69), (0.50, 0.85)], STROKE, caps=False)
    p.rrect(0.33, 0.83, 0.67, 0.91, 0.04)
    if accent_dot:
        p.circle(0.80, 0.20, 0.12, d=p.a)


def piano(p):
    """Sound source: piano keys under a sound-bank wave."""
    x0, x1, y0, y1 = 0.10, 0.90, 0.34, 0.90
    p.rrect(x0, y0, x1, y1, 0.06)
    n = 5
    kw = (x1 - x0) / n
    for i in range(1, n):
        x = x0 + i * kw
        p.line([(x, y0 + 0.03), (x, y1 - 0.03)], 0.022, fill=0, caps=False)
    for i in (1, 2, 4):
        x = x0 + i * kw
        p.rrect(x - 0.055, y0 - 0.001, x + 0.055, y0 + 0.32, 0.015, fill=0)
        p.rrect(x - 0.035, y0 - 0.001, x + 0.035, y0 + 0.30, 0.012, d=p.a)
    # sound-bank wave above
    pts = [(0.14 + 0.72 * t / 40, 0.18 - 0.07 * math.sin(t / 40 * 2 * math.pi * 1.5))
           for t in range(41)]
    p.line(pts, 0.055)


def sliders(p):
    """Final settings: three horizontal sliders with knobs."""
    for y, k in ((0.24, 0.66), (0.50, 0.32), (0.76, 0.56)):
        p.line([(0.12, y), (0.88, y)], 0.06)
        p.circle(k, y, 0.105, fill=0)
        p.circle(k, y, 0.085, d=p.a)
        p.ring(k, y, 0.085, 0.0, fill=255)


def mixer(p):
    """Mixing: vertical faders with a level meter."""
    xs = (0.20, 0.40, 0.60, 0.80)
    knobs = (0.62, 0.34, 0.52, 0.28)
    for x, k in zip(xs, knobs):
        p.line([(x, 0.10), (x, 0.90)], 0.045)
        p.rrect(x - 0.085, k - 0.06, x + 0.085, k + 0.06, 0.03, fill=0)
        p.rrect(x - 0.07, k - 0.045, x + 0.07, k + 0.045, 0.025, d=p.a)


def export_box(p):
    """Export: an arrow leaving an open tray."""
    p.line([(0.14, 0.52), (0.14, 0.88), (0.86, 0.88), (0.86, 0.52)], STROKE)
    p.line([(0.50, 0.70), (0.50, 0.22)], STROKE, d=p.a)
    p.head((0.50, 0.06), -90, 0.24, 0.19, d=p.a)


def app_grid(p):
    """Other products: a 2x2 grid of app tiles, one of them highlighted."""
    for i in range(2):
        for j in range(2):
            x0, y0 = 0.10 + i * 0.43, 0.10 + j * 0.43
            if (i, j) == (1, 0):
                p.circle(x0 + 0.185, y0 + 0.185, 0.185, d=p.a)
            else:
                p.rrect(x0, y0, x0 + 0.37, y0 + 0.37, 0.09)


def play_sparkle(p):
    """Generation: a play triangle with a sparkle."""
    p.poly([(0.18, 0.16), (0.18, 0.88), (0.76, 0.52)])
    p.poly(gfx.sparkle_points(0.80, 0.20, 0.19), d=p.a)
    p.poly(gfx.sparkle_points(0.64, 0.06, 0.07), d=p.a)


# ------------------------------------------------------------- page buttons

def waveform_pts(x0, x1, yc, amp, n=9, seed=3):
    import random
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        x = x0 + (x1 - x0) * i / (n - 1)
        env = math.sin(math.pi * (i + 0.5) / n)
        out.append((x, amp * (0.35 + 0.65 * env) * (0.6 + 0.4 * rnd.random())))
    return out


def wave_bars(p, x0, x1, yc, amp, n=9, w=0.05, d=None, seed=3):
    for x, h in waveform_pts(x0, x1, yc, amp, n, seed):
        p.line([(x, yc - h), (x, yc + h)], w, d=d)


def import_wave(p):
    """Import a file into the waveform: a down arrow dropping into the wave."""
    wave_bars(p, 0.10, 0.90, 0.70, 0.22, n=11, w=0.048)
    p.rrect(0.36, 0.02, 0.64, 0.36, 0.03, fill=0)
    p.line([(0.50, 0.06), (0.50, 0.32)], STROKE, d=p.a)
    p.head((0.50, 0.50), 90, 0.20, 0.17, d=p.a)


def record(p):
    microphone(p, accent_dot=False)
    # red recording dot drawn by the caller through the accent channel
    p.circle(0.83, 0.17, 0.14, fill=0)
    p.circle(0.83, 0.17, 0.11, d=p.a)


def analyse(p):
    """Waveform analysis: wave with a magnifier over it."""
    wave_bars(p, 0.06, 0.70, 0.44, 0.30, n=9, w=0.05, seed=5)
    p.circle(0.60, 0.56, 0.23, fill=0)
    p.ring(0.60, 0.56, 0.165, 0.075, d=p.a)
    p.line([(0.76, 0.73), (0.92, 0.89)], 0.11, d=p.a)


def start_big(p):
    p.poly([(0.20, 0.12), (0.20, 0.90), (0.80, 0.51)])
    p.poly(gfx.sparkle_points(0.84, 0.16, 0.16), d=p.a)
    p.poly(gfx.sparkle_points(0.94, 0.42, 0.07), d=p.a)


def circular_arrow(p, cx, cy, r, w, a0, a1, head_len, head_half, d=None):
    """Arc from a0 to a1 degrees (clockwise on screen) ending in an arrow head."""
    p.arc(cx, cy, r, a0, a1, w, d=d, caps=True)
    t = math.radians(a1)
    ex, ey = cx + r * math.cos(t), cy + r * math.sin(t)
    dx, dy = -math.sin(t), math.cos(t)
    tip = (ex + dx * head_len * 0.75, ey + dy * head_len * 0.75)
    p.head(tip, math.degrees(math.atan2(dy, dx)), head_len, head_half, d=d)


def reset(p):
    circular_arrow(p, 0.50, 0.52, 0.33, STROKE * 1.15, -60, 235, 0.26, 0.17)
    p.circle(0.50, 0.52, 0.08, d=p.a)


def play(p):
    p.poly([(0.24, 0.10), (0.24, 0.90), (0.86, 0.50)])


def pause(p):
    p.rrect(0.22, 0.12, 0.42, 0.88, 0.05)
    p.rrect(0.58, 0.12, 0.78, 0.88, 0.05)


def export_big(p):
    """Export a finished work: a disc with an arrow leaving it."""
    p.ring(0.42, 0.58, 0.30, 0.08)
    p.circle(0.42, 0.58, 0.07)
    p.arc(0.42, 0.58, 0.19, 200, 250, 0.035, caps=True)
    p.circle(0.80, 0.24, 0.22, fill=0)
    p.line([(0.56, 0.48), (0.86, 0.18)], STROKE, d=p.a)
    p.poly([(0.93, 0.11), (0.65, 0.15), (0.89, 0.39)], d=p.a)


# ------------------------------------------------------------- products

def sound_card(p):
    """An audio interface: a box with two knobs, a level meter and jacks."""
    p.rrect(0.06, 0.24, 0.94, 0.80, 0.09)
    p.rrect(0.11, 0.29, 0.89, 0.75, 0.06, fill=0)
    for x in (0.28, 0.52):
        p.ring(x, 0.46, 0.085, 0.045)
        p.line([(x, 0.46), (x + 0.05, 0.39)], 0.04)
    for i, hgt in enumerate((0.10, 0.16, 0.22, 0.28)):
        x = 0.68 + i * 0.05
        p.rrect(x, 0.58 - hgt, x + 0.032, 0.58, 0.01, d=p.a)
    for x in (0.26, 0.42, 0.58):
        p.circle(x, 0.66, 0.035)
    p.rrect(0.22, 0.80, 0.30, 0.86, 0.01)
    p.rrect(0.70, 0.80, 0.78, 0.86, 0.01)


def vocal_tune(p):
    """Vocal tuning: a microphone with a pitch curve snapping to a line."""
    p.rrect(0.12, 0.10, 0.40, 0.52, 0.14)
    for y in (0.22, 0.30, 0.38):
        p.line([(0.17, y), (0.35, y)], 0.022, fill=0)
    p.arc(0.26, 0.38, 0.20, 0, 180, 0.06)
    p.line([(0.26, 0.64), (0.26, 0.80)], 0.06, caps=False)
    p.rrect(0.12, 0.79, 0.40, 0.86, 0.03)
    pts = []
    for i in range(41):
        t = i / 40
        y = 0.58 - 0.16 * math.sin(t * math.pi * 2.2) * (1 - t)
        pts.append((0.50 + 0.44 * t, y))
    p.line(pts, 0.05, d=p.a)
    for y in (0.30, 0.58, 0.86):
        p.line([(0.52, y), (0.94, y)], 0.018, caps=False)


def beat_target(p):
    """Beat calibration: a target with beat ticks and a centred hit."""
    p.ring(0.50, 0.50, 0.36, 0.07)
    p.ring(0.50, 0.50, 0.19, 0.06)
    p.circle(0.50, 0.50, 0.075, d=p.a)
    for a in range(0, 360, 45):
        t = math.radians(a)
        r0, r1 = 0.45, 0.50 if a % 90 else 0.53
        p.line([(0.5 + r0 * math.cos(t), 0.5 + r0 * math.sin(t)),
                (0.5 + r1 * math.cos(t), 0.5 + r1 * math.sin(t))], 0.05, caps=False)
    p.line([(0.50, 0.50), (0.72, 0.26)], 0.045, d=p.a)


def app_logo(p):
    """The program itself: a note over a waveform."""
    wave_bars(p, 0.08, 0.92, 0.72, 0.16, n=13, w=0.04, d=p.a, seed=11)
    note(p, 0.52, 0.36, 0.80, double=True)


def question_mark(p, x=0.5, y=0.5, s=1.0, w=0.16, d=None):
    """A question mark filling roughly a s-high box centred at x, y."""
    r = 0.20 * s
    cx, cy = x, y - 0.20 * s
    p.arc(cx, cy, r, 170, 395, w * s, d=d)
    t = math.radians(395)
    ex, ey = cx + r * math.cos(t), cy + r * math.sin(t)
    p.line([(ex, ey), (x, y + 0.04 * s), (x, y + 0.12 * s)], w * s, d=d)
    p.circle(x, y + 0.36 * s, w * s * 0.62, d=d)


def exclamation(p, x=0.5, y=0.5, s=1.0, w=0.16, d=None):
    p.line([(x, y - 0.34 * s), (x, y + 0.12 * s)], w * s, d=d)
    p.circle(x, y + 0.36 * s, w * s * 0.62, d=d)
