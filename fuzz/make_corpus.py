#!/usr/bin/env python3
"""Writes the fuzzers' seed corpus under fuzz/corpus/ from the project's own files.

Re-run after the skin database or the pictures change. The small JPG and GIF seeds are
shrunk from the program's pictures with ImageMagick's `convert` when it is installed;
otherwise the seeds already committed are kept.
"""
import pathlib
import shutil
import struct
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
MAGIC = b"RaDeraVuveDode V2"


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def skin_records(db):
    """(offset, end) of each record of a well-formed database."""
    name_length = struct.unpack_from("<i", db, 21)[0]
    offset = 25 + name_length
    records = []
    while offset + 4 <= len(db):
        length = struct.unpack_from("<i", db, offset)[0]
        records.append((offset, offset + 4 + length))
        offset += 4 + length
    return 25 + name_length, records


def skin_db_corpus():
    db = (ROOT / "src/resources/data/skin.db").read_bytes()
    header_end, records = skin_records(db)
    first_start, first_end = records[0]
    header = db[:header_end]
    one = bytearray(db[:first_end])
    struct.pack_into("<i", one, 17, 1)
    write("skin_db", "full.db", db)
    write("skin_db", "one_record.db", bytes(one))
    write("skin_db", "short_of_magic", db[:16])
    write("skin_db", "magic_only", db[:17])
    write("skin_db", "count_only", db[:21])
    write("skin_db", "header_only", header)
    write("skin_db", "cut_in_record_length", db[:header_end + 2])
    write("skin_db", "cut_in_name", db[:first_start + 8])
    write("skin_db", "cut_in_data", db[:first_end - 1])
    write("skin_db", "cut_after_three", db[:records[2][1]])
    write("skin_db", "wrong_magic", b"RaDeraVuveDode V3" + db[17:header_end])
    write("skin_db", "negative_count", MAGIC + struct.pack("<i", -1) + db[21:header_end])
    write("skin_db", "zero_count", MAGIC + struct.pack("<i", 0) + db[21:header_end])
    long_name = bytearray(header)
    struct.pack_into("<i", long_name, 21, 0x7FFFFFF0)
    write("skin_db", "huge_name_length", bytes(long_name))
    # A record whose data length claims more than the record holds.
    greedy = bytearray(one)
    struct.pack_into("<i", greedy, data_length_offset(db, first_start), 0x7FFFFFFF)
    write("skin_db", "huge_data_length", bytes(greedy))
    big_record = bytearray(one)
    struct.pack_into("<i", big_record, first_start, 0x7FFFFFFF)
    write("skin_db", "huge_record_length", bytes(big_record))


def data_length_offset(db, start):
    """Offset of the data-length field of the record at start (after its name, id and flag)."""
    return db.index(b"\0", start + 4) + 1 + 8


def shrink(source, options, suffix):
    if shutil.which("convert") is None:
        return None
    with tempfile.TemporaryDirectory() as folder:
        out = pathlib.Path(folder) / ("seed" + suffix)
        subprocess.run(["convert", str(source), *options, str(out)], check=True)
        return out.read_bytes()


def image_corpus():
    def seed(name, data, width, height):
        write("image", name, struct.pack("<HH", width, height) + data)

    image = ROOT / "assets/image"
    seed("png_own_size", (ROOT / "assets/Imgs/00111[23x23x8BPP].png").read_bytes(), 0, 0)
    seed("png_scaled", (image / "00009[16x16x8BPP].png").read_bytes(), 40, 12)
    seed("png_width_only", (image / "00010[16x16x8BPP].png").read_bytes(), 8, 0)
    seed("bmp_own_size", (ROOT / "src/resources/data/terms/agree_ticked_normal.bmp").read_bytes(), 0, 0)
    seed("bmp_scaled", (ROOT / "src/resources/data/terms/close_normal.bmp").read_bytes(), 512, 3)
    jpg = shrink(image / "bkg0.jpg", ["-resize", "24x16!", "-quality", "60", "-strip"], ".jpg")
    if jpg is not None:
        seed("jpg_own_size", jpg, 0, 0)
        seed("jpg_scaled", jpg, 7, 300)
    gif = shrink(str(image / "Loding.gif") + "[0-1]", ["-coalesce", "-resize", "12x12!"], ".gif")
    if gif is not None:
        seed("gif_own_size", gif, 0, 0)
        seed("gif_scaled", gif, 1, 1)


