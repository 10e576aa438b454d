#!/usr/bin/python3
"""kestavo-report's CAD drawing and coordinate file, read back with an
independent DXF reader (Debian's python3-ezdxf) and plain parsing, against
the independent transcription's coordinates (tests/real_figures.h). A figure
that does not pass (an angle under the standard's least, say) has its new
points left out of the coordinate file unless asked. (printed_report_test.py reads a project's job as a whole.)

    handover_test.py KESTAVO-REPORT
"""
import csv
import io
import math
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import field_book_maker  # noqa: E402
import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
import openpyxl

REPORT = sys.argv[1] if len(sys.argv) > 1 else "build/kestavo-report"
HERE = os.path.dirname(os.path.abspath(__file__))
HEADER = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8"


def real_figures():
    """The five asymmetric figures: their cells, and the transcription's
    coordinates of A, B, P1 and P2 as (X, Y)."""
    with open(os.path.join(HERE, "real_figures.h"), encoding="utf-8") as f:
        text = f.read()
    figures = []
    blocks = re.findall(r'\{"(\w+)",\s*\{([^}]*)\},\s*\{([^}]*)\},\s*\{([^}]*)\},.*?\}\}\},\s*([^{]*)\{', text, re.S)
    for name, coords, names, angles, values in blocks:
        cells = [name] + [x.strip().strip('"') for x in (coords + "," + names + "," + angles).split(",")]
        v = [float(x) for x in values.replace("\n", " ").split(",") if x.strip()]
        # w11 .. sSel2 (16 values), then Xp1 Yp1 XBc YBc Xp2 Yp2 XAc YAc.
        xp1, yp1, _, _, xp2, yp2, _, _ = v[16:24]
        xa, ya, xb, yb = (float(c) for c in cells[1:5])
        figures.append((cells, {"A": (xa, ya), "B": (xb, yb), "P1": (xp1, yp1), "P2": (xp2, yp2)}))
    assert len(figures) == 5, len(figures)
    return figures


