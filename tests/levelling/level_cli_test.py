#!/usr/bin/python3
"""kestavo-level as a batch user runs it: exit statuses 0, 3, 1 and 2, the
CSV read back with Python's own csv reader and checked against values
worked here by hand, the refusals on standard error with nothing written,
-o, and the hand-over formats."""
import csv
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "kestavo-level"

# A connecting route BM1 -> P1 -> P2 -> BM2 by km: its closure W is
# shared out against the lines in proportion to their lengths (the
# classic distribution, which the least-squares solution equals on a
# single route).
ROUTE = "#project=东山水准\n#computer=张三\n2,L\nBM1,100.000\nBM2,105.000\nBM1,P1,1.2345,1.2\nP1,P2,2.1000,0.8\nP2,BM2,1.6700,1.5\n"
ROUTE_DH = [1.2345, 2.1000, 1.6700]
ROUTE_L = [1.2, 0.8, 1.5]


def run(args, text=None, data=None):
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        if text is not None or data is not None:
            path = os.path.join(folder, "net.txt")
            with open(path, "wb") as f:
                f.write(data if data is not None else text.encode("utf-8"))
            paths.append(path)
        done = subprocess.run([PROGRAM, *args, *paths], capture_output=True, timeout=60)
        return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def csv_rows(data):
    assert data.startswith(b"\xef\xbb\xbf"), data[:10]
    text = data[3:].decode("utf-8")
    assert "\r\n" in text and "\n" not in text.replace("\r\n", ""), "CRLF line ends"
    rows = list(csv.reader(io.StringIO(text, newline="")))
    assert rows[0] == ["key", "value", "unit"], rows[0]
    return {row[0]: (row[1], row[2]) for row in rows[1:]}, [row[0] for row in rows[1:]]