# Operation numbers of the wide-text interpreter (fuzz/wide_text_fuzzer.cpp).
OPS = {name: number for number, name in enumerate([
    "Release", "Copy", "SetAnsi", "SetBytes", "Allocate", "SetFromWindow", "Clear", "InsertAnsi",
    "InsertBytes", "InsertChar", "InsertText", "AppendAnsi", "AppendBytes", "AppendChar",
    "AppendText", "DropLeft", "DropRight", "DeleteCharAt", "Delete", "ToAnsi", "GetBytes",
    "LeftBytes", "LeftAnsi", "Left", "RightBytes", "RightAnsi", "Right", "MidBytes", "MidAnsi",
    "Mid", "CharCodeAt", "ReplaceBytes", "ReplaceAnsi", "ReplaceText", "Assign", "CopyTo",
    "IsEmpty", "Equals", "Length", "DebugPrint", "ToClipboard", "MakeWideText",
    "WideTextFromBytes", "AdjustNulPair", "InsertBytesAt"])}
NUL_PAIR, NUL_BYTE, EMPTY = b"\xff", b"\xfe", b"\xfc"
INT_MAX, INT_MIN = b"\x81", b"\x80"


def op(name, *args, self_other=False, switch=False):
    code = OPS[name] | (0x40 if self_other else 0) | (0x80 if switch else 0)
    return bytes([code]) + b"".join(args)


def piece(data):
    assert len(data) < 32
    return bytes([len(data)]) + data


def number(n):
    return struct.pack("<b", n)


