#!/usr/bin/python3
"""What is handed in, read as a reviewer, a draughtsman and a CAD user read
it, in programs written apart from this one: the printed report (poppler),
the workbook (openpyxl, and LibreOffice Calc where it is installed), the
CAD drawing (ezdxf), the coordinate file, and the HTML report as Chromium
prints it. On one project's job of three figures (handover_job.py): a
shared known point, a computed point the next figure starts from, and a
figure 超限 with a +60″ slip.

    printed_report_test.py KESTAVO-REPORT
"""
import csv
import io
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import handover_job  # noqa: E402
import ezdxf  # noqa: E402
import openpyxl  # noqa: E402

REPORT = sys.argv[1] if len(sys.argv) > 1 else "build/kestavo-report"
# A build without Qt writes no PDF (kestavo-report says so and exits 2).
PDF = (sys.argv[2] if len(sys.argv) > 2 else "pdf") == "pdf"
SECTION_HEADING = re.compile(r"^([一二三四五六七八九十]+、|附录)")
NAMES = ["黄家岭", "北山", "东岗", "西岗", "南坡", "石门", "青石", "上湾", "下湾"]


class Job:
    """The three figures written to a folder, 东岗 as the first figure gives it."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="kestavo-printed-")
        first = handover_job.three_figures((0, 0))[0]
        one = self.write("one.csv", [first])
        done = subprocess.run([REPORT, "--format", "dat", "--encoding", "utf-8", one], capture_output=True)
        row = [line.split(",") for line in done.stdout.decode().splitlines() if line.startswith("东岗,")][0]
        self.dongang = (float(row[3]), float(row[2]))
        self.rows = handover_job.three_figures(self.dongang)
        self.path = self.write("job.csv", self.rows)

    def write(self, name, rows):
        path = os.path.join(self.folder, name)
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(handover_job.job_text(rows))
        return path

    def made(self, fmt, *args, name=None):
        out = os.path.join(self.folder, name or "job." + fmt)
        done = subprocess.run([REPORT, "--format", fmt, *args, "-o", out, self.path], capture_output=True)
        # Every figure calculated, one over its limit: 3.
        assert done.returncode == 3, (fmt, done.returncode, done.stderr)
        return out, done.stderr.decode("utf-8")


JOB = None


def setUpModule():
    global JOB
    JOB = Job()


def tearDownModule():
    shutil.rmtree(JOB.folder)


def pdf_pages(path):
    """Each page's texts as (top, left, size, text), read by pdftohtml."""
    xml = subprocess.run(["pdftohtml", "-xml", "-zoom", "1", "-i", "-stdout", path],
                         capture_output=True, check=True).stdout
    root = ET.fromstring(xml)
    sizes = {}
    pages = []
    for page in root.iter("page"):
        for spec in page.iter("fontspec"):
            sizes[spec.get("id")] = float(spec.get("size"))
        texts = [(float(t.get("top")), float(t.get("left")), sizes[t.get("font")], "".join(t.itertext()))
                 for t in page.iter("text")]
        pages.append((float(page.get("height")), sorted(texts)))
    return pages


