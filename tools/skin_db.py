#!/usr/bin/python3
"""Reading and writing the toolkit's skin database.

Layout (integers are 32-bit signed little-endian, texts GBK):
  17-byte magic "RaDeraVuveDode V2" (no terminator), record count,
  skin-name length n, n bytes of skin name (no terminator), then the records.
Each record: length of what follows (= name bytes + 1 + 12 + data bytes),
  name with one NUL, id, flag, data length, data (a PNG file).
"""
import struct
import sys
from dataclasses import dataclass

MAGIC = b"RaDeraVuveDode V2"


class SkinDbError(ValueError):
    pass


@dataclass
class Record:
    name: str
    id: int
    flag: int
    data: bytes


def build(skin_name, records):
    out = bytearray(MAGIC)
    name = skin_name.encode("gbk")
    out += struct.pack("<ii", len(records), len(name)) + name
    for r in records:
        rn = r.name.encode("gbk")
        out += struct.pack("<i", len(rn) + 1 + 12 + len(r.data))
        out += rn + b"\0"
        out += struct.pack("<iii", r.id, r.flag, len(r.data))
        out += r.data
    return bytes(out)


def parse(buf):
    """Return (skin name, [Record]); raises SkinDbError on any inconsistency,
    including bytes left over after the last record."""
    if len(buf) < 25 or buf[:17] != MAGIC:
        raise SkinDbError("bad magic")
    count, name_len = struct.unpack_from("<ii", buf, 17)
    if count < 0 or name_len < 0 or 25 + name_len > len(buf):
        raise SkinDbError("bad header")
    skin_name = buf[25:25 + name_len].decode("gbk")
    pos = 25 + name_len
    records = []
    for i in range(count):
        if pos + 4 > len(buf):
            raise SkinDbError("record %d: truncated length" % i)
        (rec_len,) = struct.unpack_from("<i", buf, pos)
        body = pos + 4
        end = body + rec_len
        if rec_len < 13 or end > len(buf):
            raise SkinDbError("record %d: length %d out of range" % (i, rec_len))
        nul = buf.find(b"\0", body, end)
        if nul < 0 or nul + 13 > end:
            raise SkinDbError("record %d: unterminated name" % i)
        name = buf[body:nul].decode("gbk")
        rid, flag, data_len = struct.unpack_from("<iii", buf, nul + 1)
        data_start = nul + 13
        if data_len != end - data_start:
            raise SkinDbError("record %d (%s): data length %d, record leaves %d"
                              % (i, name, data_len, end - data_start))
        records.append(Record(name, rid, flag, bytes(buf[data_start:end])))
        pos = end
    if pos != len(buf):
        raise SkinDbError("%d bytes after the last record" % (len(buf) - pos))
    return skin_name, records


def record_lengths(buf):
    """The record-length fields in stored order (for size accounting)."""
    _, name_len = struct.unpack_from("<ii", buf, 17)
    pos, out = 25 + name_len, []
    while pos < len(buf):
        (n,) = struct.unpack_from("<i", buf, pos)
        out.append(n)
        pos += 4 + n
    return out


def main(argv):
    with open(argv[1], "rb") as f:
        buf = f.read()
    name, recs = parse(buf)
    print("skin %r, %d records, %d bytes" % (name, len(recs), len(buf)))
    for r in recs:
        print("  %-24s id %2d flag %d %5d bytes" % (r.name, r.id, r.flag, len(r.data)))


if __name__ == "__main__":
    main(sys.argv)
