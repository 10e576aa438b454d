#!/usr/bin/python3
"""kestavo-level --book as a user runs it: a student's 四等 book's cells in
the CSV against values worked here from the readings, GB/T 12898's 3 m
视距差 against GB 50026's 5 m, exit statuses 0, 3, 1 and 2, the levelling
file adjusted by kestavo-level itself, the printed book, and refusals that
name the line and column and write nothing."""
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from fractions import Fraction

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "kestavo-level"

HEADER = ("station,back,front,back_upper,back_lower,front_upper,front_lower,"
          "back_black,back_red,front_black,front_red,back_K")

# 第六组《四等水准测量手簿（双面尺法）》, a surveying class's field book
# (https://m.taodocs.com/p-96953458.html), stations 1-9 as read, in mm;
# the points entered as A, ZD1…ZD8, B.
STUDENT_ROWS = [
    ("A", "ZD1", 1798, 2048, 1592, 1805, 1922, 6605, 1697, 6485, 4687),
    ("ZD1", "ZD2", 5597, 5861, 2008, 2293, 943, 5730, 2051, 6738, 4787),
    ("ZD2", "ZD3", 540, 931, 2421, 2872, 735, 5421, 2648, 7430, 4687),
    ("ZD3", "ZD4", 6551, 6899, 6085, 6267, 1933, 6725, 1581, 6275, 4787),
    ("ZD4", "ZD5", 1315, 1826, 6218, 6737, 1570, 6255, 1685, 6476, 4687),
    ("ZD5", "ZD6", 6318, 6929, 6378, 7003, 1435, 6222, 2000, 6689, 4787),
    ("ZD6", "ZD7", 1735, 2241, 6163, 6611, 1989, 6672, 1602, 6389, 4687),
    ("ZD7", "ZD8", 6161, 6585, 6242, 6711, 1587, 6373, 1834, 6519, 4787),
    ("ZD8", "B", 6302, 6917, 5582, 6005, 1918, 6605, 1005, 5795, 4687),
]


def book_text(rows, details=""):
    lines = [HEADER] + [",".join([str(k + 1)] + [str(v) for v in row]) for k, row in enumerate(rows)]
    return details + "\n".join(lines) + "\n"


STUDENT = book_text(STUDENT_ROWS)

# BM1 -> TP1 -> P1 -> TP2 -> BM2, every station within GB 50026's 四等.
ROUTE_ROWS = [
    ("BM1", "TP1", 1200, 1600, 1300, 1680, 1400, 6087, 1490, 6277, 4687),
    ("TP1", "P1", 1000, 1450, 1100, 1530, 1225, 6012, 1315, 6002, 4787),
    ("P1", "TP2", 1500, 1880, 1400, 1800, 1690, 6377, 1600, 6388, 4687),
    ("TP2", "BM2", 1300, 1700, 1200, 1600, 1500, 6287, 1450, 6137, 4787),
]
ROUTE = book_text(ROUTE_ROWS, "#project=东山水准\n#grade=四等\n#known=BM1,100.000\n#known=BM2,99.962\n")


def worked(rows):
    """Each station's cells worked here from the readings, exactly."""
    out, sum_d = [], Fraction(0)
    for (_, _, bu, bl, fu, fl, bb, br, fb, fr, kb) in rows:
        kf = 9474 - kb
        back, front = Fraction(abs(bl - bu), 10), Fraction(abs(fl - fu), 10)
        sum_d += back - front
        black, red = bb - fb, br - fr
        out.append({
            "back_dist": back, "front_dist": front, "d": back - front, "sum_d": sum_d,
            "back_kbr": bb + kb - br, "front_kbr": fb + kf - fr,
            "dh_black": Fraction(black, 1000), "dh_red": Fraction(red, 1000),
            "dh_diff": black - (red - (kb - kf)), "dh": Fraction(black + red - (kb - kf), 2000),
        })
    return out


def run(args, text=None, data=None):
    with tempfile.TemporaryDirectory() as folder:
        extra = []
        if text is not None or data is not None:
            path = os.path.join(folder, "book.csv")
            with open(path, "wb") as f:
                f.write(data if data is not None else text.encode("utf-8"))
            extra = ["--book", path]
        done = subprocess.run([PROGRAM, *extra, *args], capture_output=True, timeout=60)
        return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def csv_values(data):
    assert data.startswith(b"\xef\xbb\xbf"), data[:10]
    rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline="")))
    assert rows[0] == ["key", "value", "unit"], rows[0]
    return {row[0]: (row[1], row[2]) for row in rows[1:]}


