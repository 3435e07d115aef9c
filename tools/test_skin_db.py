#!/usr/bin/python3
"""Tests of the skin-database writer and reader (run: tools/test_skin_db.py)."""
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skin_db  # noqa: E402

RECORDS = [skin_db.Record("还原_按下", 0, 0, b"\x89PNG-a"),
           skin_db.Record("单选框_正常_选中", 5, 0, b""),
           skin_db.Record("x", -3, 7, bytes(range(256)))]


class SkinDbTest(unittest.TestCase):
    def test_round_trip_keeps_names_ids_flags_and_data(self):
        buf = skin_db.build("EVA转动动画", RECORDS)
        name, recs = skin_db.parse(buf)
        self.assertEqual(name, "EVA转动动画")
        self.assertEqual(recs, RECORDS)

    def test_byte_layout_of_header_and_first_record(self):
        buf = skin_db.build("EVA转动动画", RECORDS[:1])
        self.assertEqual(buf[:17], b"RaDeraVuveDode V2")
        self.assertEqual(struct.unpack_from("<ii", buf, 17), (1, 11))
        # 9-byte GBK name, its NUL, id + flag + data length, then the data
        self.assertEqual(struct.unpack_from("<i", buf, 36)[0], 9 + 1 + 12 + 6)
        self.assertEqual(buf[40:50], "还原_按下".encode("gbk") + b"\0")
        self.assertEqual(len(buf), 36 + 4 + 9 + 1 + 12 + 6)

    def test_count_directly_after_17_byte_magic_reads_as_v26(self):
        buf = skin_db.build("n", [skin_db.Record("a", 0, 0, b"d")] * 54)
        self.assertEqual(buf[:18], b"RaDeraVuveDode V26")
        self.assertEqual(len(skin_db.parse(buf)[1]), 54)

    def test_rejects_damaged_databases(self):
        good = skin_db.build("n", RECORDS)
        name_at = 25 + 1
        cases = {
            "magic": b"RaDeraVuveDode V3" + good[17:],
            "trailing byte": good + b"\0",
            "truncated": good[:-1],
            "negative count": good[:17] + struct.pack("<i", -1) + good[21:],
            # data length field disagreeing with the record length
            "data length": good[:name_at + 4 + 10 + 8] + struct.pack("<i", 5)
            + good[name_at + 4 + 10 + 12:],
        }
        for what, buf in cases.items():
            with self.subTest(what):
                with self.assertRaises(skin_db.SkinDbError):
                    skin_db.parse(buf)


if __name__ == "__main__":
    unittest.main()
