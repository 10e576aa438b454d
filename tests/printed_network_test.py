#!/usr/bin/python3
"""The printed reports of a plane network and a level net, read back with
poppler as a reviewer reads the paper: every word inside its table cell
and clear of every other word, every coordinate and height to its last
digit, a table too wide for the page in parts that repeat the point
column, type of 9 pt or more. On a 一级 connecting traverse with 8-digit Y
coordinates (zone prefix 39) and a level net whose points have long names.

    printed_network_test.py KESTAVO-NET KESTAVO-LEVEL
"""
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

NET = sys.argv[1] if len(sys.argv) > 1 else "build/kestavo-net"
LEVEL = sys.argv[2] if len(sys.argv) > 2 else "build/kestavo-level"

# The connecting traverse 城东A → 城东导1 … 城东导6 → 城东C, oriented by 城东B
# at its start and 城东D at its end (X north, Y east with the zone's 39, m).
KNOWN = {"城东B": (3501042.118, 39501608.204), "城东A": (3501895.530, 39502201.763),
         "城东C": (3503980.472, 39505030.117), "城东D": (3504702.816, 39505951.390)}
NEW = {"城东导1": (3502210.344, 39502650.021), "城东导2": (3502388.907, 39503118.445),
       "城东导3": (3502801.250, 39503452.610), "城东导4": (3503054.698, 39503911.337),
       "城东导5": (3503395.120, 39504290.874), "城东导6": (3503702.531, 39504688.092)}
ROUTE = ["城东A", *NEW, "城东C"]

# A level net of three benchmarks and five junctions with the long names
# of the field (heights in metres), its lines (from, to, L in km) levelled
# with 2 mm/√km.
BENCHMARKS = {"城东基岩点BM01": 50.123, "北山水准点BM02": 61.456, "南坡水准点BM03": 44.789}
JUNCTIONS = {"黄家岭结点J1": 52.3009, "上湾结点J2": 47.9106, "下湾结点J3": 55.0189, "石门村结点J4": 58.7690,
             "青石桥结点J5": 60.1007}
LEVEL_LINES = [("城东基岩点BM01", "黄家岭结点J1", 1.1), ("北山水准点BM02", "石门村结点J4", 1.87),
               ("南坡水准点BM03", "青石桥结点J5", 3.18), ("黄家岭结点J1", "上湾结点J2", 1.9),
               ("上湾结点J2", "下湾结点J3", 3.7), ("下湾结点J3", "石门村结点J4", 2.8),
               ("石门村结点J4", "青石桥结点J5", 1.3), ("青石桥结点J5", "黄家岭结点J1", 2.7),
               ("黄家岭结点J1", "石门村结点J4", 3.4), ("北山水准点BM02", "青石桥结点J5", 2.4),
               ("南坡水准点BM03", "上湾结点J2", 0.6)]


def level_text():
    rng = random.Random(5)
    heights = {**BENCHMARKS, **JUNCTIONS}
    lines = ["#project=城东四等水准网", "2,L"] + [f"{n},{h:.4f}" for n, h in BENCHMARKS.items()]
    for a, b, km in LEVEL_LINES:
        lines.append(f"{a},{b},{heights[b] - heights[a] + rng.gauss(0, 2 * math.sqrt(km)) / 1000:.4f},{km}")
    return "\n".join(lines) + "\n"


# How far a word's box may reach past its cell's rule, points: the width
# of the rule itself (0.5 pt) and poppler's rounding of glyph advances.
RULE_TOLERANCE = 0.3


def azimuth(frm, to):
    (x1, y1), (x2, y2) = frm, to
    return math.degrees(math.atan2(y2 - y1, x2 - x1)) % 360


def packed(degrees):
    """DDD.MMSSss, the seconds to 0.01″."""
    units = round((degrees % 360) * 3600 * 100)
    d, rest = divmod(units, 3600 * 100)
    m, rest = divmod(rest, 60 * 100)
    s, frac = divmod(rest, 100)
    return f"{d}.{m:02d}{s:02d}{frac:02d}"


