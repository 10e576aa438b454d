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

# Three benchmarks and seven junctions (each line a route of its own).
JUNCTIONS = """#project=三基准七结点
2,L
A,50.123
B,61.456
C,44.789
A,J1,2.1760,1.1
B,J4,-2.6870,1.87
C,J7,1.4130,3.18
J1,J2,-4.3925,1.9
J2,J3,7.1110,3.7
J3,J4,3.7520,2.8
J4,J5,1.3331,1.3
J5,J6,-10.7478,2.7
J6,J7,-3.1490,0.7
J7,J1,6.1009,1.7
J1,J4,6.4694,3.4
J2,J5,12.1888,2.5
J3,J6,-5.6678,1.2
B,J5,-1.3551,2.4
C,J2,3.1225,0.6
"""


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
            ("2\nA,1\nC,D,1,1\n", "C、D"),
        ]
        for text, named in cases:
            status, out, err = run(["--format", "csv"], text)
            self.assertEqual(status, 1, text)
            self.assertEqual(out, b"", text)
            self.assertIn(named, err, text)
        status, out, err = run(["--format", "csv", "/nonexistent/net.txt"])
        self.assertEqual((status, out), (1, b""))

    def test_unreachable_points_left_out_beside_the_rest(self):
        # C and D are joined to each other only: the route is adjusted, they
        # are named with their line in the conclusion and on standard error.
        status, out, err = run(["--format", "csv"], ROUTE + "C,D,1,1\n")
        self.assertEqual(status, 3, err)
        said = "点 C 没有水准路线连到已知高程点，连同其观测（第 9 行）未参加平差"
        self.assertIn(said, err)
        values, keys = csv_rows(out)
        self.assertTrue(values["conclusion"][0].startswith("结论：" + said + "；"), values["conclusion"][0])
        self.assertNotIn("H.C", keys)
        clean, _ = csv_rows(run(["--format", "csv"], ROUTE)[1])
        self.assertEqual(values["H.P1"], clean["H.P1"])

    def test_failed_chi_square_said_in_the_conclusion(self):
        # The route's one closure 12 mm on 3.5 km: s0 far over m = 2.
        text = ROUTE.replace("P2,BM2,1.6700,1.5", "P2,BM2,1.6820,1.5")
        status, out, err = run(["--format", "csv"], text)
        values, _ = csv_rows(out)
        self.assertEqual(values["chi2.test"][0], "不通过")
        s0 = float(values["s0"][0])
        self.assertTrue(values["conclusion"][0].endswith(f"；s0 = {s0:.2f} mm/km，其 χ² 检验不通过，与先验 m 不符。"),
                        values["conclusion"][0])
        passed, _ = csv_rows(run(["--format", "csv"], ROUTE)[1])
        self.assertNotIn("χ²", passed["conclusion"][0])

    def test_usage_exits_2(self):
        for args in (["--format", "svg"], ["--grade", "一级"], ["--bogus"], ["--format", "dat"], ["-o"]):
            status, out, err = run(args, ROUTE)
            self.assertEqual(status, 2, args)
            self.assertEqual(out, b"", args)
            self.assertIn("用法", err, args)
        self.assertEqual(run([])[0], 2)

    def test_help_exits_0(self):
        for flag in ("--help", "-h"):
            status, out, err = run([flag])
            self.assertEqual(status, 0, err)
            self.assertIn("用法", out.decode("utf-8") + err, flag)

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

    def test_workbook_against_the_csv(self):
        import openpyxl
        text = JUNCTIONS
        status, csv_out, err = run(["--format", "csv", "--grade", "二等"], text)
        self.assertEqual(status, 0, err)
        values, _ = csv_rows(csv_out)
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "level.xlsx")
            status, out, err = run(["--format", "xlsx", "--grade", "二等", "-o", target], text)
            self.assertEqual(status, 0, err)
            book = openpyxl.load_workbook(target)
        self.assertEqual(book.sheetnames, ["高程成果表", "高差观测与改正", "路线闭合差", "精度评定"])
        for sheet in book:
            self.assertEqual(sheet.page_setup.paperSize, 9)  # A4
            # Fitted to one page wide (1 is the attribute's default, left out), as tall as it takes.
            self.assertTrue(sheet.sheet_properties.pageSetUpPr.fitToPage)
            self.assertIn(sheet.page_setup.fitToWidth, (None, 1))
            self.assertEqual(sheet.page_setup.fitToHeight, 0)
            self.assertTrue(sheet.print_title_rows)
            self.assertIn("第 &P 页 共 &N 页", sheet.oddFooter.center.text)
        rows = list(book["高程成果表"].iter_rows(values_only=True))
        header = rows.index(("点名", "类别", "高程（米）", "mH（毫米）"))
        self.assertEqual(book["高程成果表"].print_title_rows, f"$1:${header + 1}")
        points = rows[header + 1:]
        self.assertEqual([p[0] for p in points], ["A", "B", "C", "J1", "J4", "J7", "J2", "J3", "J5", "J6"])
        # libxlsxwriter writes a number with 16 significant digits, the CSV
        # with as many as read back to the same double: they agree to 1e-15.
        def same(cell, key):
            expected = float(values[key][0])
            self.assertAlmostEqual(cell, expected, delta=1e-15 * max(1, abs(expected)), msg=key)

        for name, kind, height, mh in points:
            if kind == "新点":
                same(height, f"H.{name}")
                same(mh, f"mH.{name}")
        lines = list(book["高差观测与改正"].iter_rows(min_row=2, values_only=True))
        self.assertEqual(len(lines), 15)
        for row in lines:
            i = row[0]
            same(row[5], f"v.{i}")
            same(row[7], f"r.{i}")
            same(row[8], f"w.{i}")
        routes = list(book["路线闭合差"].iter_rows(min_row=2, values_only=True))
        self.assertEqual(len(routes), 8)  # one for each redundant line
        for row in routes:
            k = row[0]
            self.assertEqual(row[1], values[f"route.{k}.kind"][0])
            same(row[5], f"route.{k}.W")
            self.assertEqual(row[7], values[f"check.route.{k}.W"][0])
        precision = {row[0]: row[1] for row in book["精度评定"].iter_rows(min_row=2, values_only=True)}
        self.assertEqual(precision["结论"], values["conclusion"][0])

    def test_drawing_read_by_a_cad_reader(self):
        import ezdxf
        text = JUNCTIONS.replace("J2,J5,12.1888", "J2,J5,12.2288")  # line 12 put off 40 mm
        status, out, err = run(["--format", "dxf"], text)
        self.assertEqual(status, 3, err)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "level.dxf")
            with open(path, "wb") as f:
                f.write(out)
            doc = ezdxf.readfile(path)
        style = doc.styles.get("KESTAVO")
        self.assertEqual(style.dxf.font, "gbenor.shx")
        self.assertEqual(style.dxf.bigfont, "gbcbig.shx")
        msp = doc.modelspace()
        texts = [t for t in msp.query("TEXT")]
        self.assertTrue(all(abs(t.dxf.height - 3) < 1e-9 for t in texts))
        names = {t.dxf.text for t in texts if not t.dxf.text.startswith("H=")}
        self.assertEqual(names, {"A", "B", "C", "J1", "J2", "J3", "J4", "J5", "J6", "J7"})
        self.assertEqual(len(msp.query("CIRCLE")), 7)  # the new points
        self.assertEqual(len(msp.query("LINE[layer=='KESTAVO_LINE']")), 14)
        self.assertEqual(len(msp.query("LINE[layer=='KESTAVO_SUSPECT']")), 1)
        # Each point's mark stands where its name and its height (written
        # 1.5 marks to the right, above and below) say; every line of the
        # file joins its two points' marks, the suspect on its own layer;
        # the heights are the adjusted ones of the CSV.
        _, out, _ = run(["--format", "csv"], text)
        values, _ = csv_rows(out)
        heights = [t for t in texts if t.dxf.text.startswith("H=")]
        known = {row.split(",")[0]: float(row.split(",")[1]) for row in text.splitlines()[2:] if row.count(",") == 1}
        at = {}
        for name in (t for t in texts if not t.dxf.text.startswith("H=")):
            below = sorted((h for h in heights if abs(h.dxf.insert.x - name.dxf.insert.x) < 1e-9
                            and h.dxf.insert.y < name.dxf.insert.y), key=lambda h: -h.dxf.insert.y)
            self.assertTrue(below, name.dxf.text)
            mark = (name.dxf.insert.y - below[0].dxf.insert.y - 3) / 3  # 1.5 marks above, 1.5 marks and 3 mm below
            self.assertAlmostEqual(mark, 1.5, places=6)
            at[name.dxf.text] = (name.dxf.insert.x - 1.5 * mark, name.dxf.insert.y - 1.5 * mark)
            height = known.get(name.dxf.text) or float(values[f"H.{name.dxf.text}"][0])
            self.assertAlmostEqual(float(below[0].dxf.text[2:]), height, places=4)
        for circle in msp.query("CIRCLE"):
            centre = (circle.dxf.center.x, circle.dxf.center.y)
            self.assertTrue(any(math.dist(centre, p) < 1e-3 for p in at.values()), centre)

        def named(point):
            near = [n for n, p in at.items() if math.dist(p, (point.x, point.y)) < 1e-3]
            self.assertEqual(len(near), 1, point)
            return near[0]

        joined = {layer: sorted(tuple(sorted((named(e.dxf.start), named(e.dxf.end)))) for e in msp.query(f"LINE[layer=='{layer}']"))
                  for layer in ("KESTAVO_LINE", "KESTAVO_SUSPECT")}
        lines = [tuple(sorted(row.split(",")[:2])) for row in text.splitlines() if row.count(",") == 3]
        self.assertEqual(joined["KESTAVO_SUSPECT"], [("J2", "J5")])
        self.assertEqual(sorted(joined["KESTAVO_LINE"] + joined["KESTAVO_SUSPECT"]), sorted(lines))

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
            # One point is a list like any other: no two known points asked for.
            with open(coordinates, "wb") as f:
                f.write(b"P1,,510.500,3010.250,\r\n")
            status, out, err = run(["--format", "dat", "--encoding", "utf-8", "--coordinates", coordinates], ROUTE)
            self.assertEqual(status, 0, err)
            self.assertTrue(out.decode("utf-8").startswith("P1,,510.500,3010.250,101.2"), out)
            self.assertNotIn("两个", err)


if __name__ == "__main__":
    unittest.main()