class LevelCli(unittest.TestCase):
    def test_route_csv_read_back(self):
        status, out, err = run(["--format", "csv", "--grade", "三等"], ROUTE)
        self.assertEqual(status, 0, err)
        values, keys = csv_rows(out)
        self.assertEqual(keys[:6], ["points.known", "points.new", "observations", "dof", "s0", "chi2.test"])
        self.assertEqual(values["points.known"], ("2", "count"))
        self.assertEqual(values["points.new"], ("2", "count"))
        self.assertEqual(values["observations"], ("3", "count"))
        self.assertEqual(values["dof"], ("1", "count"))
        w = (sum(ROUTE_DH) - 5.0) * 1000  # mm
        total = sum(ROUTE_L)
        v = [-w * length / total for length in ROUTE_L]
        self.assertAlmostEqual(float(values["H.P1"][0]), 100 + ROUTE_DH[0] + v[0] / 1000, places=9)
        self.assertAlmostEqual(float(values["H.P2"][0]), 100 + ROUTE_DH[0] + ROUTE_DH[1] + (v[0] + v[1]) / 1000, places=9)
        self.assertEqual(values["H.P1"][1], "m")
        for i in range(3):
            self.assertAlmostEqual(float(values[f"v.{i + 1}"][0]), v[i], places=9)
            self.assertEqual(values[f"v.{i + 1}"][1], "mm")
        # s0 from vᵀPv with p = 1/L over one redundant line.
        s0 = math.sqrt(sum(vi * vi / length for vi, length in zip(v, ROUTE_L)))
        self.assertAlmostEqual(float(values["s0"][0]), s0, places=9)
        self.assertEqual(values["route.1.kind"], ("附合水准路线", "text"))
        self.assertAlmostEqual(float(values["route.1.W"][0]), w, places=9)
        self.assertAlmostEqual(float(values["route.1.L"][0]), total, places=12)
        self.assertEqual(values["check.route.1.W"], ("合格", "text"))
        self.assertEqual(values["suspect"], ("", "text"))
        self.assertNotIn("suspect.error", values)
        self.assertEqual(values["conclusion"], ("结论：合格（三等）。", "text"))
        self.assertEqual(keys[-1], "conclusion")
        # Every number reads back as a float.
        for key, (value, unit) in values.items():
            if unit in ("m", "mm", "km", ""):
                float(value)

    def test_closure_over_its_limit_exits_3(self):
        # W = 30 mm over 4 km: 二等 allows 8 mm.
        text = "100\nBM1,10\nBM2,11\nBM1,P,0.030,2\nP,BM2,1,2\n"
        status, out, err = run(["--format", "csv", "--grade", "二等"], text)
        self.assertEqual(status, 3, err)
        values, _ = csv_rows(out)
        self.assertEqual(values["check.route.1.W"], ("超限", "text"))
        self.assertIn("超限（二等）", values["conclusion"][0])
        status, _, _ = run(["--format", "csv", "--grade", "四等"], text)  # 40 mm allowed
        self.assertEqual(status, 0)

    def test_suspect_line_exits_3(self):
        # A closed loop of junctions and three benchmarks; line 5 put off.
        lines = [("A", "J1", 1.0), ("B", "J2", 1.5), ("C", "J3", 2.0), ("J1", "J2", 1.2), ("J2", "J3", 0.9),
                 ("J3", "J1", 1.4), ("A", "J2", 2.2), ("B", "J3", 1.1), ("C", "J1", 1.3)]
        heights = {"A": 10.0, "B": 12.0, "C": 9.0, "J1": 11.0, "J2": 13.5, "J3": 8.25}
        text = "2\nA,10\nB,12\nC,9\n"
        for k, (f, t, length) in enumerate(lines):
            dh = heights[t] - heights[f] + (8 * 2 * math.sqrt(length) / 1000 if k == 4 else 0)
            text += f"{f},{t},{dh!r},{length}\n"
        status, out, err = run(["--format", "csv"], text)
        self.assertEqual(status, 3, err)
        values, _ = csv_rows(out)
        self.assertEqual(values["suspect"], ("5", "text"))
        self.assertEqual(values["suspect.error"][1], "mm")
        # Noise-free otherwise: −v/r gives back the 8σ put on it, the line read too high.
        self.assertAlmostEqual(float(values["suspect.error"][0]), 8 * 2 * math.sqrt(0.9), places=6)
        self.assertIn("第 5 号观测", values["conclusion"][0])

    def test_refusals_exit_1_writing_nothing(self):
        cases = [
            ("BM1,100\nBM1,P,1,1\n", "第 1 行"),
            ("2\nA,1\nA,B,x,1\n", "第 3 行"),
            ("2\nA,1\nA,B,1\n", "第 3 行"),
            ("2\nA,1\nA,2\nA,B,1,1\n", "第 3 行"),
            ("2\nA,1\nA,B,1,1\nC,D,1,1\n", "C、D"),
        ]
        for text, named in cases:
            status, out, err = run(["--format", "csv"], text)
            self.assertEqual(status, 1, text)
            self.assertEqual(out, b"", text)
            self.assertIn(named, err, text)
        status, out, err = run(["--format", "csv", "/nonexistent/net.txt"])
        self.assertEqual((status, out), (1, b""))

    def test_usage_exits_2(self):
        for args in (["--format", "svg"], ["--grade", "一级"], ["--bogus"], ["--format", "dat"], ["--format", "xlsx"], ["-o"]):
            status, out, err = run(args, ROUTE)
            self.assertEqual(status, 2, args)
            self.assertEqual(out, b"", args)
            self.assertIn("用法", err, args)
        self.assertEqual(run([])[0], 2)

    def test_output_file_and_formats(self):
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "report.html")
            status, out, err = run(["--format", "html", "-o", target], ROUTE)
            self.assertEqual(status, 0, err)
            self.assertEqual(out, b"")
            with open(target, encoding="utf-8") as f:
                html = f.read()
            self.assertIn("<svg", html)
            self.assertIn("高程成果表", html)
            self.assertIn("张三", html)
        status, out, _ = run(["--format", "text"], ROUTE)
        self.assertIn("附合水准路线", out.decode("utf-8"))
        status, out, _ = run(["--format", "dxf"], ROUTE)
        self.assertEqual(status, 0)
        self.assertTrue(out.startswith(b"0\r\nSECTION"))
        self.assertIn(b"gbcbig.shx", out)
        self.assertIn(b"BM1", out)

    def test_pdf_where_the_build_prints(self):
        status, out, err = run(["--format", "pdf"], ROUTE)
        if status == 2:  # built without the printed report's painter: said so, nothing written
            self.assertIn("PDF", err)
            self.assertEqual(out, b"")
            return
        self.assertEqual(status, 0, err)
        self.assertTrue(out.startswith(b"%PDF"))
        if shutil.which("pdftotext"):
            text = subprocess.run(["pdftotext", "-", "-"], input=out, capture_output=True).stdout.decode("utf-8")
            for piece in ("高程成果表", "附合水准路线", "101.2330"):
                self.assertIn(piece, text)

    def test_coordinate_file_takes_the_heights(self):
        with tempfile.TemporaryDirectory() as folder:
            coordinates = os.path.join(folder, "points.dat")
            with open(coordinates, "wb") as f:
                f.write(b"BM1,,500.000,3000.000,\r\nP1,,510.500,3010.250,\r\nQ9,,520.000,3020.000,\r\n")
            status, out, err = run(["--format", "dat", "--encoding", "utf-8", "--coordinates", coordinates], ROUTE)
            self.assertEqual(status, 0, err)
            rows = [line.split(",") for line in out.decode("utf-8").split("\r\n") if line]
            self.assertEqual(rows[0], ["BM1", "", "500.000", "3000.000", "100.000"])
            self.assertEqual(rows[1][:4], ["P1", "", "510.500", "3010.250"])
            self.assertAlmostEqual(float(rows[1][4]), 101.233, places=3)
            self.assertEqual(rows[2], ["Q9", "", "520.000", "3020.000", ""])
            # The level points without plane coordinates are named, not written.
            self.assertIn("BM2、P2", err)


if __name__ == "__main__":
    unittest.main()