def unescape(text):
    """\\U+XXXX as CAD programs read it."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


class HandOverTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="kestavo-handover-")
        # The five asymmetric figures and the worked example (its points as
        # the window shows them, to the millimetre).
        self.figures = real_figures() + [(
            ["示例", "1000", "1000", "1000", "2000", "P1", "B", "P2", "A", "45.0004", "45.0000", "45.0000",
             "45.0000", "45.0000", "45.0000", "45.0000", "45.0002"],
            {"A": (1000.0, 1000.0), "B": (1000.0, 2000.0), "P1": (1500.005, 1499.995), "P2": (499.998, 1499.998)})]
        # Names that must travel as typed: markup, a formula, CAD's codes.
        tricky = list(self.figures[2][0])
        tricky[0], tricky[5:9] = "<b>东山</b>", ["=HYPERLINK(\"x\")", "50%", "a\\b", "南岗"]
        self.tricky = tricky
        self.job = self.write("job.csv", [f[0] for f in self.figures] + [tricky])
        self.worked = self.figures[-1][0]

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, rows):
        path = os.path.join(self.folder.name, name)
        quote = lambda c: '"' + c.replace('"', '""') + '"' if any(ch in c for ch in ',"') else c
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write("\ufeff" + HEADER + "\r\n" + "".join(",".join(map(quote, r)) + "\r\n" for r in rows))
        return path

    def run_report(self, *args):
        return subprocess.run([REPORT, *args], capture_output=True)

    def test_the_drawing_holds_every_point_line_and_ellipse_where_they_are(self):
        out = os.path.join(self.folder.name, "job.dxf")
        done = self.run_report("--format", "dxf", "-o", out, self.job)
        self.assertIn(done.returncode, (0, 3), done.stderr)
        doc = ezdxf.readfile(out)
        self.assertEqual(doc.dxfversion, "AC1009")
        self.assertTrue({"KESTAVO_POINT", "KESTAVO_LINE", "KESTAVO_ELLIPSE", "KESTAVO_TEXT", "KESTAVO_REJECTED"}
                        <= {layer.dxf.name for layer in doc.layers})
        space = doc.modelspace()
        # Each point a symbol inserted at it; a figure that does not pass
        # marks its new points' names.
        points = [(p.dxf.insert.x, p.dxf.insert.y) for p in space.query("INSERT")]
        texts = [(unescape(t.dxf.text).removesuffix("（超限）"), t.dxf.layer) for t in space.query("TEXT")]
        lines = [((l.dxf.start.x, l.dxf.start.y), (l.dxf.end.x, l.dxf.end.y)) for l in space.query("LINE")]
        ellipses = [list(p.points()) for p in space.query("POLYLINE")
                    if p.dxf.layer in ("KESTAVO_ELLIPSE", "KESTAVO_REJECTED")]
        self.assertEqual(len(points), 4 * 7)
        self.assertEqual(len(lines), 6 * 7)
        self.assertEqual(len(ellipses), 2 * 7)
        self.assertTrue(all(p.is_closed for p in space.query("POLYLINE")))
        near = lambda a, b: abs(a[0] - b[0]) <= 0.0005 + 1e-9 and abs(a[1] - b[1]) <= 0.0005 + 1e-9
        for cells, at in self.figures:
            names = {"P1": cells[5], "B": cells[6], "P2": cells[7], "A": cells[8]}
            for key, (x, y) in at.items():
                # CAD's x is east (Y), y north (X).
                self.assertTrue(any(near(p, (y, x)) for p in points), (cells[0], key))
                self.assertIn((names[key], "KESTAVO_POINT"), texts)
            ends = [(at[a][1], at[a][0]) for a in ("A", "B")]
            self.assertTrue(any(near(l[0], ends[0]) and near(l[1], ends[1]) for l in lines), cells[0] + " AB")
            for key in ("P1", "P2"):
                centres = [(sum(v[0] for v in e) / len(e), sum(v[1] for v in e) / len(e)) for e in ellipses]
                self.assertTrue(any(near(c, (at[key][1], at[key][0])) for c in centres), (cells[0], key))
        # Names exactly as typed, a plain TEXT each.
        for name in self.tricky[5:9]:
            self.assertIn((name, "KESTAVO_POINT"), texts)
        self.assertTrue(any(t.startswith("<b>东山</b>") and layer == "KESTAVO_TEXT" for t, layer in texts))
        self.assertTrue(any("误差椭圆放大" in t for t, _ in texts))

    def csv_values(self, job, *args):
        """The CSV report read by Python's csv module: each figure's values by key."""
        done = self.run_report("--format", "csv", *args, job)
        self.assertIn(done.returncode, (0, 3), done.stderr)
        figures = {}
        for figure, key, value, _ in list(csv.reader(io.StringIO(done.stdout.decode("utf-8-sig"), newline="")))[1:]:
            figures.setdefault(int(figure), {})[key] = value
        return [figures[n] for n in sorted(figures)]

    def test_each_figure_has_its_six_lines_and_its_ellipses_as_the_report_gives_them(self):
        out = os.path.join(self.folder.name, "shapes.dxf")
        done = self.run_report("--format", "dxf", "-o", out, self.job)
        self.assertIn(done.returncode, (0, 3), done.stderr)
        space = ezdxf.readfile(out).modelspace()
        figures = self.csv_values(self.job)
        # Ends to 0.1 mm, as the file writes them; (east, north).
        key = lambda e, n: (round(e, 4), round(n, 4))
        lines = [frozenset((key(l.dxf.start.x, l.dxf.start.y), key(l.dxf.end.x, l.dxf.end.y)))
                 for l in space.query("LINE")]
        wanted = []
        for values in figures:
            at = {"A": (float(values["Ya"]), float(values["Xa"])), "B": (float(values["Yb"]), float(values["Xb"])),
                  "P1": (float(values["Yp1"]), float(values["Xp1"])), "P2": (float(values["Yp2"]), float(values["Xp2"]))}
            for one, other in (("A", "B"), ("A", "P1"), ("P1", "B"), ("B", "P2"), ("P2", "A"), ("P1", "P2")):
                side = frozenset((key(*at[one]), key(*at[other])))
                self.assertIn(side, lines, (values["name"], one, other))
                wanted.append(side)
        # Nothing else drawn: each line one of a figure's six, as often as figures draw it.
        self.assertEqual(sorted(map(sorted, lines)), sorted(map(sorted, wanted)))

        # Each new point's ellipse: its centre at the point, its axes the
        # report's a and b (millimetres) at the stated magnification, its
        # major axis at the report's azimuth φ (from north, clockwise).
        captions = [t.dxf.text for t in space.query("TEXT") if t.dxf.layer == "KESTAVO_TEXT"]
        polylines = [[(v.dxf.location.x, v.dxf.location.y) for v in p.vertices] for p in space.query("POLYLINE")
                     if p.dxf.layer in ("KESTAVO_ELLIPSE", "KESTAVO_REJECTED")]
        self.assertEqual(len(polylines), 2 * len(figures))
        elongated = 0  # ellipses whose orientation shows
        for values in figures:
            caption = next(c for c in captions
                           if re.fullmatch(re.escape(values["name"]) + r"(（超限）)?  误差椭圆放大 \S+ 倍", c))
            factor = float(re.search(r"误差椭圆放大 (\S+) 倍", caption).group(1))
            for p in ("1", "2"):
                east, north = float(values["Yp" + p]), float(values["Xp" + p])
                a = float(values["ell%s.a" % p]) / 1000 * factor
                b = float(values["ell%s.b" % p]) / 1000 * factor
                phi = math.radians(float(values["ell%s.phi" % p]))
                elongated += a - b > 0.1 * a
                vertices = next(v for v in polylines
                                if abs(sum(x for x, _ in v) / len(v) - east) < 0.001
                                and abs(sum(y for _, y in v) / len(v) - north) < 0.001)
                along = [(x - east) * math.sin(phi) + (y - north) * math.cos(phi) for x, y in vertices]
                across = [(x - east) * math.cos(phi) - (y - north) * math.sin(phi) for x, y in vertices]
                where = (values["name"], "P" + p)
                self.assertAlmostEqual(max(map(abs, along)), a, delta=0.0003, msg=where)
                self.assertAlmostEqual(max(map(abs, across)), b, delta=0.0003, msg=where)
                for u, w in zip(along, across):
                    self.assertAlmostEqual((u / a) ** 2 + (w / b) ** 2, 1, delta=0.001, msg=where)
        self.assertGreaterEqual(elongated, len(figures))

    def test_a_name_beyond_the_basic_plane_is_escaped_as_cad_reads_it(self):
        """A point named with a character GB18030 writes in four bytes (U+20000,
        beyond what the drawing's code page GBK holds): the DXF gives it as
        CAD programs, which hold text as UTF-16, write and read it, the two
        halves of its surrogate pair each as \\U+ and four hex digits (a
        reader takes four digits, so \\U+20000 would read as U+2000 and "0");
        the rest of the name as GBK; the coordinate file in GB18030 as its
        four bytes."""
        cells = list(self.figures[0][0])
        cells[5] = "\U00020000岗"
        job = self.write("plane.csv", [cells])
        out = os.path.join(self.folder.name, "plane.dxf")
        done = self.run_report("--format", "dxf", "-o", out, job)
        self.assertIn(done.returncode, (0, 3), done.stderr)
        with open(out, "rb") as f:
            raw = f.read()
        written = [line for line in raw.split(b"\r\n") if line.endswith("岗".encode("gbk"))]
        self.assertEqual(written, [b"\\U+D840\\U+DC00" + "岗".encode("gbk")])
        # Read back as ezdxf decodes \U+ escapes, the pair joined as UTF-16 joins it.
        names = [decode_dxf_unicode(t.dxf.text).encode("utf-16-le", "surrogatepass").decode("utf-16-le")
                 for t in ezdxf.readfile(out).modelspace().query("TEXT") if t.dxf.layer == "KESTAVO_POINT"]
        self.assertIn("\U00020000岗", names)
        dat = self.run_report("--format", "dat", job).stdout
        self.assertIn(b"\x95\x32\x82\x36" + "岗".encode("gb18030") + b",,", dat)

    def test_the_workbook_holds_numbers_as_numbers_and_names_as_text(self):
        out = os.path.join(self.folder.name, "job.xlsx")
        done = self.run_report("--format", "xlsx", "-o", out, self.job)
        self.assertIn(done.returncode, (0, 3), done.stderr)
        book = openpyxl.load_workbook(out)
        self.assertEqual(book.sheetnames, ["成果表", "观测与改正", "精度与检核"])
        # No details: the table from row 1; point name, 已知 or 新点, figure.
        results = list(book["成果表"].iter_rows(min_row=2, values_only=False))
        self.assertEqual(len(results), 4 * 7)
        self.assertEqual([r[1].value for r in results], ["已知"] * 14 + ["新点"] * 14)
        by_figure = {(r[2].value, r[0].value): r for r in results}
        for cells, at in self.figures[:5]:
            for key, name in (("P1", cells[5]), ("P2", cells[7])):
                row = by_figure[(cells[0], name)]
                for cell, value in zip(row[3:5], at[key]):
                    self.assertEqual(cell.data_type, "n")
                    self.assertEqual(cell.number_format, "0.000")
                    self.assertAlmostEqual(cell.value, value, delta=abs(value) * 1e-15)
                self.assertEqual(row[5].data_type, "n")
        # The observed angles as D°M′S″, read from the typed digits here.
        angles = list(book["观测与改正"].iter_rows(min_row=2, values_only=True))
        for i, (cells, _) in enumerate(self.figures):
            for j, row in enumerate(angles[8 * i:8 * i + 8]):
                whole, typed = cells[9 + j].split(".")
                digits = typed + "0000"
                # The seconds' decimals as typed.
                seconds = digits[2:4] + ("." + typed[4:] if len(typed) > 4 else "")
                self.assertEqual(row[:3], (cells[0], "b(%d)" % (j + 1),
                                           "%s°%s′%s″" % (whole, digits[:2], seconds)))
                self.assertIsInstance(row[3], float)
        # A typed formula stays text.
        tricky = [row for row in results if row[2].value == "<b>东山</b>"]
        self.assertEqual(tricky[-2][0].value, "=HYPERLINK(\"x\")")
        self.assertEqual(tricky[-2][0].data_type, "s")
        # Not to a terminal; to a pipe it is the same workbook.
        piped = self.run_report("--format", "xlsx", self.job)
        self.assertEqual(piped.returncode, done.returncode)
        self.assertTrue(piped.stdout.startswith(b"PK"))

    def test_empty_detail_columns_change_no_report(self):
        rows = [f[0] for f in self.figures]
        without = self.run_report("--format", "csv", self.job).stdout
        job = os.path.join(self.folder.name, "empty-details.csv")
        with open(job, "w", encoding="utf-8", newline="") as f:
            f.write(HEADER + ",project,grid,instrument,observer,observed,computer,checker,reviewer,grade\r\n" +
                    "".join(",".join(r) + ",,,,,,,,,\r\n" for r in rows))
        plain = self.write("plain.csv", rows)
        for fmt in ("csv", "text", "dat"):
            a = self.run_report("--format", fmt, job).stdout.replace(b"empty-details", b"")
            b = self.run_report("--format", fmt, plain).stdout.replace(b"plain", b"")
            # The time of calculation aside, the same report.
            strip = lambda t: re.sub(rb"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d", b"", t)
            self.assertEqual(strip(a), strip(b), fmt)
        self.assertTrue(without)

    def test_project_details_head_the_workbook(self):
        header = HEADER + ",project,grid,reviewer"
        cells = self.figures[0][0] + ["城东控制网", "CGCS2000 3° 带 中央子午线 117°", "=王五"]
        job = os.path.join(self.folder.name, "details.csv")
        with open(job, "w", encoding="utf-8", newline="") as f:
            f.write(header + "\r\n" + ",".join(cells[:-1]) + ",'=王五\r\n")
        out = os.path.join(self.folder.name, "details.xlsx")
        self.assertEqual(self.run_report("--format", "xlsx", "-o", out, job).returncode, 0)
        sheet = openpyxl.load_workbook(out)["成果表"]
        rows = list(sheet.iter_rows(values_only=True))
        self.assertEqual(rows[0][:2], ("项目名称", "城东控制网"))
        self.assertEqual(rows[1][:2], ("坐标系统", "CGCS2000 3° 带 中央子午线 117°"))
        self.assertEqual(rows[2][:2], ("审核者", "=王五"))
        self.assertEqual(sheet.cell(3, 2).data_type, "s")
        self.assertEqual(rows[4][:3], ("点名", "类别", "图形"))
        # The same details head the HTML report, with the sign-off.
        html = self.run_report("--format", "html", job).stdout.decode("utf-8")
        for shown in ("项目名称：城东控制网", "坐标系统：CGCS2000 3° 带 中央子午线 117°", "<td>审核者</td><td>=王五</td>",
                      "<td>计算者</td><td>＿＿＿＿＿＿</td>", "附录：窗口显示", "（扩大边）"):
            self.assertIn(shown, html)

    def test_the_coordinate_file_gives_every_point_to_the_millimetre(self):
        for encoding, args in (("gb18030", []), ("utf-8", ["--encoding", "utf-8"])):
            done = self.run_report("--format", "dat", "--include-rejected", *args, self.job)
            self.assertIn(done.returncode, (0, 3), done.stderr)
            lines = done.stdout.decode(encoding).split("\r\n")
            self.assertEqual(lines[-1], "")
            rows = [line.split(",") for line in lines[:-1]]
            self.assertEqual(len(rows), 4 * 7)
            for cells, at in self.figures[:5]:
                names = {"P1": cells[5], "B": cells[6], "P2": cells[7], "A": cells[8]}
                for key in ("A", "B", "P1", "P2"):
                    x, y = at[key]
                    # The known points first.
                    where = rows.index([names[key], "", "%.3f" % y, "%.3f" % x, ""])
                    self.assertEqual(where < 14, key in ("A", "B"), (cells[0], key))
            # Without asking, the new points of the figures that do not pass
            # are left out, and standard error says which and why.
            done = self.run_report("--format", "dat", *args, self.job)
            kept = [line.split(",") for line in done.stdout.decode(encoding).split("\r\n")[:-1]]
            left = {int(n) for n in re.findall(r"未写出未通过的图形（超限）：第 (\d+) 个图形 .+：.+", done.stderr.decode("utf-8"))}
            self.assertEqual(done.returncode == 3, bool(left))
            for n, (cells, at) in enumerate(self.figures[:5], 1):
                for key, name in (("P1", cells[5]), ("P2", cells[7])):
                    row = [name, "", "%.3f" % at[key][1], "%.3f" % at[key][0], ""]
                    self.assertEqual(row in kept, n not in left, (cells[0], key))
        # A name the format cannot hold (a comma): refused, nothing written
        # and what stood at -o untouched.
        broken = list(self.figures[0][0])
        broken[5] = "北,岭"
        out = os.path.join(self.folder.name, "points.dat")
        with open(out, "w") as f:
            f.write("before")
        done = self.run_report("--format", "dat", "-o", out, self.write("comma.csv", [broken]))
        self.assertEqual(done.returncode, 1)
        self.assertIn("北,岭", done.stderr.decode("utf-8"))
        with open(out) as f:
            self.assertEqual(f.read(), "before")
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["comma.csv", "job.csv", "points.dat"])


    def test_field_book_in_the_reports(self):
        """--fieldbook: a book made apart from the program for each of the
        five figures gives back their B cells; one slipped reading marks its
        station 超限, names the round, and the exit status follows; the 6″ class has no
        2C; a round missing a target refuses the book with its line."""
        figures = [f[0] for f in real_figures()]
        job = self.write("book-job.csv", figures)
        book_rows = []
        for n, cells in enumerate(figures, 1):
            book_rows += field_book_maker.rows(cells[9:17], rounds=2, figure=n)
        book = os.path.join(self.folder.name, "book.csv")
        with open(book, "w", encoding="utf-8", newline="") as f:
            f.write(field_book_maker.book_file(book_rows))

        def csv_rows(*args):
            done = self.run_report("--format", "csv", "--grade", "一级", *args)
            values = {}
            for line in done.stdout.decode("utf-8-sig").splitlines()[1:]:
                figure, key, value, unit = line.split(",")
                values[(int(figure), key)] = (value, unit)
            return done.returncode, values

        plain, _ = csv_rows(job)
        status, values = csv_rows("--fieldbook", book, job)
        self.assertEqual(status, plain)
        for n, cells in enumerate(figures, 1):
            for j in range(1, 9):
                self.assertEqual(values[(n, "fb.B%d" % j)], (cells[8 + j], "text"), (cells[0], j))
            for s in ["A", "P1", "B", "P2"]:
                self.assertEqual(values[(n, "fb.%s.rounds" % s)], ("2", "count"))
                self.assertEqual(values[(n, "fb.%s.2c" % s)][1], "s")
                for check in ["2c", "closure", "spread"]:
                    self.assertEqual(values[(n, "check.fb.%s.%s" % (s, check))][0], "合格", (cells[0], s, check))
                self.assertEqual(values[(n, "check.fb.%s.rounds" % s)][0], "足够")
        # 2C is 14″ and the opposite errors, 15″ to 18″ in a closed round;
        # the closure is L's 1.5″ of them.
        self.assertAlmostEqual(float(values[(1, "fb.A.2c")][0]), 3, places=6)
        self.assertAlmostEqual(float(values[(1, "fb.A.closure")][0]), 1.5, places=6)

        slipped = field_book_maker.rows(figures[0][9:17], rounds=2, figure=1, slip=("P2", 2, "A", 300))
        with open(book, "w", encoding="utf-8", newline="") as f:
            f.write(field_book_maker.book_file(slipped))
        status, values = csv_rows("--fieldbook", book, job)
        self.assertEqual(status, 3)  # the checker signs the conclusion, which names the book
        self.assertEqual(values[(1, "check.fb.P2.2c")][0], "超限")
        self.assertEqual(values[(1, "fb.P2.reobserve")][0], "2")
        self.assertRegex(values[(1, "conclusion")][0], "手簿：测站 P2[^；]* 第 2 测回 2C互差 [0-9.]+″ 超限")
        self.assertEqual(values[(1, "check.fb.A.2c")][0], "合格")
        self.assertNotEqual(values[(1, "fb.B7")][0], figures[0][15])
        status, values = csv_rows("--fieldbook", book, "--instrument", "6", job)
        self.assertEqual(values[(1, "fb.A.2c")], ("", "s"))
        self.assertNotIn((1, "check.fb.A.2c"), values)
        html = self.run_report("--format", "html", "--fieldbook", book, job).stdout.decode("utf-8")
        self.assertIn("观测手簿", html)
        self.assertIn("第 2 测回：2C互差", html)

        broken = [r for r in slipped if not (r[1] == "B" and r[2] == "2" and r[3] == "P1")]
        with open(book, "w", encoding="utf-8", newline="") as f:
            f.write(field_book_maker.book_file(broken))
        done = self.run_report("--fieldbook", book, job)
        self.assertEqual(done.returncode, 1)
        self.assertIn("测站 B 第 2 测回缺照准 P1", done.stderr.decode("utf-8"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
