#!/usr/bin/python3
"""The splash window's busy-indicator font (family "Setup").

Code points U+E052..U+E0CB are the 122 frames of five dots running around a
ring: each dot appears near the top, runs two laps (slow at the top, fast at the
bottom) and disappears, the next one starting a few frames later; the ring
itself turns slowly so that no two frames are alike. U+000D and
U+0020 map to an empty glyph. The em square is the glyph cell: ascent 800,
descent 200, advance 1000, the ring centred in it.
"""
import math
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

import gfx

FIRST, FRAMES = 0xE052, 122
UPM = 1000
ASCENT, DESCENT = 800, 200
CX, CY = UPM // 2, (ASCENT - DESCENT) // 2
RING_R = 330
DOT_R = 80
DOTS = 5
DOT_DELAY = 7               # frames between two dots
LIFE = FRAMES - 1 - DOT_DELAY * (DOTS - 1)  # frames a dot travels: the last one ends on the last frame
LAPS = 2
EASE = 0.72                 # 0 = constant speed; < 1 keeps every dot moving
GROW = 5                    # frames to grow in / shrink out
DRIFT = 0.25                # turns the whole ring turns in one cycle, so no two frames repeat
FIXED_TIME = 0x00000000E0D8A380  # a fixed timestamp keeps the file reproducible
OUT = ("src", "resources", "data", "spinner_glyph_font.ttf")


def dot_states(frame):
    """[(x, y, r)] of the dots visible in a frame, font units."""
    out = []
    for i in range(DOTS):
        t = frame - i * DOT_DELAY
        if t < 0 or t > LIFE:
            continue
        u = (t + 0.5) / (LIFE + 1)  # half-frame offset: the first and last frames differ
        w = 4 * math.pi  # two slow points per lap
        phi = 2 * math.pi * (LAPS * (u - EASE * math.sin(w * u) / w)  # clockwise from the top
                             + DRIFT * frame / FRAMES)
        scale = min(1.0, (t + 1) / GROW, (LIFE - t + 1) / GROW)
        out.append((CX + RING_R * math.sin(phi), CY + RING_R * math.cos(phi), DOT_R * scale))
    return out


def draw_dot(pen, x, y, r, segments=8):
    """A circle from quadratic segments, clockwise (TrueType outer contour)."""
    step = 2 * math.pi / segments
    k = r / math.cos(step / 2)
    pts = [(x + r * math.cos(-j * step), y + r * math.sin(-j * step)) for j in range(segments)]
    offs = [(x + k * math.cos(-(j + 0.5) * step), y + k * math.sin(-(j + 0.5) * step))
            for j in range(segments)]
    rnd = lambda p: (int(round(p[0])), int(round(p[1])))
    pen.moveTo(rnd(pts[0]))
    for j in range(segments):
        pen.qCurveTo(rnd(offs[j]), rnd(pts[(j + 1) % segments]))
    pen.closePath()


def glyph_for(frame):
    pen = TTGlyphPen(None)
    for x, y, r in dot_states(frame):
        if r >= 6:
            draw_dot(pen, x, y, r)
    return pen.glyph()


def notdef():
    pen = TTGlyphPen(None)
    for (x0, y0, x1, y1), cw in (((150, -100, 850, 700), True), ((200, -50, 800, 650), False)):
        pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
        if not cw:
            pts.reverse()
        pen.moveTo(pts[0])
        for p in pts[1:]:
            pen.lineTo(p)
        pen.closePath()
    return pen.glyph()


def build():
    names = [".notdef", "space"] + ["frame%03d" % k for k in range(FRAMES)]
    fb = FontBuilder(UPM, isTTF=True)
    fb.font.recalcTimestamp = False
    fb.setupGlyphOrder(names)
    cmap = {0x0D: "space", 0x20: "space"}
    cmap.update({FIRST + k: "frame%03d" % k for k in range(FRAMES)})
    fb.setupCharacterMap(cmap)
    glyphs = {".notdef": notdef(), "space": TTGlyphPen(None).glyph()}
    glyphs.update({"frame%03d" % k: glyph_for(k) for k in range(FRAMES)})
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (UPM, glyphs[n].xMin if hasattr(glyphs[n], "xMin") else 0)
                               for n in names})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable({"familyName": "Setup", "styleName": "Regular",
                       "uniqueFontIdentifier": "Setup-Regular", "fullName": "Setup",
                       "psName": "Setup-Regular", "version": "Version 1.000"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                usWinAscent=ASCENT, usWinDescent=DESCENT, usWeightClass=400, fsType=0,
                achVendID="NONE", xAvgCharWidth=UPM, ulCodePageRange1=(1 << 0) | (1 << 18))
    fb.setupPost()
    fb.setupHead(unitsPerEm=UPM, created=FIXED_TIME, modified=FIXED_TIME, fontRevision=1.0)
    fb.setupMaxp()
    os2 = fb.font["OS/2"]
    os2.recalcUnicodeRanges(fb.font)
    # name ID 4 must be exactly "Setup" and ID 1 "Setup" on every platform
    return fb.font


def main():
    font = build()
    path = gfx.out_path(*OUT)
    font.save(path)
    return path


if __name__ == "__main__":
    print(main())