class LevelBookCli(unittest.TestCase):
    def test_every_cell_against_the_readings(self):
        status, out, err = run(["--format", "csv", "--grade", "四等", "--standard", "gb12898"], STUDENT)
        self.assertEqual(status, 3, err)
        values = csv_values(out)
        units = {"back_dist": "m", "front_dist": "m", "d": "m", "sum_d": "m", "back_kbr": "mm", "front_kbr": "mm",
                 "dh_black": "m", "dh_red": "m", "dh_diff": "mm", "dh": "m"}
        for k, cells in enumerate(worked(STUDENT_ROWS), start=1):
            for name, value in cells.items():
                text, unit = values[f"st.{k}.{name}"]
                self.assertEqual(unit, units[name])
                self.assertEqual(Fraction(text), value, f"st.{k}.{name} = {text}")
        self.assertEqual(values["st.3.sum_d"][0], "-4.4")  # the book itself writes 4.4 here
        self.assertEqual(values["section.1.from"][0], "A")
        self.assertEqual(values["section.1.to"][0], "B")
        self.assertEqual(values["section.1.n"], ("9", "count"))

    def test_three_metres_of_gbt12898_against_five_of_gb50026(self):
        over = {}
        for standard in ("gb12898", "gb50026"):
            status, out, err = run(["--format", "csv", "--grade", "四等", "--standard", standard], STUDENT)
            self.assertEqual(status, 3, err)
            values = csv_values(out)
            over[standard] = [k for k in range(1, 10) if values[f"check.st.{k}.d"][0] == "超限"]
        self.assertEqual(over["gb12898"], [1, 3, 4, 7, 8, 9])
        self.assertEqual(over["gb50026"], [3, 4, 7, 9])

    def test_levelling_file_adjusted_by_kestavo_level(self):
        status, out, err = run(["--format", "level"], ROUTE)
        self.assertEqual(status, 0, err)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "net.txt")
            with open(path, "wb") as f:
                f.write(out)
            done = subprocess.run([PROGRAM, "--format", "csv", path], capture_output=True, timeout=60)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            values = csv_values(done.stdout)
        # One connecting route: W = Σh − (H终 − H始) = −40.5 + 38.0 mm
        # shared out by length (0.166 km and 0.158 km).
        w = (-180 + 139.5) - (99.962 - 100.000) * 1000
        self.assertAlmostEqual(w, -2.5, places=9)
        self.assertAlmostEqual(float(values["H.P1"][0]), 100.000 - 0.180 - w / 1000 * 0.166 / 0.324, places=9)
        self.assertAlmostEqual(abs(float(values["route.1.W"][0])), abs(w), places=6)

    def test_printed_book(self):
        status, out, err = run(["--format", "text", "--standard", "gb12898"], STUDENT)
        self.assertEqual(status, 3, err)
        text = out.decode("utf-8")
        for piece in ("水准测量记录手簿", "K+黑−红", "+0.2225", "-4.4", "超限与重测",
                      "第 1 站（A→ZD1）：视距差 +3.7 m 超限（限差 3.0 m）", "重测本站", "GB/T 12898-2009"):
            self.assertIn(piece, text)
        status, out, err = run(["--format", "html"], ROUTE)
        self.assertEqual(status, 0, err)
        self.assertIn("<table", out.decode("utf-8"))
        self.assertIn("结论：合格（四等）", out.decode("utf-8"))

    def test_pdf_where_the_build_prints(self):
        status, out, err = run(["--format", "pdf", "--standard", "gb12898"], STUDENT)
        if status == 2:  # built without the printed report's painter: said so, nothing written
            self.assertIn("PDF", err)
            self.assertEqual(out, b"")
            return
        self.assertEqual(status, 3, err)
        self.assertTrue(out.startswith(b"%PDF"))
        if shutil.which("pdftotext"):
            text = subprocess.run(["pdftotext", "-", "-"], input=out, capture_output=True).stdout.decode("utf-8")
            for piece in ("水准测量记录手簿", "重测本站", "计算校核"):
                self.assertIn(piece, text)

    def test_refusals_exit_1_writing_nothing(self):
        bad = STUDENT.replace("3,ZD2,ZD3,540,931", "3,ZD2,ZD3,540,9x1")
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "out.csv")
            with open(target, "w") as f:
                f.write("kept")
            status, out, err = run(["--format", "csv", "-o", target], bad)
            self.assertEqual(status, 1)
            self.assertEqual(out, b"")
            self.assertIn("第 4 行第 5 列（back_lower）“9x1”", err)
            with open(target) as f:
                self.assertEqual(f.read(), "kept")
        # A broken chain of turning points names its line.
        status, out, err = run(["--format", "csv"], STUDENT.replace("5,ZD4,ZD5", "5,ZD9,ZD5"))
        self.assertEqual((status, out), (1, b""))
        self.assertIn("第 6 行", err)
        # A GB18030 book reads as its UTF-8 twin.
        status, out, err = run(["--format", "csv"], data=ROUTE.encode("gb18030"))
        self.assertEqual(status, 0, err)

    def test_usage_exits_2(self):
        for args in (["--standard", "gb99"], ["--format", "dxf"], ["--grade", "六等"], ["--by", "x"]):
            status, out, err = run(args, ROUTE)
            self.assertEqual((status, out), (2, b""), args)
            self.assertIn("kestavo-level --book", err)


if __name__ == "__main__":
    unittest.main()