@unittest.skipUnless(PDF, "kestavo-report built without Qt writes no PDF")
class PrintedReportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pdf, _ = JOB.made("pdf")
        cls.pages = pdf_pages(cls.pdf)

    def test_readable_type_on_a4_across_the_page(self):
        info = subprocess.run(["pdfinfo", self.pdf], capture_output=True, check=True).stdout.decode()
        self.assertIn("595 x 842 pts (A4)", info)
        sizes = {size for _, texts in self.pages for _, _, size, _ in texts}
        self.assertGreaterEqual(min(sizes), 9)          # 小五 at the least
        self.assertGreater(max(sizes), 11)              # headings larger than the body
        # The text from the left margin (20 mm, 56.7 pt) to the right one.
        lefts = [left for _, texts in self.pages for _, left, _, _ in texts]
        self.assertAlmostEqual(min(lefts), 56.7, delta=1.5)
        widest = max(left for _, texts in self.pages for _, left, _, t in texts if "第" in t and "页" in t)
        self.assertGreater(widest, 595 * 0.75)          # the footer's page number at the right

    def test_each_figure_on_its_own_pages_with_the_sign_off_whole(self):
        firsts = [texts[0][3] for _, texts in self.pages]
        starts = [i for i, t in enumerate(firsts) if t.startswith("Kestavo 大地四边形平差成果")]
        self.assertEqual(len(starts), 3)
        self.assertEqual(starts[0], 0)
        for n, (_, texts) in enumerate(self.pages, 1):
            self.assertTrue(any(t == "第 %d 页 共 %d 页" % (n, len(self.pages)) for _, _, _, t in texts), n)
            body = [t for top, _, size, t in texts if not ("页" in t and "共" in t) and "Kestavo" not in t or top < 100]
            words = [t for _, _, _, t in texts]
            if any(t.endswith("签署") for t in words):
                for role in ("计算者", "检查者", "审核者"):
                    self.assertIn(role, words, n)
            self.assertTrue(body)

    def test_no_page_ends_with_a_heading_and_header_rows_repeat(self):
        for n, (height, texts) in enumerate(self.pages, 1):
            body = [(top, t) for top, _, _, t in texts if top < height - 60]  # above the footer
            last = max(body)[1]
            self.assertIsNone(SECTION_HEADING.match(last), (n, last))
            # A page that goes on with the window's texts starts with their header.
            lines = [t for _, t in sorted(body)]
            if lines[0].startswith("Text") or lines[0].startswith("Form1"):
                self.fail("page %d starts with a row, not the table's header" % n)
        appendix_pages = [n for n, (_, texts) in enumerate(self.pages) if any(t.startswith("Text2") for *_, t in texts)]
        for n in appendix_pages:
            self.assertIn("字段", [t for *_, t in self.pages[n][1]], n)

    def test_the_drawing_is_vector_and_at_its_stated_scale(self):
        images = subprocess.run(["pdfimages", "-list", self.pdf], capture_output=True, check=True).stdout
        self.assertEqual(len(images.decode().strip().splitlines()), 2, images)  # the header lines alone
        # The first figure's drawing: its page, its stated scale, its red base line.
        page = next(n for n, (_, texts) in enumerate(self.pages, 1)
                    if any("比例尺 1:" in t for *_, t in texts))
        scale = next(int(re.search(r"比例尺 1:(\d+)", t).group(1)) for *_, t in self.pages[page - 1][1]
                     if "比例尺 1:" in t)
        svg = os.path.join(JOB.folder, "page.svg")
        subprocess.run(["pdftocairo", "-svg", "-f", str(page), "-l", str(page), self.pdf, svg], check=True)
        with open(svg, encoding="utf-8") as f:
            text = f.read()
        red = re.findall(r'<path [^>]*stroke:rgb\(100%,0%,0%\)[^>]*d="M ([\d.]+) ([\d.]+) L ([\d.]+) ([\d.]+) "'
                         r'[^>]*transform="matrix\(([^)]*)\)"', text)
        self.assertEqual(len(red), 1, "one red base line")
        x1, y1, x2, y2, matrix = red[0]
        a, b, c, d, e, f = map(float, matrix.split(","))
        ends = [(a * x + c * y + e, b * x + d * y + f) for x, y in ((float(x1), float(y1)), (float(x2), float(y2)))]
        on_paper_mm = math.dist(*ends) / 72 * 25.4
        ground_m = math.dist(handover_job.A, handover_job.B)
        self.assertAlmostEqual(on_paper_mm, ground_m / scale * 1000, delta=ground_m / scale * 1000 * 0.005)
        self.assertGreaterEqual(abs(a) * 1600 / 72 * 25.4, 120)  # the drawing at least 120 mm wide


class WorkbookTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.path, _ = JOB.made("xlsx")
        cls.book = openpyxl.load_workbook(cls.path)

    def test_every_sheet_prints_on_a4_one_page_wide_with_its_titles(self):
        for sheet in self.book:
            setup = sheet.page_setup
            self.assertEqual(int(setup.paperSize), 9, sheet.title)  # A4
            self.assertTrue(sheet.sheet_properties.pageSetUpPr.fitToPage, sheet.title)
            self.assertIn(setup.fitToWidth, (None, 1))  # 1 is the default openpyxl leaves out
            self.assertEqual(int(setup.fitToHeight), 0)
            header = next(i for i, row in enumerate(sheet.iter_rows(values_only=True), 1) if row[0] in ("点名", "图形"))
            self.assertEqual(sheet.print_title_rows, "$1:$%d" % header, sheet.title)
            self.assertIn("第 &P 页 共 &N 页", sheet.oddFooter.center.text)
            rows = list(sheet.iter_rows(values_only=True))
            self.assertEqual(rows[0][:2], ("项目名称", "城东控制网"), sheet.title)
            widths = sum(sheet.column_dimensions[openpyxl.utils.get_column_letter(c)].width
                         for c in range(1, sheet.max_column + 1))
            self.assertEqual(setup.orientation, "landscape" if widths > 90 else "portrait", sheet.title)

    def test_every_sheet_heads_with_every_detail_of_the_job(self):
        labels = ["项目名称", "坐标系统", "仪器型号及编号", "观测者", "观测日期", "计算者", "检查者", "审核者"]
        for sheet in self.book:
            rows = list(sheet.iter_rows(values_only=True))
            # The grade is each figure's own, in the table.
            self.assertEqual([row[:2] for row in rows[:9]],
                             list(zip(labels, handover_job.DETAILS[:8])) + [(None, None)], sheet.title)

    def test_each_point_once_known_first_marked(self):
        sheet = self.book["成果表"]
        rows = list(sheet.iter_rows())
        start = next(i for i, row in enumerate(rows) if row[0].value == "点名") + 1
        points = rows[start:]
        names = [row[0].value for row in points]
        self.assertEqual(sorted(names), sorted(NAMES))  # 黄家岭, 北山, 东岗 once each
        kinds = [row[1].value for row in points]
        self.assertEqual(kinds, ["已知"] * 3 + ["新点"] * 6)
        self.assertEqual(set(names[:3]), {"黄家岭", "北山", "青石"})
        for row in points:
            marked = row[8].value or ""
            if row[0].value in ("上湾", "下湾"):
                self.assertTrue(marked.startswith("超限：三角形 T1 闭合差"), marked)
                self.assertIn("b(3) 可能有粗差", marked)
                self.assertEqual(row[8].font.color.rgb[-6:], "B00000")
            else:
                self.assertEqual(marked, "", row[0].value)
            self.assertEqual(row[3].number_format, "0.000")
        dongang = points[names.index("东岗")]
        self.assertEqual((dongang[2].value, round(dongang[3].value, 3)), ("黄家岭东", JOB.dongang[0]))

    def test_relative_errors_as_the_report_shows_them(self):
        csv = subprocess.run([REPORT, "--format", "csv", JOB.path], capture_output=True).stdout.decode("utf-8-sig")
        values = {}
        for line in csv.splitlines()[1:]:
            figure, key, value, _ = line.split(",")
            values[(int(figure), key)] = value
        checks = list(self.book["精度与检核"].iter_rows(values_only=True))
        start = next(i for i, row in enumerate(checks) if row[0] == "图形") + 1
        for n, row in enumerate(checks[start:], 1):
            relative = float(values[(n, "rel." + values[(n, "weakest")])])
            self.assertEqual(row[9], "1/%d" % math.floor(relative), n)
        self.assertEqual(checks[start + 2][10], "超限")

    @unittest.skipUnless(shutil.which("soffice"), "LibreOffice Calc is not installed")
    def test_calc_prints_each_sheet_one_page_wide(self):
        out = os.path.join(JOB.folder, "calc")
        subprocess.run(["soffice", "--headless", "-env:UserInstallation=file://" + out + "/profile",
                        "--convert-to", "pdf", "--outdir", out, self.path], capture_output=True, timeout=180)
        pages = pdf_pages(os.path.join(out, "job.pdf"))
        self.assertEqual(len(pages), 3)  # three short sheets, each one page
        text = "".join(t for _, texts in pages for *_, t in texts).replace(" ", "")
        for heading in ("长轴方位φ", "结论", "最弱边相对中误差", "第1页共3页"):
            self.assertIn(heading, text)


def csv_report(*args):
    """The CSV report of the job, read with Python's own csv module: each
    figure's values by key."""
    done = subprocess.run([REPORT, "--format", "csv", *args, JOB.path], capture_output=True)
    assert done.returncode in (0, 3), done.stderr
    rows = list(csv.reader(io.StringIO(done.stdout.decode("utf-8-sig"), newline="")))
    assert rows[0] == ["figure", "key", "value", "unit"], rows[0]
    figures = {}
    for figure, key, value, _ in rows[1:]:
        figures.setdefault(int(figure), {})[key] = value
    return [figures[n] for n in sorted(figures)]