def wide_text_corpus():
    ok = "确定".encode()
    programs = {
        "insert_and_delete": [
            op("SetAnsi", piece(ok)), op("InsertAnsi", number(0), piece(b"ab")),
            op("InsertAnsi", number(99), piece(b"z")), op("DeleteCharAt", number(1)),
            op("DeleteCharAt", number(0)), op("Delete", number(1), number(2)), op("Length")],
        "parts": [
            op("SetAnsi", piece("Velquor - 专业致力于音乐人发展！ ".encode()[:31])),
            op("LeftBytes", number(3), b"\x00"), op("RightBytes", number(2), b"\x01"),
            op("MidBytes", number(0), number(2), b"\x01"), op("Mid", number(2), number(3)),
            op("Left", number(4)), op("Right", number(100)), op("CharCodeAt", number(2)),
            op("MidAnsi", number(2), number(2)), op("LeftAnsi", number(1)), op("RightAnsi", number(1))],
        "mid_keeps_pair": [
            op("SetAnsi", piece(b"abcdef")), op("Mid", number(2), number(2)),
            op("Length", switch=True), op("GetBytes", b"\x01"), op("Assign", switch=True),
            op("IsEmpty"), op("Equals")],
        "insert_char": [
            op("InsertChar", number(5), number(0)), op("InsertChar", INT_MAX, number(0x41)),
            op("InsertChar", b"\x84" + struct.pack("<i", 300), number(0x42)),
            op("AppendChar", number(0)), op("AppendChar", number(-1)), op("CharCodeAt", number(3))],
        "replace": [
            op("SetAnsi", piece(b"a-b-c-d")), op("ReplaceAnsi", piece(b"-"), piece(b""), number(0), number(1)),
            op("ReplaceAnsi", piece(b"-"), piece(b"+="), number(0), number(0)),
            op("ReplaceBytes", piece(b"="), b"\x01"), op("ReplaceBytes", EMPTY, b"\x00", piece(b"x"), number(1), number(0)),
            op("ReplaceBytes", NUL_PAIR, b"\x00", piece(b"yy"), number(3), number(2)),
            op("SetAnsi", piece(b"b"), switch=True), op("ReplaceText", piece(b"q\x00"), number(0), number(0)),
            op("ReplaceText", piece(b""), number(0), number(0), self_other=True)],
        "self_reference": [
            op("SetAnsi", piece(ok)), op("AppendText", self_other=True), op("InsertText", number(1), self_other=True),
            op("Assign", self_other=True), op("CopyTo", self_other=True), op("Equals", self_other=True)],
        "pieces_with_nul": [
            op("SetBytes", NUL_PAIR), op("IsEmpty"), op("InsertBytes", number(0), piece(b"a\x00\x00\x00")),
            op("AppendBytes", NUL_BYTE), op("AppendBytes", piece(b"\x00\x00")), op("Length"),
            op("SetBytes", piece(b"abc")), op("DropLeft", number(1)), op("DropRight", number(1)),
            op("AdjustNulPair", piece(b"ab\x00\x00"), number(0)), op("AdjustNulPair", NUL_PAIR, number(1)),
            op("InsertBytesAt", piece(b"xy"), number(1))],
        "extremes": [
            op("SetAnsi", piece(b"extreme")), op("DropLeft", INT_MAX), op("SetAnsi", piece(b"extreme")),
            op("DropRight", INT_MIN), op("Delete", INT_MAX, INT_MAX), op("Delete", number(2), INT_MAX),
            op("MidBytes", INT_MAX, INT_MAX, b"\x00"), op("Mid", INT_MIN, INT_MAX),
            op("LeftBytes", INT_MIN, b"\x00"), op("CharCodeAt", INT_MAX), op("DeleteCharAt", INT_MIN),
            op("InsertAnsi", INT_MIN, piece(b"<")), op("InsertAnsi", INT_MAX, piece(b">"))],
        "allocate_and_clear": [
            op("Allocate", b"\xff"), op("Length"), op("Allocate", b"\x00"), op("Allocate", b"\x05"),
            op("SetFromWindow", number(7)), op("Clear"), op("Release"), op("IsEmpty"),
            op("MakeWideText", piece(ok)), op("WideTextFromBytes", piece(b"\x41\x00\x42")),
            op("Copy"), op("CopyTo")],
        "output": [op("SetAnsi", piece(ok)), op("ToAnsi"), op("ToClipboard"), op("DebugPrint")],
    }
    for name, program in programs.items():
        write("wide_text", name, b"".join(program))


def code_page_corpus():
    spinner = "".join(chr(c) for c in (0xE052, 0xE053, 0xE0CA, 0xE0CB))
    texts = {
        "chinese": "确定".encode(),
        "title": "Velquor - 专业致力于音乐人发展！ ".encode(),
        "line_breaks": "\r\nVelquor网！ - www.velquor.example".encode(),
        "spinner": spinner.encode(),
        "four_byte": "\U0001F3B5 音".encode(),
        "invalid_lead": b"ab\xff\xfecd",
        "cut_sequence": "确".encode()[:2] + b"x",
        "overlong": b"\xc0\xaf\xe0\x80\xaf",
        "encoded_surrogate": b"\xed\xa0\x80\xed\xb0\x80",
        "above_range": b"\xf4\x90\x80\x80",
        "embedded_nul": b"ab\x00cd",
        "lone_surrogates_as_units": b"A\x00\x00\xd8B\x00\x00\xdc\x3d\xd8\xb5\xdf",
        "odd_units": b"A\x00B",
    }
    for name, data in texts.items():
        write("code_page", name, data)


if __name__ == "__main__":
    skin_db_corpus()
    image_corpus()
    wide_text_corpus()
    code_page_corpus()
