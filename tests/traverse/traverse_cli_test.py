#!/usr/bin/python3
"""kestavo-net on a traverse network file made here from true coordinates:
the rows trav.k.* and check.trav.k.* of the CSV report against the
closures worked out here by the textbook's formulas from the file's own
values, the exit status with a closure over its limit, and the section 导线
of the text report.

Usage: traverse_cli_test.py KESTAVO_NET
"""
import csv
import io
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "kestavo-net"

# A connecting traverse A → P1 … P5 → C, oriented by B at A and D at C,
# and a 支导线 C → Q1 → Q2 (X north, Y east, metres).
KNOWN = {"B": (3511060.0, 39486690.0), "A": (3512000.0, 39487000.0),
         "C": (3513480.0, 39489510.0), "D": (3514400.0, 39489900.0)}
NEW = {"P1": (3512310.0, 39487420.0), "P2": (3512480.0, 39487890.0), "P3": (3512850.0, 39488260.0),
       "P4": (3513010.0, 39488720.0), "P5": (3513330.0, 39489080.0),
       "Q1": (3513700.0, 39489750.0), "Q2": (3513690.0, 39490080.0)}
ROUTE = ["A", "P1", "P2", "P3", "P4", "P5", "C"]
# Each station's directions, then its distances.
SIGHTS = [("A", ["B", "P1"], ["P1"])]
SIGHTS += [(ROUTE[i], [ROUTE[i - 1], ROUTE[i + 1]], [ROUTE[i - 1], ROUTE[i + 1]]) for i in range(1, 6)]
SIGHTS += [("C", ["P5", "D", "Q1"], ["P5", "Q1"]), ("Q1", ["C", "Q2"], ["Q2"])]


def azimuth(frm, to):
    (x1, y1), (x2, y2) = frm, to
    return math.degrees(math.atan2(y2 - y1, x2 - x1)) % 360


def packed(degrees):
    """DDD.MMSSssss, the seconds to 0.0001″."""
    units = round((degrees % 360) * 3600 * 10000)
    d, rest = divmod(units, 3600 * 10000)
    m, rest = divmod(rest, 60 * 10000)
    s, frac = divmod(rest, 10000)
    return f"{d}.{m:02d}{s:02d}{frac:04d}"


def unpacked(text):
    d, rest = text.split(".")
    return int(d) + int(rest[:2]) / 60 + (int(rest[2:4]) + int(rest[4:] or 0) / 10000) / 3600


def network(slip=0.0, seed=3):
    """The file's text and what it holds: {(station, target): direction} and
    {(station, target): [distances]}; `slip` seconds added to P2 → P3."""
    rng = random.Random(seed)
    at = {**KNOWN, **NEW}
    lines = ["1.0,2,2"] + [f"{n},{x:.3f},{y:.3f}" for n, (x, y) in KNOWN.items()]
    directions, distances = {}, {}
    for station, looks, measures in SIGHTS:
        lines.append(station)
        orientation = rng.uniform(0, 360)
        for t in looks:
            error = rng.gauss(0, 1.0) + (slip if (station, t) == ("P2", "P3") else 0)
            text = packed(azimuth(at[station], at[t]) - orientation + error / 3600)
            directions[(station, t)] = unpacked(text)
            lines.append(f"{t},L,{text}")
        for t in measures:
            text = f"{math.dist(at[station], at[t]) + rng.gauss(0, 2.0) / 1000:.4f}"
            distances.setdefault(tuple(sorted((station, t))), []).append(float(text))
            lines.append(f"{t},S,{text}")
    return "\r\n".join(lines) + "\r\n", directions, distances