def dms(degrees, decimals):
    """D°MM′SS(.ss)″ rounded once in units of the last decimal."""
    scale = 10 ** decimals
    units = round(degrees * 3600 * scale)
    d, rest = divmod(units, 3600 * scale)
    m, s = divmod(rest, 60 * scale)
    seconds = "%02d" % (s // scale) + ("." + "%0*d" % (decimals, s % scale) if decimals else "")
    return "%d°%02d′%s″" % (d, m, seconds)


# The sides by the CSV's key, as the report names them: their two ends.
SIDE_ENDS = {"AP1": ("N4", "N1"), "BP1": ("N1", "N2"), "BP2": ("N2", "N3"), "AP2": ("N3", "N4"),
             "P1P2": ("N1", "N3")}


class WorkbookAgainstCsvTest(unittest.TestCase):
    """Every sheet of the workbook, cell by cell, against the CSV report of
    the same job: at each figure's own grade, and with none (--grade none)."""

    def sheets(self, *args):
        out = os.path.join(JOB.folder, "against%s.xlsx" % "".join(args))
        done = subprocess.run([REPORT, "--format", "xlsx", *args, "-o", out, JOB.path], capture_output=True)
        self.assertIn(done.returncode, (0, 3), done.stderr)
        book = openpyxl.load_workbook(out)
        tables = {}
        for sheet in book:
            rows = list(sheet.iter_rows(values_only=True))
            start = next(i for i, row in enumerate(rows) if row[0] in ("点名", "图形")) + 1
            tables[sheet.title] = rows[start:]
        return tables

    def each_grading(self, check):
        for args in ((), ("--grade", "none")):
            with self.subTest(args=args):
                check(self.sheets(*args), csv_report(*args), bool(args))

    def same(self, cells, texts, where):
        """Numbers as the workbook keeps them (16 significant digits) against the CSV's."""
        self.assertEqual(len(cells), len(texts), where)
        for cell, text in zip(cells, texts):
            self.assertIsInstance(cell, float, where)
            self.assertAlmostEqual(cell, float(text), delta=abs(float(text)) * 1e-15, msg=where)

    @staticmethod
    def over(values):
        return any(v == "超限" for k, v in values.items() if k.startswith("check.") and not k.startswith("check.fb."))

    def test_the_results_sheet_is_the_csvs_points(self):
        self.each_grading(self.results_sheet)

    def results_sheet(self, tables, figures, ungraded):
        rows = tables["成果表"]
        kinds = [row[1] for row in rows]
        self.assertEqual(kinds, sorted(kinds, key=lambda k: k != "已知"))  # known first
        listed = set()
        for row in rows:
            name, kind, title, x, y, a, b, phi, verdict = row[:9]
            values = next(v for v in figures if v["name"] == title)
            role = next(c for c in ("N1", "N2", "N3", "N4") if values[c] == name)
            if kind == "新点":
                p = {"N1": "1", "N3": "2"}[role]
                key = {"1": "p1", "2": "p2"}[p]
                self.same((x, y, a, b), (values["X" + key], values["Y" + key], values["ell%s.a" % p],
                                         values["ell%s.b" % p]), name)
                self.assertEqual(phi, dms(float(values["ell%s.phi" % p]), 0), name)
                rejected = self.over(values) or values["suspect"] != ""
                self.assertEqual((verdict or "").startswith("超限："), rejected, name)
                if not rejected:
                    self.assertIsNone(verdict, name)
            else:
                self.assertEqual(kind, "已知")
                end = {"N4": "a", "N2": "b"}[role]
                self.same((x, y), (values["X" + end], values["Y" + end]), name)
                self.assertEqual((a, b, phi, verdict), (None, None, None, None), name)
            listed.add((name, "%.3f" % x, "%.3f" % y))
        # Every point of every figure, once.
        expected = set()
        for values in figures:
            for role, xy in (("N4", ("Xa", "Ya")), ("N2", ("Xb", "Yb")), ("N1", ("Xp1", "Yp1")),
                             ("N3", ("Xp2", "Yp2"))):
                expected.add((values[role], "%.3f" % float(values[xy[0]]), "%.3f" % float(values[xy[1]])))
        self.assertEqual(listed, expected)
        self.assertEqual(len(rows), len(expected))

    def test_the_angles_sheet_is_the_csvs_corrections_and_adjusted_angles(self):
        self.each_grading(self.angles_sheet)

    def angles_sheet(self, tables, figures, _):
        rows = tables["观测与改正"]
        self.assertEqual(len(rows), 8 * len(figures))
        for i, values in enumerate(figures):
            for j in range(1, 9):
                title, angle, observed, v, adjusted = rows[8 * i + j - 1][:5]
                whole, typed = values["B%d" % j].split(".")
                digits = typed + "0000"
                seconds = digits[2:4] + ("." + typed[4:] if len(typed) > 4 else "")
                self.assertEqual((title, angle, observed),
                                 (values["name"], "b(%d)" % j, "%s°%s′%s″" % (whole, digits[:2], seconds)))
                self.same((v,), (values["v%d" % j],), (title, j))
                self.assertEqual(adjusted, dms(float(values["adj%d" % j]), 2), (title, j))

    def test_the_precision_sheet_is_the_csvs_closures_and_errors(self):
        self.each_grading(self.precision_sheet)

    def precision_sheet(self, tables, figures, ungraded):
        rows = tables["精度与检核"]
        self.assertEqual(len(rows), len(figures))
        for row, values in zip(rows, figures):
            title, grade, t1, t2, t3, t4, s0, mbeta, weakest, relative, judged, conclusion = row[:12]
            self.assertEqual(title, values["name"])
            self.assertEqual(grade, "不评定" if ungraded else values["grade"])
            self.same((t1, t2, t3, t4, s0, mbeta), [values[k] for k in ("w11", "w12", "T3", "T4", "s0", "mbeta")],
                      title)
            ends = SIDE_ENDS[values["weakest"]]
            self.assertEqual(weakest, values[ends[0]] + "–" + values[ends[1]], title)
            self.assertEqual(relative, "1/%d" % math.floor(float(values["rel." + values["weakest"]])), title)
            # Judged without a grade: no verdict at all, neither 合格 nor 超限.
            if ungraded:
                self.assertFalse(any(k.startswith("check.") and k != "check.geometry" for k in values), title)
                self.assertIsNone(judged, title)
            else:
                self.assertEqual(judged, "超限" if self.over(values) else "合格", title)
            self.assertEqual(conclusion, values["conclusion"], title)
        if not ungraded:
            self.assertEqual([r[10] for r in rows], ["合格", "合格", "超限"])


class DrawingTest(unittest.TestCase):
    def read(self, *args):
        path, _ = JOB.made("dxf", *args, name="job%s.dxf" % "".join(args))
        return ezdxf.readfile(path)

    def test_texts_three_millimetres_at_the_plot_scale_in_an_shx_style(self):
        for args, height in (((), 3.0), (("--plot-scale", "500"), 1.5)):
            doc = self.read(*args)
            style = doc.styles.get("KESTAVO")
            self.assertEqual((style.dxf.font, style.dxf.bigfont), ("gbenor.shx", "gbcbig.shx"))
            texts = doc.modelspace().query("TEXT")
            self.assertTrue(texts)
            for t in texts:
                self.assertAlmostEqual(t.dxf.height, height, places=4)
                self.assertEqual(t.dxf.style, "KESTAVO")
            for insert in doc.modelspace().query("INSERT"):
                self.assertAlmostEqual(insert.dxf.xscale, height / 3, places=6)

    def test_each_point_once_as_its_symbol(self):
        doc = self.read()
        space = doc.modelspace()
        self.assertEqual(len(space.query("POINT")), 0)
        inserts = space.query("INSERT")
        self.assertEqual(len(inserts), len(NAMES))
        self.assertTrue(all(i.dxf.layer == "KESTAVO_POINT" for i in inserts))
        known = {(round(i.dxf.insert.y, 3), round(i.dxf.insert.x, 3)) for i in inserts if i.dxf.name == "KESTAVO_KNOWN"}
        self.assertEqual(known, {handover_job.A, handover_job.B, tuple(round(v, 3) for v in self.third_b())})
        # The symbols, 3 mm on the paper: a triangle and a circle, each with a centre dot.
        circle = doc.blocks.get("KESTAVO_NEW").query("CIRCLE")[0]
        self.assertAlmostEqual(circle.dxf.radius * 2, 3.0)
        triangle = next(p for p in doc.blocks.get("KESTAVO_KNOWN").query("POLYLINE") if len(list(p.points())) == 3)
        corners = list(triangle.points())
        self.assertAlmostEqual(math.dist(corners[0], corners[1]), 3.0, places=3)  # written to 0.1 µm
        for name in ("KESTAVO_NEW", "KESTAVO_KNOWN"):
            dots = [p for p in doc.blocks.get(name).query("POLYLINE") if p.dxf.get("default_start_width", 0) > 0]
            self.assertEqual(len(dots), 1, name)
        names = [t.dxf.text for t in space.query("TEXT") if t.dxf.layer == "KESTAVO_POINT"]
        self.assertEqual(sorted(names), sorted(n + "（超限）" if n in ("上湾", "下湾") else n for n in NAMES))

    def third_b(self):
        c = handover_job.polar(JOB.dongang, 70, 900)
        return (round(c[0], 3), round(c[1], 3))

    def test_the_rejected_figure_on_its_layer_and_labels_clear_of_each_other(self):
        doc = self.read()
        space = doc.modelspace()
        rejected = [e for e in space if e.dxf.layer == "KESTAVO_REJECTED"]
        self.assertEqual(len([e for e in rejected if e.dxftype() == "LINE"]), 6)
        self.assertEqual(len(space.query("LINE[layer=='KESTAVO_LINE']")), 12)
        self.assertTrue(any("（超限）" in t.dxf.text for t in space.query("TEXT[layer=='KESTAVO_TEXT']")))

        def box(t):  # a Chinese character square, a Latin one 0.7 of the height
            width = sum(1 if ord(ch) > 0x2E80 else 0.7 for ch in t.dxf.text) * t.dxf.height
            x, y = t.dxf.insert.x, t.dxf.insert.y
            return x, y, x + width, y + t.dxf.height

        boxes = [box(t) for t in space.query("TEXT")]
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                overlap = a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
                self.assertFalse(overlap, (a, b))


class CoordinateFileTest(unittest.TestCase):
    def lines(self, *args):
        path, said = JOB.made("dat", "--encoding", "utf-8", *args)
        with open(path, encoding="utf-8", newline="") as f:
            text = f.read()
        self.assertTrue(text.endswith("\r\n"))
        return [line.split(",") for line in text.split("\r\n")[:-1]], said

    def test_each_point_once_without_the_rejected_figure(self):
        rows, said = self.lines()
        names = [r[0] for r in rows]
        self.assertEqual(names, ["黄家岭", "北山", "青石", "东岗", "西岗", "南坡", "石门"])
        self.assertEqual(rows[3], ["东岗", "", "%.3f" % JOB.dongang[1], "%.3f" % JOB.dongang[0], ""])
        self.assertIn("未写出", said)
        self.assertIn("第 3 个图形 东岗：三角形 T1 闭合差 59.80″", said)
        rows, said = self.lines("--include-rejected")
        self.assertEqual([r[0] for r in rows][-2:], ["上湾", "下湾"])
        self.assertIn("已写出", said)

    def test_a_name_with_other_coordinates_is_written_twice_and_said(self):
        moved = list(JOB.rows[1])
        moved[1] = "%.3f" % (float(moved[1]) + 0.002)  # 黄家岭 2 mm further north in the second figure
        path = JOB.write("moved.csv", [JOB.rows[0], moved])
        done = subprocess.run([REPORT, "--format", "dat", "--encoding", "utf-8", path], capture_output=True)
        names = [line.split(",")[0] for line in done.stdout.decode().split("\r\n")[:-1]]
        self.assertEqual(names.count("黄家岭"), 2)
        self.assertEqual(names.count("北山"), 1)
        self.assertIn("黄家岭", done.stderr.decode())
        self.assertIn("坐标不一致", done.stderr.decode())


@unittest.skipUnless(shutil.which("chromium"), "Chromium is not installed")
class BrowserPrintTest(unittest.TestCase):
    def test_chromium_keeps_headings_and_names_whole(self):
        html, _ = JOB.made("html")
        pdf = os.path.join(JOB.folder, "browser.pdf")
        subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
                        "--print-to-pdf=" + pdf, "file://" + html], capture_output=True, timeout=120)
        pages = pdf_pages(pdf)
        self.assertGreaterEqual(len(pages), 3)
        for n, (height, texts) in enumerate(pages, 1):
            last = max(texts)[3]
            self.assertIsNone(SECTION_HEADING.match(last), (n, last))
        for _, texts in pages:
            words = [t for *_, t in texts]
            for name in NAMES:
                self.assertNotIn(name[:-1], words)  # "黄家" alone: the name broken in its cell


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
