#!/usr/bin/python3
"""Verify every generated asset: presence, sizes, formats and the structure of
the skin database and the spinner font. Exits non-zero and lists every problem.

usage: check_assets.py [REPO_ROOT]
"""
import itertools
import os
import struct
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skin_db  # noqa: E402

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
problems = []


def fail(msg):
    problems.append(msg)


def path(*p):
    return os.path.join(ROOT, *p)


def png_header(data):
    """(width, height, bit depth, colour type) from a PNG's IHDR."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        return None
    w, h, depth, ctype = struct.unpack(">IIBB", data[16:26])
    return w, h, depth, ctype


def check_png(rel, size):
    p = path(*rel)
    if not os.path.isfile(p):
        return fail("missing %s" % "/".join(rel))
    with open(p, "rb") as f:
        hdr = png_header(f.read(32))
    if hdr is None:
        return fail("%s: not a PNG" % "/".join(rel))
    if hdr[:2] != size or hdr[2:] != (8, 6):
        fail("%s: %dx%d depth %d colour type %d, want %dx%d 8-bit RGBA"
             % ("/".join(rel), *hdr, *size))


# ------------------------------------------------------------ program folder

NAV = ["风格设定", "速度设定", "干声录入", "音源设定", "最后设定", "编曲混音", "导出作品", "节拍校准"]
PAGE = ["干声导入", "干声录制", "波形解析", "开始生成", "重新设定", "播放", "暂停", "导出"]
PRODUCTS = ["声卡调试助手", "人声修音精灵", "节拍校准大师"]
ICONS16 = ["00005", "00006", "00007", "00008", "00009", "00010", "00011", "00119", "00677"]
IMGS23 = ["00111", "00248", "00213"]


def check_program_folder():
    for n in NAV:
        for st in ("正常", "点燃"):
            check_png(("assets", "image", "%s_%s.png" % (n, st)), (80, 80))
    check_png(("assets", "image", "编曲生成_正常.png"), (80, 80))
    for n in PAGE:
        for st in ("正常", "点燃"):
            check_png(("assets", "image", "%s_%s.png" % (n, st)), (256, 256))
    for n in PRODUCTS:
        check_png(("assets", "image", n + ".png"), (256, 256))
    for n in ICONS16:
        check_png(("assets", "image", "%s[16x16x8BPP].png" % n), (16, 16))
    for n in IMGS23:
        check_png(("assets", "Imgs", "%s[23x23x8BPP].png" % n), (23, 23))
    check_png(("assets", "icons", "tamblix.png"), (256, 256))
    check_backgrounds()
    check_gif()


def check_backgrounds():
    means = []
    for i in range(6):
        p = path("assets", "image", "bkg%d.jpg" % i)
        if not os.path.isfile(p):
            fail("missing bkg%d.jpg" % i)
            continue
        im = Image.open(p)
        if im.format != "JPEG" or im.size != (720, 480) or im.mode != "RGB":
            fail("bkg%d.jpg: %s %s %s, want JPEG 720x480 RGB" % (i, im.format, im.size, im.mode))
        means.append((i, np.asarray(im.convert("RGB")).reshape(-1, 3).mean(0)))
    # the theme colour is the average colour: the six must be told apart
    for (i, a), (j, b) in itertools.combinations(means, 2):
        if np.linalg.norm(a - b) < 30:
            fail("bkg%d.jpg and bkg%d.jpg have nearly the same average colour" % (i, j))


def check_gif():
    p = path("assets", "image", "Loding.gif")
    if not os.path.isfile(p):
        return fail("missing Loding.gif")
    im = Image.open(p)
    if im.format != "GIF" or im.size != (400, 250):
        fail("Loding.gif: %s %s, want GIF 400x250" % (im.format, im.size))
    if not getattr(im, "is_animated", False) or im.n_frames < 2:
        return fail("Loding.gif is not animated")
    if im.info.get("loop") != 0:
        fail("Loding.gif does not loop forever")
    frames = []
    for k in range(im.n_frames):
        im.seek(k)
        if not 60 <= im.info.get("duration", 0) <= 80:
            fail("Loding.gif frame %d lasts %s ms" % (k, im.info.get("duration")))
        frames.append(np.asarray(im.convert("RGBA")))
    if any(np.array_equal(frames[k], frames[k + 1]) for k in range(len(frames) - 1)):
        fail("Loding.gif has two identical consecutive frames")


# ------------------------------------------------------------ embedded data

MSG_ICONS = {"information": (40, 40), "error": (40, 40), "warning": (40, 40), "question": (41, 40)}


def check_message_icons():
    for kind, size in MSG_ICONS.items():
        check_png(("src", "resources", "data", "icon_%s.png" % kind), size)


TERMS = {
    "agree_unticked_normal": (16, 16), "agree_unticked_hover": (16, 16),
    "agree_ticked_normal": (16, 16), "agree_ticked_hover": (16, 16),
    "minimize_normal": (26, 26), "minimize_hover": (26, 26), "minimize_pressed": (26, 26),
    "close_normal": (26, 26), "close_hover": (26, 26), "close_pressed": (26, 26),
    "next_normal": (80, 26), "next_hover": (80, 26), "next_pressed": (80, 26),
    "triangle": (22, 43),
}


def check_terms():
    for name, size in TERMS.items():
        p = path("src", "resources", "data", "terms", name + ".bmp")
        if not os.path.isfile(p):
            fail("missing terms/%s.bmp" % name)
            continue
        with open(p, "rb") as f:
            hdr = f.read(54)
        w, h = struct.unpack_from("<ii", hdr, 18)
        bpp, comp = struct.unpack_from("<HI", hdr, 28)
        if hdr[:2] != b"BM" or (w, abs(h)) != size or bpp != 24 or comp != 0:
            fail("terms/%s.bmp: %dx%d %d bpp compression %d, want %dx%d 24-bit uncompressed"
                 % (name, w, abs(h), bpp, comp, *size))


# the stored order of the skin database: (names, id of the first, ids step, size or sizes)
SKIN = [
    (["还原_按下", "还原_点燃", "还原_正常"], 0, 0, (30, 23)),
    (["滚动条_纵向_增加按钮_正常", "滚动条_纵向_增加按钮_点燃", "滚动条_纵向_增加按钮_按下"], 0, 0, (10, 9)),
    (["滚动条_纵向_减少按钮_正常", "滚动条_纵向_减少按钮_点燃", "滚动条_纵向_减少按钮_按下"], 0, 0, (10, 9)),
    (["滚动条_纵向_滚动条体_正常", "滚动条_纵向_滚动条体_点燃", "滚动条_纵向_滚动条体_按下"], 0, 0, (10, 34)),
    (["滚动条_横向_增加按钮_正常", "滚动条_横向_增加按钮_点燃", "滚动条_横向_增加按钮_按下"], 0, 0, (9, 10)),
    (["滚动条_横向_减少按钮_正常", "滚动条_横向_减少按钮_点燃", "滚动条_横向_减少按钮_按下"], 0, 0, (9, 10)),
    (["滚动条_横向_滚动条体_正常", "滚动条_横向_滚动条体_点燃", "滚动条_横向_滚动条体_按下"], 0, 0, (62, 10)),
    (["菜单_按下", "菜单_点燃", "菜单_正常"], 0, 0, (30, 23)),
    (["设置_按下", "设置_点燃", "设置_正常"], 0, 0, (30, 23)),
    (["最小化_按下", "最小化_点燃", "最小化_正常"], 0, 0, (30, 23)),
    (["最大化_按下", "最大化_点燃", "最大化_正常"], 0, 0, (30, 23)),
    (["关闭_按下", "关闭_点燃", "关闭_正常"], 0, 0, [(33, 23), (32, 23), (32, 23)]),
    (["皮肤_按下", "皮肤_点燃", "皮肤_正常"], 0, 0, (30, 23)),
    (["按钮_3", "按钮_2", "按钮_1"], 0, 0, (11, 24)),
    (["单选框_按下_选中", "单选框_按下_正常", "单选框_点燃_选中", "单选框_点燃_正常",
      "单选框_正常_选中", "单选框_正常_正常"], 1, 1, (14, 14)),
    (["选择框_按下_选中", "选择框_按下_正常", "选择框_点燃_选中", "选择框_点燃_正常",
      "选择框_正常_选中", "选择框_正常_正常"], 13, 1, (21, 16)),
]


def expected_skin():
    for names, first_id, step, sizes in SKIN:
        for k, n in enumerate(names):
            yield n, first_id + k * step, sizes[k] if isinstance(sizes, list) else sizes


def check_skin_db():
    p = path("src", "resources", "data", "skin.db")
    if not os.path.isfile(p):
        return fail("missing skin.db")
    with open(p, "rb") as f:
        buf = f.read()
    if buf[:17] != b"RaDeraVuveDode V2":
        return fail("skin.db: bad magic")
    count, name_len = struct.unpack_from("<ii", buf, 17)
    if count != 54 or buf[25:25 + name_len] != "EVA转动动画".encode("gbk") or name_len != 11:
        fail("skin.db: header count %d, name length %d" % (count, name_len))
    lengths = skin_db.record_lengths(buf)
    if 25 + name_len + sum(4 + n for n in lengths) != len(buf):
        fail("skin.db: record lengths do not add up to the file size %d" % len(buf))
    try:
        _, records = skin_db.parse(buf)
    except skin_db.SkinDbError as e:
        return fail("skin.db: %s" % e)
    want = list(expected_skin())
    if len(records) != len(want):
        fail("skin.db: %d records, want %d" % (len(records), len(want)))
    for k, (rec, (name, rid, size)) in enumerate(zip(records, want)):
        if rec.name != name or rec.id != rid or rec.flag != 0:
            fail("skin.db record %d: %s id %d flag %d, want %s id %d flag 0"
                 % (k + 1, rec.name, rec.id, rec.flag, name, rid))
        hdr = png_header(rec.data)
        if hdr is None or hdr[:2] != size or hdr[2:] != (8, 6):
            fail("skin.db record %s: PNG %s, want %dx%d 8-bit RGBA" % (rec.name, hdr, *size))
    if records and lengths[0] != 9 + 1 + 12 + len(records[0].data):
        fail("skin.db: first record length %d" % lengths[0])
    if any(r.name.startswith("帮助") for r in records):
        fail("skin.db holds 帮助 pictures")


FONT_FIRST, FONT_FRAMES = 0xE052, 122


def check_font():
    p = path("src", "resources", "data", "spinner_glyph_font.ttf")
    if not os.path.isfile(p):
        return fail("missing spinner_glyph_font.ttf")
    from fontTools.ttLib import TTFont
    font = TTFont(p)
    if "glyf" not in font:
        fail("spinner font has no glyf outlines")
    names = {(r.nameID, r.platformID): r.toUnicode() for r in font["name"].names}
    for nid, text in ((1, "Setup"), (2, "Regular"), (4, "Setup"), (6, "Setup-Regular")):
        if names.get((nid, 3)) != text:
            fail("spinner font name %d is %r, want %r" % (nid, names.get((nid, 3)), text))
    subtables = {(t.platformID, t.platEncID): t for t in font["cmap"].tables}
    wanted_cps = {0x0D, 0x20} | set(range(FONT_FIRST, FONT_FIRST + FONT_FRAMES))
    if (3, 1) not in subtables or not any(pid == 0 for pid, _ in subtables):
        fail("spinner font lacks a (3,1) or a Unicode-platform cmap")
    for key, t in subtables.items():
        if t.format != 4 or set(t.cmap) != wanted_cps:
            fail("spinner font cmap %s: format %d, %d entries" % (key, t.format, len(t.cmap)))
    cmap = font.getBestCmap()
    upm = font["head"].unitsPerEm
    if cmap[0x0D] != cmap[0x20] or font["glyf"][cmap[0x20]].numberOfContours != 0:
        fail("spinner font: U+000D and U+0020 must share an empty glyph")
    frame_glyphs = [cmap[FONT_FIRST + k] for k in range(FONT_FRAMES)]
    if len(set(frame_glyphs)) != FONT_FRAMES:
        fail("spinner font: frames share glyphs")
    for g in set(frame_glyphs) | {cmap[0x20]}:
        if font["hmtx"][g][0] != upm:
            fail("spinner font: glyph %s advance %d, want the em %d" % (g, font["hmtx"][g][0], upm))
    outlines = set()
    for g in frame_glyphs:
        glyph = font["glyf"][g]
        coords = tuple(glyph.getCoordinates(font["glyf"])[0]) if glyph.numberOfContours else ()
        if not coords:
            fail("spinner font: frame %s is empty" % g)
        outlines.add(coords)
    if len(outlines) != FONT_FRAMES:
        fail("spinner font: only %d distinct frame outlines" % len(outlines))
    # rendered at the splash label's size: every frame visible and unlike its neighbours
    ft = ImageFont.truetype(p, 20)
    shots = []
    for k in range(FONT_FRAMES):
        im = Image.new("L", (37, 32), 0)
        ImageDraw.Draw(im).text((18.5, 16), chr(FONT_FIRST + k), font=ft, fill=255, anchor="mm")
        shots.append(np.asarray(im))
        if im.getbbox() is None:
            fail("spinner font: frame %d renders empty" % k)
    same = [k for k in range(FONT_FRAMES - 1) if np.array_equal(shots[k], shots[k + 1])]
    if len(same) > FONT_FRAMES // 10:
        fail("spinner font: %d consecutive frames render identically at 20 px" % len(same))


def main():
    check_program_folder()
    check_message_icons()
    check_terms()
    check_skin_db()
    check_font()
    if os.path.exists(path("assets", "icons", "tamblix.svg")):
        import xml.etree.ElementTree as ET
        try:
            ET.parse(path("assets", "icons", "tamblix.svg"))
        except ET.ParseError as e:
            fail("tamblix.svg: %s" % e)
    for p in problems:
        print("FAIL:", p)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