def traverse_text():
    """Directions at every station with 2″ of noise, sides measured from
    both ends with 5 mm: a traverse that passes 一级."""
    rng = random.Random(11)
    at = {**KNOWN, **NEW}
    sights = [("城东A", ["城东B", ROUTE[1]])]
    sights += [(ROUTE[i], [ROUTE[i - 1], ROUTE[i + 1]]) for i in range(1, len(ROUTE) - 1)]
    sights += [("城东C", [ROUTE[-2], "城东D"])]
    lines = ["#project=城东一级导线", "#grade=一级", "2.5,5,5"]
    lines += [f"{n},{x:.3f},{y:.3f}" for n, (x, y) in KNOWN.items()]
    for station, looks in sights:
        lines.append(station)
        orientation = rng.uniform(0, 360)
        for t in looks:
            lines.append(f"{t},L,{packed(azimuth(at[station], at[t]) - orientation + rng.gauss(0, 2) / 3600)}")
        for t in looks:
            if t in ROUTE:
                lines.append(f"{t},S,{math.dist(at[station], at[t]) + rng.gauss(0, 5) / 1000:.4f}")
    return "\n".join(lines) + "\n"


def words_by_page(pdf):
    """Each page's words as (xMin, yMin, xMax, yMax, text), points from the top left."""
    xhtml = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, check=True).stdout
    root = ET.fromstring(re.sub(rb"<!DOCTYPE[^>]*>", b"", xhtml))
    pages = []
    for page in root.iter("{http://www.w3.org/1999/xhtml}page"):
        pages.append([(float(w.get("xMin")), float(w.get("yMin")), float(w.get("xMax")), float(w.get("yMax")),
                       w.text or "") for w in page.iter("{http://www.w3.org/1999/xhtml}word")])
    return pages


RULE = re.compile(r'<path style="[^"]*stroke:rgb\(50\.19\d*%,50\.19\d*%,50\.19\d*%\)[^"]*" '
                  r'd="M ([\d.-]+) ([\d.-]+) L ([\d.-]+) ([\d.-]+) L ([\d.-]+) ([\d.-]+) L ([\d.-]+) ([\d.-]+) Z'
                  r'[^"]*" transform="matrix\(([^)]*)\)"')


def cells_by_page(pdf, folder):
    """Each page's table cells, the grey ruled rectangles, as (x0, y0, x1, y1) in points."""
    pages = []
    n = int(re.search(r"Pages:\s+(\d+)", subprocess.run(["pdfinfo", pdf], capture_output=True,
                                                         check=True).stdout.decode()).group(1))
    for p in range(1, n + 1):
        svg = os.path.join(folder, "page%d.svg" % p)
        subprocess.run(["pdftocairo", "-svg", "-f", str(p), "-l", str(p), pdf, svg], check=True)
        with open(svg, encoding="utf-8") as f:
            text = f.read()
        cells = []
        for m in RULE.finditer(text):
            xs, ys = [float(v) for v in m.groups()[0:8:2]], [float(v) for v in m.groups()[1:8:2]]
            a, b, c, d, e, f_ = map(float, m.group(9).split(","))
            corners = [(a * x + c * y + e, b * x + d * y + f_) for x, y in zip(xs, ys)]
            cells.append((min(x for x, _ in corners), min(y for _, y in corners),
                          max(x for x, _ in corners), max(y for _, y in corners)))
        pages.append(cells)
    return pages


