#!/usr/bin/python3
"""Lay generated pictures out on one sheet for a visual review.

usage: contact_sheet.py OUT.png [--bg R,G,B] [--scale N] [--cols N] FILE...
Small pictures are enlarged by an integer factor (nearest neighbour) so that
pixel detail stays visible; pictures are drawn over a checker board and over
the given background colour.
"""
import argparse

from PIL import Image, ImageDraw


def checker(w, h, step=8):
    img = Image.new("RGBA", (w, h), (200, 200, 200, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, step):
        for x in range(0, w, step):
            if (x // step + y // step) % 2:
                d.rectangle([x, y, x + step - 1, y + step - 1], fill=(150, 150, 150, 255))
    return img


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("files", nargs="+")
    ap.add_argument("--bg", default="40,60,110")
    ap.add_argument("--scale", type=int, default=0, help="0 = automatic")
    ap.add_argument("--cols", type=int, default=6)
    ap.add_argument("--cell", type=int, default=180)
    a = ap.parse_args()
    bg = tuple(int(v) for v in a.bg.split(",")) + (255,)
    cell = a.cell
    pics = []
    for f in a.files:
        im = Image.open(f)
        im.seek(0)
        im = im.convert("RGBA")
        sc = a.scale or max(1, min(8, (cell - 10) // max(im.size)))
        if max(im.size) * sc > cell * 2:
            sc = 1
            im.thumbnail((cell * 2 - 10, cell * 2 - 10))
        im = im.resize((im.width * sc, im.height * sc), Image.NEAREST)
        pics.append(im)
    cols = a.cols
    rows = (len(pics) + cols - 1) // cols
    cw = max(p.width for p in pics) + 10
    ch = max(p.height for p in pics) + 10
    sheet = Image.new("RGBA", (cols * cw * 2, rows * ch), (30, 30, 30, 255))
    for i, p in enumerate(pics):
        x, y = (i % cols) * cw * 2, (i // cols) * ch
        sheet.paste(checker(cw - 4, ch - 4), (x + 2, y + 2))
        sheet.alpha_composite(p, (x + 5, y + 5))
        sheet.paste(Image.new("RGBA", (cw - 4, ch - 4), bg), (x + cw + 2, y + 2))
        sheet.alpha_composite(p, (x + cw + 5, y + 5))
    sheet.convert("RGB").save(a.out)


if __name__ == "__main__":
    main()