def closures(directions, distances):
    """fβ (″), fx, fy, f (mm) and N of the route, as a textbook works them."""
    def angle(station, frm, to):
        return (directions[(station, to)] - directions[(station, frm)]) % 360

    beta = [angle("A", "B", "P1")] + [angle(ROUTE[i], ROUTE[i - 1], ROUTE[i + 1]) for i in range(1, 6)]
    beta.append(angle("C", "P5", "D"))
    n = len(beta)
    start, end = azimuth(KNOWN["B"], KNOWN["A"]), azimuth(KNOWN["C"], KNOWN["D"])
    fb = (start + sum(beta) - n * 180 - end + 180) % 360 - 180
    x, y = KNOWN["A"]
    a, total = start, 0.0
    for i in range(6):
        a += beta[i] - fb / n - 180
        side = sum(distances[tuple(sorted(ROUTE[i:i + 2]))]) / len(distances[tuple(sorted(ROUTE[i:i + 2]))])
        total += side
        x += side * math.cos(math.radians(a))
        y += side * math.sin(math.radians(a))
    fx, fy = (x - KNOWN["C"][0]) * 1000, (y - KNOWN["C"][1]) * 1000
    f = math.hypot(fx, fy)
    return {"n": n, "fb": fb * 3600, "fx": fx, "fy": fy, "f": f, "N": math.floor(total * 1000 / f), "length": total}


def corrected_coordinates(directions, distances):
    """The route's new points as the 导线计算表 gives them: the angles
    corrected by −fβ/n, the increments by −fx and −fy in proportion to
    the sides."""
    c = closures(directions, distances)
    beta = [(directions[(ROUTE[i], ROUTE[i + 1])] - directions[(ROUTE[i], ROUTE[i - 1] if i else "B")]) % 360
            for i in range(6)]
    x, y = KNOWN["A"]
    a = azimuth(KNOWN["B"], KNOWN["A"])
    points = {}
    for i in range(6):
        a += beta[i] - c["fb"] / 3600 / c["n"] - 180
        pair = distances[tuple(sorted(ROUTE[i:i + 2]))]
        side = sum(pair) / len(pair)
        x += side * math.cos(math.radians(a)) - c["fx"] / 1000 * side / c["length"]
        y += side * math.sin(math.radians(a)) - c["fy"] / 1000 * side / c["length"]
        points[ROUTE[i + 1]] = (x, y)
    return points


def chi_square_cdf(x, dof):
    """P(χ² ≤ x) with `dof` degrees of freedom: the regularised lower
    incomplete gamma function P(dof/2, x/2) by its series."""
    s, z = dof / 2, x / 2
    term = total = 1 / s
    for k in range(1, 500):
        term *= z / (s + k)
        total += term
    return total * math.exp(-z + s * math.log(z) - math.lgamma(s))


def chi_square_quantile(p, dof):
    low, high = 0.0, 10.0 * dof + 100
    for _ in range(200):
        middle = (low + high) / 2
        low, high = (middle, high) if chi_square_cdf(middle, dof) < p else (low, middle)
    return low


# GB 50026-2020 table 3.3.1, 一级: angular closure ±10√n″, relative closure
# 1/15000, route length 4 km, angle error 5″.
FIRST_GRADE = {"fb": 10, "K": 15000, "length_km": 4, "angle": 5}