class Printed:
    """A report written as PDF and read back: its words and its cells."""

    def __init__(self, program, name, text, *args):
        self.folder = tempfile.mkdtemp(prefix="kestavo-printed-net-")
        source = os.path.join(self.folder, name + ".txt")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        self.pdf = os.path.join(self.folder, name + ".pdf")
        done = subprocess.run([program, "--format", "pdf", *args, "-o", self.pdf, source], capture_output=True)
        assert done.returncode in (0, 3), done.stderr.decode()
        csv = subprocess.run([program, "--format", "csv", *args, source], capture_output=True).stdout
        self.values = {row.split(",")[0]: row.split(",")[1] for row in csv.decode("utf-8-sig").splitlines()[1:]}
        self.words = words_by_page(self.pdf)
        self.cells = cells_by_page(self.pdf, self.folder)
        self.texts = {w[4] for page in self.words for w in page}


class PrintedCheck:
    """What every printed network report holds to; `printed` is a Printed."""

    printed = None

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.printed.folder)

    def test_every_word_inside_its_cell(self):
        for n, (words, cells) in enumerate(zip(self.printed.words, self.printed.cells), 1):
            self.assertTrue(cells or n > 1, "no table on the first page")
            for x0, y0, x1, y1, text in words:
                middle = (y0 + y1) / 2
                crossed = [c for c in cells if c[1] < middle < c[3] and x0 < c[2] and c[0] < x1]
                for cell in crossed:
                    self.assertGreaterEqual(x0, cell[0] - RULE_TOLERANCE, (n, text, cell))
                    self.assertLessEqual(x1, cell[2] + RULE_TOLERANCE, (n, text, cell))
                self.assertLessEqual(len(crossed), 1, (n, text, crossed))

    def test_no_word_runs_into_another(self):
        for n, words in enumerate(self.printed.words, 1):
            for i, (ax0, ay0, ax1, ay1, a) in enumerate(words):
                for bx0, by0, bx1, by1, b in words[i + 1:]:
                    across = min(ax1, bx1) - max(ax0, bx0)
                    down = min(ay1, by1) - max(ay0, by0)
                    self.assertFalse(across > RULE_TOLERANCE and down > RULE_TOLERANCE, (n, a, b))

    def test_type_of_nine_points_or_more_within_the_margins(self):
        for n, words in enumerate(self.printed.words, 1):
            for x0, y0, x1, y1, text in words:
                self.assertGreaterEqual(y1 - y0, 9, (n, text))  # a 9 pt face's box is taller than 9 pt
                self.assertGreaterEqual(x0, 56.5, (n, text))    # 20 mm margins on A4: 56.7 pt
                self.assertLessEqual(x1, 595 - 56.5, (n, text))


class TraverseNetworkPrintTest(PrintedCheck, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.printed = Printed(NET, "traverse", traverse_text())

    def test_every_coordinate_to_the_millimetre(self):
        values = self.printed.values
        for name, xy in KNOWN.items():
            for value in xy:
                self.assertIn("%.3f" % value, self.printed.texts, name)
        for name in NEW:
            for axis in "XY":
                self.assertIn("%.3f" % float(values["%s.%s" % (axis, name)]), self.printed.texts, (axis, name))

    def test_the_traverse_table_repeats_its_point_column(self):
        # The first column's words, at the table's left rule and its padding.
        first = [t for page in self.printed.words for x0, _, _, _, t in page if x0 < 62]
        headers = [t for t in first if t == "点名"]
        self.assertGreaterEqual(len(headers), 3)  # 坐标成果表 and the traverse table's two parts
        for name in NEW:
            # 坐标成果表, and each part of the traverse table.
            self.assertGreaterEqual(first.count(name), 3, name)
        for heading in ("观测角", "改正后角", "方位角", "ΔX(m)", "X(m)", "Y(m)"):
            self.assertIn(heading, self.printed.texts)


class LevelNetPrintTest(PrintedCheck, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.printed = Printed(LEVEL, "level", level_text(), "--grade", "四等")

    def test_every_height_to_the_tenth_of_a_millimetre(self):
        heights = {k[2:]: v for k, v in self.printed.values.items() if k.startswith("H.")}
        self.assertEqual(len(heights), 5)
        for name, height in heights.items():
            self.assertIn(name, self.printed.texts)
            self.assertIn("%.4f" % float(height), self.printed.texts, name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
