#!/usr/bin/python3
"""The sound-source loading animation assets/image/Loding.gif.

A glowing equaliser on a dark rounded panel with the caption "音源加载中...".
The bar motion is periodic in the frame count, so the loop has no seam.
"""
import math

import numpy as np
from PIL import Image, ImageDraw

import gfx
from gfx import SS

W, H = 400, 250
FRAMES = 18
FRAME_MS = 70
BARS = 11
CAPTION = "音源加载中..."


def panel():
    m = gfx.mask(W, H)
    gfx.rrect(ImageDraw.Draw(m), [0, 0, W * SS - 1, H * SS - 1], 22 * SS)
    grad = gfx.vgradient(W * SS, H * SS, [(0.0, (24, 36, 82, 255)), (1.0, (8, 12, 34, 255))])
    light = gfx.radial(W * SS, H * SS, W * SS / 2, 96 * SS, 200 * SS,
                       [(0.0, (40, 120, 200, 90)), (1.0, (40, 120, 200, 0))])
    rim = gfx.mask(W, H)
    gfx.rrect(ImageDraw.Draw(rim), [SS, SS, W * SS - 1 - SS, H * SS - 1 - SS], 21 * SS,
              fill=None, outline=255, width=int(1.5 * SS))
    img = gfx.compose(gfx.canvas(W, H), gfx.fill(m, grad), gfx.fill(m, light),
                      gfx.fill(rim, (90, 200, 240, 110)))
    return img


def caption_layer():
    m = gfx.mask(W, H)
    ImageDraw.Draw(m).text((W * SS / 2, 196 * SS), CAPTION, font=gfx.cjk_font(20 * SS),
                           fill=255, anchor="mm")
    return gfx.compose(gfx.canvas(W, H), gfx.glow(m, (80, 200, 255, 255), 4 * SS, 0.9),
                       gfx.fill(m, (255, 255, 255, 255)))


def bar_heights(frame):
    t = frame / FRAMES
    out = []
    for i in range(BARS):
        centre = 1.0 - abs(i - (BARS - 1) / 2) / ((BARS - 1) / 2) * 0.45
        v = 0.5 + 0.28 * math.sin(2 * math.pi * (t + i * 0.13)) \
            + 0.18 * math.sin(2 * math.pi * (2 * t - i * 0.21))
        out.append(max(0.12, min(1.0, v * centre)))
    return out


def bars_layer(frame):
    bar_w, gap, base, max_h = 16, 9, 158, 104
    total = BARS * bar_w + (BARS - 1) * gap
    x0 = (W - total) / 2
    m = gfx.mask(W, H)
    reflect = gfx.mask(W, H)
    d, r = ImageDraw.Draw(m), ImageDraw.Draw(reflect)
    for i, h in enumerate(bar_heights(frame)):
        x = x0 + i * (bar_w + gap)
        top = base - h * max_h
        gfx.rrect(d, [x * SS, top * SS, (x + bar_w) * SS, base * SS], 4 * SS)
        gfx.rrect(r, [x * SS, (base + 4) * SS, (x + bar_w) * SS, (base + 4 + h * 22) * SS],
                  3 * SS)
    grad = gfx.vgradient(W * SS, H * SS, [(0.0, (255, 196, 90)), ((base - max_h) / H, (255, 190, 90)),
                                          ((base - max_h * 0.55) / H, (90, 230, 255)),
                                          (base / H, (40, 140, 230)), (1.0, (40, 140, 230))])
    refl_grad = gfx.vgradient(W * SS, H * SS, [(0.0, (60, 170, 240, 90)), (base / H, (60, 170, 240, 90)),
                                               ((base + 26) / H, (60, 170, 240, 0)),
                                               (1.0, (60, 170, 240, 0))])
    return gfx.compose(gfx.canvas(W, H), gfx.glow(m, (70, 200, 255, 255), 7 * SS, 1.1),
                       gfx.fill(reflect, refl_grad), gfx.fill(m, grad))


def frames():
    base = gfx.compose(panel(), caption_layer())
    out = []
    for f in range(FRAMES):
        img = gfx.compose(base, bars_layer(f))
        out.append(gfx.reduce(img, W, H))
    return out


def to_palette(rgba_frames):
    """One shared palette for all frames; index 255 is the transparent corner colour.

    A fixed noise pattern (the same for every frame, so nothing shimmers) is
    added before quantising to break up the banding of the soft gradients.
    """
    noise = np.random.default_rng(7).uniform(-2.5, 2.5, (H, W, 1))
    rgba_frames = [_with_noise(fr, noise) for fr in rgba_frames]
    stack = Image.new("RGB", (W, H * len(rgba_frames)))
    for i, fr in enumerate(rgba_frames):
        stack.paste(fr.convert("RGB"), (0, i * H))
    pal_img = stack.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    palette = pal_img.getpalette()[:255 * 3] + [0, 0, 0]
    palette += [0] * (768 - len(palette))
    out = []
    for fr in rgba_frames:
        q = fr.convert("RGB").quantize(palette=pal_img, dither=Image.Dither.NONE)
        idx = np.asarray(q).copy()
        idx[np.asarray(fr)[..., 3] < 128] = 255
        p = Image.fromarray(idx.astype(np.uint8), "P")
        p.putpalette(palette)
        out.append(p)
    return out


def _with_noise(fr, noise):
    arr = np.asarray(fr).astype(np.float64)
    arr[..., :3] = np.clip(np.round(arr[..., :3] + noise), 0, 255)
    return Image.fromarray(arr.astype(np.uint8), "RGBA")


def main():
    pal = to_palette(frames())
    pal[0].save(gfx.out_path("assets", "image", "Loding.gif"), save_all=True,
                append_images=pal[1:], duration=FRAME_MS, loop=0, transparency=255, disposal=1,
                optimize=False)


if __name__ == "__main__":
    main()