class TraverseCli(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def run_net(self, text, *args):
        path = os.path.join(self.dir.name, "traverse.txt")
        with open(path, "wb") as f:
            f.write(text.encode("utf-8"))
        return subprocess.run([PROGRAM, *args, path], capture_output=True, timeout=120)

    def csv_rows(self, out):
        rows = list(csv.reader(io.StringIO(out[3:].decode("utf-8"), newline="")))
        return {r[0]: (r[1], r[2]) for r in rows[1:]}

    def test_rows_as_worked_out_here(self):
        text, directions, distances = network()
        result = self.run_net(text, "--format", "csv", "--grade", "一级")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        rows = self.csv_rows(result.stdout)
        expected = closures(directions, distances)
        self.assertEqual(rows["trav.1.kind"], ("附合导线", "text"))
        self.assertEqual((rows["trav.1.from"][0], rows["trav.1.to"][0]), ("A", "C"))
        self.assertEqual(rows["trav.1.n"], (str(expected["n"]), "count"))
        self.assertEqual(rows["trav.1.legs"], ("6", "count"))
        self.assertAlmostEqual(float(rows["trav.1.length"][0]), expected["length"], delta=1e-9)
        self.assertAlmostEqual(float(rows["trav.1.mean_side"][0]), expected["length"] / 6, delta=1e-9)
        self.assertEqual(rows["trav.1.fb"][1], "s")
        self.assertAlmostEqual(float(rows["trav.1.fb"][0]), expected["fb"], delta=0.01)
        for key in ("fx", "fy", "f"):
            self.assertEqual(rows[f"trav.1.{key}"][1], "mm")
            self.assertAlmostEqual(float(rows[f"trav.1.{key}"][0]), expected[key], delta=0.05)
        self.assertEqual(rows["trav.1.K"][1], "")
        self.assertLessEqual(abs(float(rows["trav.1.K"][0]) - expected["N"]), 1)
        for key in ("fb", "K", "length"):
            self.assertEqual(rows[f"check.trav.1.{key}"], ("合格", "text"))
        self.assertEqual(rows["trav.2.kind"], ("支导线", "text"))
        self.assertEqual((rows["trav.2.from"][0], rows["trav.2.to"][0]), ("C", "Q2"))
        self.assertNotIn("trav.2.fb", rows)
        self.assertNotIn("check.trav.2.fb", rows)

    def test_workbook_holds_the_closures_the_table_and_the_limits(self):
        import openpyxl
        text, directions, distances = network()
        out = os.path.join(self.dir.name, "traverse.xlsx")
        result = self.run_net(text, "--format", "xlsx", "--grade", "一级", "-o", out)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        book = openpyxl.load_workbook(out)
        self.assertEqual(book.sheetnames, ["成果表", "观测与改正", "精度评定", "导线闭合差", "导线计算表"])
        expected = closures(directions, distances)

        sheet = list(book["导线闭合差"].iter_rows(values_only=True))
        connecting, spur = (dict(zip(sheet[0], row)) for row in sheet[1:])
        self.assertEqual(len(sheet), 3)
        self.assertEqual((connecting["类型"], connecting["起点"], connecting["终点"]), ("附合导线", "A", "C"))
        self.assertEqual((connecting["n"], connecting["边数"]), (expected["n"], 6))
        self.assertAlmostEqual(connecting["长度(m)"], expected["length"], delta=1e-9)
        self.assertEqual(connecting["长度限差(km)"], FIRST_GRADE["length_km"])
        self.assertAlmostEqual(connecting["fβ(″)"], expected["fb"], delta=0.01)
        self.assertAlmostEqual(connecting["fβ限差(″)"], FIRST_GRADE["fb"] * math.sqrt(expected["n"]), delta=1e-9)
        for key in ("fx", "fy", "f"):
            self.assertAlmostEqual(connecting[key + "(mm)"], expected[key], delta=0.05)
        self.assertLessEqual(abs(int(connecting["K"].removeprefix("1/")) - expected["N"]), 1)
        self.assertEqual((connecting["K限差"], connecting["结论"]), ("1/%d" % FIRST_GRADE["K"], "合格"))
        # The 支导线 has no closure: nothing judged, nothing made up.
        self.assertEqual((spur["类型"], spur["fβ(″)"], spur["K"], spur["结论"]), ("支导线", None, None, "未检核"))

        table = list(book["导线计算表"].iter_rows(values_only=True))
        header = table[0]
        self.assertTrue(table[1][0].startswith("导线 1（附合导线 A—C）"), table[1][0])
        route = table[2:table.index(next(r for r in table[2:] if r[0] == "Σ")) + 1]
        named = {r[0]: dict(zip(header, r)) for r in route}
        self.assertEqual([r[0] for r in route], ["B", *ROUTE, "D", "Σ"])
        for name, (x, y) in corrected_coordinates(directions, distances).items():
            self.assertAlmostEqual(named[name]["X(m)"], x, delta=1e-6)
            self.assertAlmostEqual(named[name]["Y(m)"], y, delta=1e-6)
        self.assertAlmostEqual(named["Σ"]["改正数(″)"], -expected["fb"], delta=0.01)

        values = self.csv_rows(self.run_net(text, "--format", "csv", "--grade", "一级").stdout)
        dof = int(values["dof"][0])
        precision = {row[0]: row[1:] for row in book["精度评定"].iter_rows(values_only=True)}
        self.assertEqual(precision["项目"], ("数值", "限差或区间", "评定"))
        low, high = chi_square_quantile(0.025, dof), chi_square_quantile(0.975, dof)
        self.assertEqual(precision["χ² 检验统计量 vᵀPv / mβ²"][1], "[%.3f, %.3f]" % (low, high))
        # m_β judged as the CSV judges it, or, where that gives no check, for reference only.
        verdict = values["check.mbeta"][0] if "check.mbeta" in values else "仅供参考"
        self.assertEqual(precision["测角中误差 m_β（秒）"][1:], ("≤%d″" % FIRST_GRADE["angle"], verdict))

        for sheet in book:
            setup = sheet.page_setup
            self.assertEqual(int(setup.paperSize), 9, sheet.title)  # A4
            self.assertTrue(sheet.sheet_properties.pageSetUpPr.fitToPage, sheet.title)
            self.assertIn(setup.fitToWidth, (None, 1))  # one page wide; 1 is the default openpyxl leaves out
            self.assertEqual(int(setup.fitToHeight), 0)
            header = next(i for i, row in enumerate(sheet.iter_rows(values_only=True), 1)
                          if row[0] in ("点名", "序号", "项目", "导线"))
            self.assertEqual(sheet.print_title_rows, "$1:$%d" % header, sheet.title)
            self.assertIn("第 &P 页 共 &N 页", sheet.oddFooter.center.text)
            widths = sum(sheet.column_dimensions[openpyxl.utils.get_column_letter(c)].width
                         for c in range(1, sheet.max_column + 1))
            self.assertEqual(setup.orientation, "landscape" if widths > 90 else "portrait", sheet.title)

    def test_closure_over_its_limit_is_in_the_conclusion_and_exits_3(self):
        text, directions, distances = network(slip=40)
        expected = closures(directions, distances)
        result = self.run_net(text, "--format", "csv", "--grade", "四等")
        self.assertEqual(result.returncode, 3, result.stderr.decode())
        rows = self.csv_rows(result.stdout)
        self.assertAlmostEqual(float(rows["trav.1.fb"][0]), expected["fb"], delta=0.01)
        self.assertEqual(rows["check.trav.1.fb"][0], "超限")  # about 40″ > 5√7″
        self.assertIn("导线 1 角度闭合差", rows["conclusion"][0])

    def test_text_report_has_the_section_and_the_table(self):
        text, _, _ = network()
        result = self.run_net(text, "--format", "text", "--grade", "一级")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        report = result.stdout.decode("utf-8-sig")
        for expected in ("导线", "表 3.3.1", "导线 1 计算表（附合导线 A—C）", "导线 2 计算表（支导线 C—Q2）",
                         "支导线：终点 Q2 为未知点，无检核条件", "改正后ΔX(m)", "X−严密(mm)"):
            self.assertIn(expected, report)

    def test_drawing_marks_each_route_through_its_points(self):
        text, _, _ = network()
        result = self.run_net(text, "--format", "html", "--grade", "一级")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        svg = re.search(r"<svg.*?</svg>", result.stdout.decode("utf-8-sig"), re.S).group(0)
        drawn = {m.group(1): (float(m.group(2)), float(m.group(3))) for m in re.finditer(
            r'<g class="point (?:known|new)" data-name="([^"]+)" transform="translate\(([-\d.]+) ([-\d.]+)\)"', svg)}
        routes = {m.group(1): (m.group(2), m.group(3)) for m in re.finditer(
            r'<polyline class="route" data-route="(\d+)" points="([^"]+)"([^/]*)/>', svg)}
        self.assertEqual(set(routes), {"1", "2"})
        for number, chain, checked in (("1", ROUTE, True), ("2", ["C", "Q1", "Q2"], False)):
            points, rest = routes[number]
            corners = [tuple(float(v) for v in pair.split(",")) for pair in points.split()]
            self.assertEqual(len(corners), len(chain), number)
            for corner, name in zip(corners, chain):
                self.assertAlmostEqual(corner[0], drawn[name][0], delta=0.01)
                self.assertAlmostEqual(corner[1], drawn[name][1], delta=0.01)
            # The 支导线 is dashed: it has no check.
            self.assertEqual("stroke-dasharray" in rest, not checked, number)
            self.assertIn(f">导线{number}</text>", svg)


if __name__ == "__main__":
    unittest.main()
