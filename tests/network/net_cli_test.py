#!/usr/bin/python3
"""kestavo-net on network files made here from true coordinates: its exit
statuses, the CSV read back with the csv module, the report's sections, the
drawing's scale, and the hand-over files read back by ezdxf and openpyxl.

Usage: net_cli_test.py KESTAVO_NET KESTAVO_REPORT
"""
import csv
import io
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "kestavo-net"
REPORT = sys.argv.pop(1) if len(sys.argv) > 1 else "kestavo-report"

# True coordinates (X north, Y east, metres): two known points, four new.
KNOWN = {"K1": (3512345.678, 39487654.321), "K2": (3513137.903, 39488602.660)}
NEW = {"东山": (3513010.114, 39487401.227), "P2": (3513702.445, 39488017.902),
       "P3": (3512516.880, 39488795.011), "P4": (3512201.360, 39488150.553)}
# Who sees whom: each station's directions and distances.
SIGHTS = {
    "K1": ["K2", "东山", "P4"],
    "东山": ["K1", "P2", "K2"],
    "P2": ["东山", "K2", "P3"],
    "K2": ["K1", "东山", "P2", "P3", "P4"],
    "P3": ["K2", "P2", "P4"],
    "P4": ["P3", "K1", "K2"],
}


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




def network_text(direction_noise=1.0, apriori="1.0,2,2", blunder=None, details=(), seed=7):
    """The plane-network file; `blunder` = (station, target, kind, amount) adds
    `amount` seconds (L) or millimetres (S) to that observation. The noise
    is normal: `direction_noise` seconds, and the a priori a + b·S mm; a
    side whose two ends differ by more than 2(a + b·D) is measured again,
    as the field crew does before leaving it."""
    rng = random.Random(seed)
    at = {**KNOWN, **NEW}
    a, b = (float(v) for v in apriori.split(",")[1:])
    lines = list(details) + [apriori]
    lines += [f"{name},{x:.3f},{y:.3f}" for name, (x, y) in KNOWN.items()]
    first = {}  # the error of a side's distance from its first end, mm
    for station, targets in SIGHTS.items():
        lines.append(station)
        orientation = rng.uniform(0, 360)
        for target in targets:
            error = rng.gauss(0, direction_noise)
            if blunder and blunder[:3] == (station, target, "L"):
                error += blunder[3]
            lines.append(f"{target},L,{packed(azimuth(at[station], at[target]) - orientation + error / 3600)}")
        for target in targets:
            distance = math.dist(at[station], at[target])
            sigma = a + b * distance / 1000
            side = frozenset((station, target))
            error = rng.gauss(0, sigma)
            while side in first and abs(error - first[side]) > 1.99 * sigma:
                error = rng.gauss(0, sigma)
            first.setdefault(side, error)
            if blunder and blunder[:3] == (station, target, "S"):
                error += blunder[3]
            lines.append(f"{target},S,{distance + error / 1000:.4f}")
    return "\r\n".join(lines) + "\r\n"


def new_points_in_order():
    """The new points in the order of their first appearance in the file."""
    names = []
    for station, targets in SIGHTS.items():
        names += [n for n in [station, *targets] if n in NEW and n not in names]
    return names


def observations_in_order():
    """(station, target, kind) of every observation, in the file's order."""
    out = []
    for station, targets in SIGHTS.items():
        out += [(station, t, "L") for t in targets]
        out += [(station, t, "S") for t in targets]
    return out


class Cli(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def write(self, name, text, encoding="utf-8"):
        with open(self.path(name), "wb") as f:
            f.write(text.encode(encoding))
        return self.path(name)

    def run_net(self, *args):
        return subprocess.run([PROGRAM, *args], capture_output=True, timeout=120)

    def csv_rows(self, out):
        self.assertTrue(out.startswith(b"\xef\xbb\xbf"), "no byte-order mark")
        text = out[3:].decode("utf-8")
        self.assertNotRegex(text.replace("\r\n", ""), "[\r\n]", "a line end other than CRLF")
        rows = list(csv.reader(io.StringIO(text, newline="")))
        self.assertEqual(rows[0], ["key", "value", "unit"])
        self.assertTrue(all(len(r) == 3 for r in rows[1:]))
        return rows[1:]

    # --- the CSV report -------------------------------------------------

    def test_csv_keys_units_and_values(self):
        net = self.write("net.txt", network_text())
        result = self.run_net("--format", "csv", net)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        rows = self.csv_rows(result.stdout)
        keys = [k for k, _, _ in rows]
        observed = observations_in_order()
        expected = ["points.known", "points.new", "observations", "unknowns", "dof", "s0", "chi2.test",
                    "s0.L", "s0.S", "dof.L", "dof.S"]
        for name in new_points_in_order():
            expected += [f"X.{name}", f"Y.{name}", f"mx.{name}", f"my.{name}", f"mp.{name}",
                         f"ell.{name}.a", f"ell.{name}.b", f"ell.{name}.phi"]
        for i in range(1, len(observed) + 1):
            expected += [f"v.{i}", f"r.{i}", f"w.{i}"]
        expected += ["suspect", "weakest.point", "conclusion"]
        self.assertEqual(keys, expected)
        value = {k: v for k, v, _ in rows}
        unit = {k: u for k, _, u in rows}
        for i, (_, _, kind) in enumerate(observed, 1):
            self.assertEqual(unit[f"v.{i}"], "s" if kind == "L" else "mm")
            self.assertEqual((unit[f"r.{i}"], unit[f"w.{i}"]), ("", ""))
        self.assertEqual([unit[k] for k in expected[:7]], ["count"] * 5 + ["s", "text"])
        self.assertEqual(unit[f"ell.东山.phi"], "deg")
        self.assertEqual(unit["X.P2"], "m")
        self.assertEqual(unit["mp.P2"], "mm")

        directions = sum(1 for o in observed if o[2] == "L")
        self.assertEqual(int(value["points.known"]), 2)
        self.assertEqual(int(value["points.new"]), 4)
        self.assertEqual(int(value["observations"]), len(observed))
        self.assertEqual(int(value["unknowns"]), 2 * len(NEW) + len(SIGHTS))
        self.assertEqual(int(value["dof"]), len(observed) - 2 * len(NEW) - len(SIGHTS))
        self.assertEqual(value["suspect"], "")
        self.assertIn(value["weakest.point"], NEW)
        self.assertEqual(value["conclusion"], "结论：未发现粗差（未评定等级）。")
        # Coordinates near the truth: noise of 1″ and 2 mm over some 1 km.
        for name, (x, y) in NEW.items():
            self.assertAlmostEqual(float(value[f"X.{name}"]), x, delta=0.02)
            self.assertAlmostEqual(float(value[f"Y.{name}"]), y, delta=0.02)
            mx, my, mp = (float(value[f"{k}.{name}"]) for k in ("mx", "my", "mp"))
            self.assertAlmostEqual(mp, math.hypot(mx, my), delta=1e-9 * mp)
            a, b, phi = (float(value[f"ell.{name}.{k}"]) for k in ("a", "b", "phi"))
            self.assertGreaterEqual(a, b)
            self.assertAlmostEqual(a * a + b * b, mp * mp, delta=1e-9 * mp * mp)
            self.assertTrue(0 <= phi < 180)
        # s0 from the printed residuals and the file's a priori errors:
        # P = (mβ / σ)², σ of a distance a + b·S.
        vtpv = 0
        at = {**KNOWN, **NEW}
        for i, (station, target, kind) in enumerate(observed, 1):
            v = float(value[f"v.{i}"])
            sigma = 1.0 if kind == "L" else 2 + 2 * math.dist(at[station], at[target]) / 1000
            vtpv += v * v * (1.0 / sigma) ** 2
        dof = int(value["dof"])
        self.assertAlmostEqual(float(value["s0"]), math.sqrt(vtpv / dof), delta=1e-4 * float(value["s0"]))
        # The redundancy numbers sum to the degrees of freedom.
        self.assertAlmostEqual(sum(float(value[f"r.{i}"]) for i in range(1, len(observed) + 1)), dof, delta=1e-6)
        # Every number is the shortest text that reads back to its double:
        # no longer than Python's shortest repr.
        for k, v, u in rows:
            if u in ("m", "mm", "s", "deg", "") and v:
                self.assertLessEqual(len(v), len(repr(float(v)).removesuffix(".0")), k)

    def test_blunder_is_the_suspect_and_exits_3(self):
        at = {**KNOWN, **NEW}
        for kind, amount in (("L", 30.0), ("S", 60.0), ("L", 3600.0)):
            with self.subTest(kind=kind, amount=amount):
                net = self.write("slip.txt", network_text(blunder=("P2", "P3", kind, amount)))
                result = self.run_net("--format", "csv", net)
                self.assertEqual(result.returncode, 3, result.stderr.decode())
                value = {k: (v, u) for k, v, u in self.csv_rows(result.stdout)}
                number = observations_in_order().index(("P2", "P3", kind)) + 1
                self.assertEqual(value["suspect"], (str(number), "text"))
                error, unit = value["suspect.error"]
                self.assertEqual(unit, "s" if kind == "L" else "mm")
                # −v/r carries the observation's own noise as well.
                sigma = 1.0 if kind == "L" else 2 + 2 * math.dist(at["P2"], at["P3"]) / 1000
                self.assertAlmostEqual(float(error), amount, delta=0.1 * amount + 4 * sigma)
                self.assertIn(f"第 {number} 号观测（P2→P3", value["conclusion"][0])
                # The drawing marks that observation's line, between its two points.
                svg = re.search(r"<svg.*?</svg>", self.run_net("--format", "html", net).stdout.decode(), re.S).group(0)
                drawn = {m.group(1): (float(m.group(2)), float(m.group(3))) for m in re.finditer(
                    r'<g class="point (?:known|new)" data-name="([^"]+)" transform="translate\(([-\d.]+) ([-\d.]+)\)"', svg)}
                line = re.search(r'<line id="suspect" data-observation="(\d+)" x1="([-\d.]+)" y1="([-\d.]+)" '
                                 r'x2="([-\d.]+)" y2="([-\d.]+)"', svg)
                self.assertIsNotNone(line)
                self.assertEqual(line.group(1), str(number))
                ends = [tuple(float(v) for v in line.group(i, i + 1)) for i in (2, 4)]
                for end, name in zip(ends, ("P2", "P3")):
                    self.assertAlmostEqual(end[0], drawn[name][0], delta=0.01)
                    self.assertAlmostEqual(end[1], drawn[name][1], delta=0.01)
                text = self.run_net("--format", "text", net)
                self.assertEqual(text.returncode, 3)
                self.assertIn(f"第 {number} 号观测（P2→P3".encode(), text.stdout)

    def test_grade_judges_the_angle_error(self):
        good = self.write("good.txt", network_text())
        result = self.run_net("--format", "csv", "--grade", "二级", good)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        value = {k: v for k, v, _ in self.csv_rows(result.stdout)}
        # Six stations leave the directions some ten redundant: too few for
        # their s0 to be judged, so m_β (theirs) is shown without a verdict.
        self.assertEqual(value["grade"], "二级")
        self.assertNotIn("check.mbeta", value)
        self.assertLess(float(value["dof.L"]), 20)
        self.assertAlmostEqual(float(value["mbeta"]), math.sqrt(2) * float(value["s0.L"]), delta=1e-12)
        self.assertAlmostEqual(float(value["dof.L"]) + float(value["dof.S"]), float(value["dof"]), delta=1e-6)
        self.assertEqual(value["conclusion"], "结论：合格（二级）。")
        # Directions observed ten times worse than 三等 allows: the value
        # says so, still for reference only, whether the grade is asked on
        # the command line or by the file's #grade=; the report says why.
        rough = network_text(direction_noise=8.0, apriori="1.8,2,2", seed=11)
        for args, text in ((["--grade", "三等"], rough), ([], "#grade=三等\r\n" + rough)):
            with self.subTest(args=args):
                net = self.write("rough.txt", text)
                result = self.run_net("--format", "csv", *args, net)
                value = {k: v for k, v, _ in self.csv_rows(result.stdout)}
                self.assertEqual(value["grade"], "三等")
                self.assertNotIn("check.mbeta", value)
                self.assertGreater(float(value["mbeta"]), 1.8 * 3)
                self.assertNotIn("测角中误差", value["conclusion"])
                report = self.run_net("--format", "text", *args, net).stdout.decode()
                self.assertIn("仅供参考", report)
                self.assertIn("不少于 20 时才按限差评定", report)
        # A grade the networks do not have, in the file: refused.
        net = self.write("second.txt", "#grade=二等\r\n" + network_text())
        result = self.run_net("--format", "csv", net)
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertIn("二等".encode(), result.stderr)

    def test_network_without_redundancy_is_not_judged(self):
        # P1 by one polar point from K1: three observations, three unknowns.
        net = self.write("polar.txt", "1,2,2\nK1,1000,1000\nK2,1000,2000\nK1\nK2,L,0\nP1,L,90\nP1,S,500\n")
        result = self.run_net("--format", "csv", "--grade", "一级", net)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        value = {k: v for k, v, _ in self.csv_rows(result.stdout)}
        self.assertEqual((value["dof"], value["s0"], value["chi2.test"]), ("0", "", "未检验"))
        self.assertEqual((value["mbeta"], value["check.mbeta"]), ("", "未检验"))
        self.assertEqual(value["conclusion"], "结论：没有多余观测，观测无检核，精度无从评定。")
        self.assertAlmostEqual(float(value["X.P1"]), 500, delta=1e-9)

    # --- the report -----------------------------------------------------

    def test_text_and_html_hold_every_section(self):
        details = ["#project=东山控制网", "#computer=李工", "#checker=王工"]
        net = self.write("net.txt", network_text(details=details))
        sections = ["坐标成果表", "起算数据", "观测值与平差值", "精度评定", "粗差探测", "网图", "签署"]
        for fmt in ("text", "html"):
            with self.subTest(fmt=fmt):
                result = self.run_net("--format", fmt, "--grade", "一级", net)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                out = result.stdout.decode()
                self.assertIn("Kestavo 控制网平差成果", out)
                self.assertIn("东山控制网", out)
                self.assertIn("结论：合格（一级）。", out)
                self.assertIn("√(vᵀPv / r)", out)
                self.assertIn("李工", out)
                positions = [out.find(s) for s in sections]
                self.assertTrue(all(p >= 0 for p in positions), list(zip(sections, positions)))
                self.assertEqual(positions, sorted(positions))
                for name in list(KNOWN) + list(NEW):
                    self.assertIn(name, out)

    def test_grid_detail_states_its_system(self):
        for grid, stated in [
            ("1980 西安坐标系，L0=117，H=500", ["椭球：1980 西安坐标系", "中央子午线 117°00′00″", "高程 500.000 m 的抵偿投影面"]),
            ("CGCS2000 L0=117.5 prefix=39", ["中央子午线 117°30′00″", "Y 前冠带号 39", "参考椭球面"]),
            ("某市独立坐标系", []),
            ("CGCS2000 L0=117°60′", ["L0=117°60′ 无法读出，没有用作投影"]),
        ]:
            with self.subTest(grid=grid):
                net = self.write("net.txt", network_text(details=["#grid=" + grid]))
                result = self.run_net("--format", "text", net)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                out = result.stdout.decode()
                self.assertIn("坐标系统：" + grid, out)
                for text in stated:
                    self.assertIn(text, out)
                if not stated:
                    self.assertNotIn("投影面", out)

    def test_names_are_escaped_in_the_markup(self):
        import xml.dom.minidom
        name = '<东&"山>'
        net = self.write("net.txt", network_text().replace("东山", name))
        html = self.run_net("--format", "html", net).stdout.decode()
        self.assertNotIn(name, html)
        self.assertIn("&lt;东&amp;&quot;山&gt;", html)
        svg = re.search(r"<svg.*?</svg>", html, re.S).group(0)
        names = [g.getAttribute("data-name") for g in xml.dom.minidom.parseString(svg).getElementsByTagName("g")
                 if g.getAttribute("data-name")]
        self.assertIn(name, names)

    def test_drawing_is_to_its_stated_scale(self):
        net = self.write("net.txt", network_text())
        html = self.run_net("--format", "html", net).stdout.decode()
        svg = re.search(r"<svg.*?</svg>", html, re.S).group(0)
        width_mm = float(re.search(r'width="([\d.]+)mm"', svg).group(1))
        view_width = float(re.search(r'viewBox="0 0 ([\d.]+) ', svg).group(1))
        scale = float(re.search(r'data-scale="([\d.]+)"', svg).group(1))
        stated = re.search(r"比例尺 1:(\d+)", html).group(1)
        self.assertEqual(float(stated), scale)
        drawn = {m.group(2): (m.group(1), float(m.group(3)), float(m.group(4))) for m in re.finditer(
            r'<g class="point (known|new)" data-name="([^"]+)" transform="translate\(([-\d.]+) ([-\d.]+)\)"', svg)}
        self.assertEqual(set(drawn), set(KNOWN) | set(NEW))
        self.assertEqual({n for n, (k, _, _) in drawn.items() if k == "known"}, set(KNOWN))
        # K1 to K2 on paper, against the ground distance at the stated scale.
        (_, x1, y1), (_, x2, y2) = drawn["K1"], drawn["K2"]
        paper_m = math.hypot(x2 - x1, y2 - y1) * width_mm / view_width / 1000
        ground = math.dist(KNOWN["K1"], KNOWN["K2"])
        self.assertAlmostEqual(paper_m * scale, ground, delta=ground * 1e-4)
        # North up: K2, north and east of K1, is drawn above and right.
        self.assertLess(y2, y1)
        self.assertGreater(x2, x1)
        lines = re.findall(r"<line x1=", re.search(r'<g id="lines".*?</g>', svg, re.S).group(0))
        pairs = {frozenset((s, t)) for s, ts in SIGHTS.items() for t in ts}
        self.assertEqual(len(lines), len(pairs))
        self.assertEqual(len(re.findall(r'<ellipse class="error"', svg)), len(NEW))
        self.assertIn("误差椭圆放大", svg)
        self.assertIn('id="north-arrow"', svg)
        self.assertIn('id="scale-bar"', svg)

    # --- hand-over files ------------------------------------------------

    def test_coordinate_file_lists_each_point_once(self):
        net = self.write("net.txt", network_text())
        csv_out = self.run_net("--format", "csv", net)
        value = {k: v for k, v, _ in self.csv_rows(csv_out.stdout)}
        for encoding, args in (("gb18030", []), ("utf-8", ["--encoding", "utf-8"])):
            with self.subTest(encoding=encoding):
                result = self.run_net("--format", "dat", *args, net)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                lines = result.stdout.decode(encoding).split("\r\n")
                self.assertEqual(lines[-1], "")
                fields = [line.split(",") for line in lines[:-1]]
                self.assertEqual([f[0] for f in fields], list(KNOWN) + new_points_in_order())
                for name, code, east, north, height in fields:
                    self.assertEqual((code, height), ("", ""))
                    self.assertRegex(east, r"^\d+\.\d{3}$")
                    if name in KNOWN:
                        self.assertEqual((float(north), float(east)), KNOWN[name])
                    else:
                        self.assertAlmostEqual(float(north), float(value[f"X.{name}"]), delta=0.0005)
                        self.assertAlmostEqual(float(east), float(value[f"Y.{name}"]), delta=0.0005)

    def test_dxf_reads_back(self):
        import ezdxf
        net = self.write("net.txt", network_text())
        out = self.path("net.dxf")
        result = self.run_net("--format", "dxf", "-o", out, net)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(result.stdout, b"")
        doc = ezdxf.readfile(out)
        self.assertEqual(doc.audit().errors, [])
        style = doc.styles.get("KESTAVO")
        self.assertEqual((style.dxf.font.lower(), style.dxf.bigfont.lower()), ("gbenor.shx", "gbcbig.shx"))
        msp = doc.modelspace()
        inserts = {e.dxf.layer: [] for e in msp.query("INSERT")}
        for e in msp.query("INSERT"):
            inserts[e.dxf.layer].append((e.dxf.insert.y, e.dxf.insert.x))
        self.assertEqual(len(inserts["KESTAVO_KNOWN"]), len(KNOWN))
        self.assertEqual(len(inserts["KESTAVO_NEW"]), len(NEW))
        for x, y in KNOWN.values():
            self.assertTrue(any(abs(px - x) < 1e-4 and abs(py - y) < 1e-4 for px, py in inserts["KESTAVO_KNOWN"]))
        names = {e.dxf.text for e in msp.query("TEXT") if e.dxf.layer in ("KESTAVO_KNOWN", "KESTAVO_NEW")}
        self.assertEqual(names, set(KNOWN) | set(NEW))
        self.assertTrue(all(e.dxf.height == 3 and e.dxf.style == "KESTAVO" for e in msp.query("TEXT")))
        pairs = {frozenset((s, t)) for s, ts in SIGHTS.items() for t in ts}
        self.assertEqual(len(msp.query('LINE[layer=="KESTAVO_LINE"]')), len(pairs))
        self.assertEqual(len(msp.query('POLYLINE[layer=="KESTAVO_ELLIPSE"]')), len(NEW))
        # Every line joins the two points of a sight, both ends in place
        # (east as x, north as y): the known points' given coordinates,
        # the new points' adjusted ones from the CSV.
        csv_out = self.run_net("--format", "csv", net)
        self.assertEqual(csv_out.returncode, 0, csv_out.stderr.decode())
        value = {k: v for k, v, _ in self.csv_rows(csv_out.stdout)}
        at = dict(KNOWN)
        at.update({name: (float(value[f"X.{name}"]), float(value[f"Y.{name}"])) for name in NEW})

        def named(east, north):
            near = [n for n, (x, y) in at.items() if abs(x - north) < 2e-4 and abs(y - east) < 2e-4]
            self.assertEqual(len(near), 1, (east, north))
            return near[0]

        drawn = set()
        for line in msp.query('LINE[layer=="KESTAVO_LINE"]'):
            ends = frozenset((named(line.dxf.start.x, line.dxf.start.y), named(line.dxf.end.x, line.dxf.end.y)))
            self.assertEqual(len(ends), 2)
            drawn.add(ends)
        self.assertEqual(drawn, pairs)
        # Each ellipse round its point: its farthest vertex a·factor off
        # along φ (clockwise from north), its nearest b·factor across.
        caption = [e.dxf.text for e in msp.query("TEXT") if "误差椭圆放大" in e.dxf.text]
        self.assertEqual(len(caption), 1)
        factor = float(re.search(r"放大 ([0-9.]+) 倍", caption[0]).group(1))
        for polyline in msp.query('POLYLINE[layer=="KESTAVO_ELLIPSE"]'):
            vertices = [(v.dxf.location.x, v.dxf.location.y) for v in polyline.vertices]
            east = sum(e for e, _ in vertices) / len(vertices)
            north = sum(n for _, n in vertices) / len(vertices)
            name = named(east, north)
            far = max(vertices, key=lambda v: math.hypot(v[0] - east, v[1] - north))
            near = min(vertices, key=lambda v: math.hypot(v[0] - east, v[1] - north))
            a, b, phi = (float(value[f"ell.{name}.{k}"]) for k in ("a", "b", "phi"))
            self.assertAlmostEqual(math.hypot(far[0] - east, far[1] - north), a / 1000 * factor, delta=2e-4)
            self.assertAlmostEqual(math.hypot(near[0] - east, near[1] - north), b / 1000 * factor,
                                   delta=2e-4 + 0.01 * b / 1000 * factor)
            along = math.degrees(math.atan2(far[0] - east, far[1] - north)) % 180
            self.assertLess(abs((along - phi + 90) % 180 - 90), 0.5, name)

    def test_workbook_reads_back(self):
        import openpyxl
        net = self.write("net.txt", network_text(details=["#project=东山控制网"]))
        out = self.path("net.xlsx")
        result = self.run_net("--format", "xlsx", "-o", out, net)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        book = openpyxl.load_workbook(out)
        self.assertEqual(book.sheetnames, ["成果表", "观测与改正", "精度评定"])
        rows = [r for r in book["成果表"].iter_rows(values_only=True)]
        self.assertEqual(rows[0][:2], ("项目名称", "东山控制网"))
        names = [r[0] for r in rows if r[1] in ("已知", "新点")]
        self.assertEqual(names, list(KNOWN) + new_points_in_order())
        self.assertEqual(book["观测与改正"].max_row, 1 + len(observations_in_order()))

    def test_pdf_is_written_where_built_with_qt(self):
        net = self.write("net.txt", network_text(details=["#project=东山控制网"]))
        out = self.path("net.pdf")
        result = self.run_net("--format", "pdf", "-o", out, net)
        if result.returncode == 2:  # built without Qt: refused as usage, nothing written
            self.assertIn("Qt".encode(), result.stderr)
            self.assertFalse(os.path.exists(out))
            self.skipTest("built without Qt")
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        with open(out, "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")
        if not shutil.which("pdftotext"):
            return
        text = subprocess.run(["pdftotext", "-layout", out, "-"], capture_output=True).stdout.decode()
        for heading in ("Kestavo 控制网平差成果", "东山控制网", "坐标成果表", "精度评定", "网图", "签署"):
            self.assertIn(heading, text)

    # --- a figure of a job ----------------------------------------------

    def test_figure_of_a_job_adjusts_as_the_condition_method(self):
        header = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8"
        figures = ["东山,3512345.678,39487654.321,3513537.903,39488602.660,P1,B,P2,A,"
                   "52.00021,36.54357,25.05259,65.59592,48.00017,40.54345,56.05238,35.00022",
                   "缺值,1000,1000,1000,,P1,B,P2,A,45,45,45,45,45,45,45,45"]
        job = self.write("job.csv", "\r\n".join([header, *figures]) + "\r\n")
        net = self.path("figure.txt")
        result = self.run_net("--from-job", job, "--figure", "1", "-o", net)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        adjusted = self.run_net("--format", "csv", net)
        self.assertEqual(adjusted.returncode, 0, adjusted.stderr.decode())
        value = {k: v for k, v, _ in self.csv_rows(adjusted.stdout)}
        condition = subprocess.run([REPORT, "--format", "csv", job], capture_output=True).stdout.decode()
        figure = {k: v for f, k, v, _ in csv.reader(io.StringIO(condition.lstrip("\ufeff"))) if f == "1"}
        for point in ("1", "2"):
            for axis in "XY":
                self.assertAlmostEqual(float(value[f"{axis}.P{point}"]), float(figure[f"{axis}p{point}"]),
                                       delta=0.0001)
        # The second figure cannot be calculated; there is no third; and
        # --from-job takes no report options.
        for args, status in ((["--figure", "2"], 1), (["--figure", "3"], 1), (["--format", "csv"], 2),
                             (["--figure", "0"], 2)):
            with self.subTest(args=args):
                result = self.run_net("--from-job", job, *args)
                self.assertEqual((result.returncode, result.stdout), (status, b""))
                self.assertTrue(result.stderr.strip())

    def test_last_figure_of_a_job(self):
        # Two figures that both calculate: the last one is written, and
        # adjusts as the condition method adjusts that figure.
        header = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8"
        angles = "52.00021,36.54357,25.05259,65.59592,48.00017,40.54345,56.05238,35.00022"
        figures = ["东山,3512345.678,39487654.321,3513537.903,39488602.660,P1,B,P2,A," + angles,
                   "西山,3522345.678,39497654.321,3523537.903,39498602.660,Q1,QB,Q2,QA," + angles]
        job = self.write("job.csv", "\r\n".join([header, *figures]) + "\r\n")
        condition = subprocess.run([REPORT, "--format", "csv", job], capture_output=True).stdout.decode()
        figure = {k: v for f, k, v, _ in csv.reader(io.StringIO(condition.lstrip("\ufeff"))) if f == "2"}
        net = self.path("figure2.txt")
        result = self.run_net("--from-job", job, "--figure", "2", "-o", net)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        with open(net, encoding="utf-8-sig") as f:
            text = f.read()
        self.assertIn("QA,3522345.678,39497654.321", text)
        self.assertNotIn("P1", text)
        adjusted = self.run_net("--format", "csv", net)
        self.assertEqual(adjusted.returncode, 0, adjusted.stderr.decode())
        value = {k: v for k, v, _ in self.csv_rows(adjusted.stdout)}
        for point, name in (("1", "Q1"), ("2", "Q2")):
            for axis in "XY":
                self.assertAlmostEqual(float(value[f"{axis}.{name}"]), float(figure[f"{axis}p{point}"]), delta=0.0001)
        # One past the last: refused, nothing written.
        result = self.run_net("--from-job", job, "--figure", "3", "-o", self.path("figure3.txt"))
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertIn("只有 2 个图形".encode(), result.stderr)
        self.assertFalse(os.path.exists(self.path("figure3.txt")))

    def test_help_exits_0(self):
        for flag in ("--help", "-h"):
            with self.subTest(flag=flag):
                result = self.run_net(flag)
                self.assertEqual(result.returncode, 0, result.stderr.decode())
                self.assertIn("用法".encode(), result.stdout + result.stderr)

    # --- refusals -------------------------------------------------------

    def test_point_nothing_fixes_is_left_out_and_named(self):
        # A station set up once with a single direction: the rest adjusted,
        # the point and its line named in the conclusion and on standard
        # error, exit 3.
        good = network_text()
        line = good.count("\r\n") + 2
        net = self.write("lone.txt", good + "孤点\r\nK1,L,0.0000\r\n")
        result = self.run_net("--format", "csv", net)
        self.assertEqual(result.returncode, 3, result.stderr.decode())
        said = f"点 孤点 无法定位，连同其观测（第 {line} 行）未参加平差"
        self.assertIn(said, result.stderr.decode())
        value = {k: v for k, v, _ in self.csv_rows(result.stdout)}
        self.assertTrue(value["conclusion"].startswith("结论：" + said + "；"), value["conclusion"])
        self.assertNotIn("X.孤点", value)
        clean = {k: v for k, v, _ in self.csv_rows(self.run_net("--format", "csv", self.write("net.txt", good)).stdout)}
        self.assertEqual([value[f"X.{n}"] for n in NEW], [clean[f"X.{n}"] for n in NEW])

    def test_unusable_files_write_nothing(self):
        good = network_text()
        lines = good.split("\r\n")
        station = lines.index("东山")
        cases = {
            "line 1 not three numbers": ("1.0,2\r\n" + "\r\n".join(lines[1:]), "第 1 行"),
            "a kind letter other than L, S, A": (good.replace("P2,S,", "P2,X,", 1), "第 "),
            "60 seconds": (good.replace(lines[station + 1], "K1,L,12.3060"), f"第 {station + 2} 行"),
            "not a number": (good.replace(lines[station + 1], "K1,L,abc"), f"第 {station + 2} 行"),
            "a known point twice": (good.replace(lines[2], lines[2] + "\r\n" + "K1,3512345.679,39487654.321"), "K1"),
            "no known point": ("1.0,2,2\r\nA\r\nB,L,0\r\nB,S,100\r\nC,L,45\r\nC,S,100\r\n", ""),
        }
        previous = self.path("kept.csv")
        with open(previous, "wb") as f:
            f.write(b"previous")
        for name, (text, named) in cases.items():
            with self.subTest(name=name):
                net = self.write("bad.txt", text)
                result = self.run_net("--format", "csv", net)
                self.assertEqual(result.returncode, 1, result.stderr.decode())
                self.assertEqual(result.stdout, b"")
                self.assertIn(named.encode(), result.stderr)
                self.assertTrue(result.stderr.strip())
                # -o: the file there before is left as it was, nothing beside it.
                result = self.run_net("--format", "csv", "-o", previous, net)
                self.assertEqual(result.returncode, 1)
                with open(previous, "rb") as f:
                    self.assertEqual(f.read(), b"previous")
                self.assertEqual(sorted(os.listdir(self.dir.name)), ["bad.txt", "kept.csv"])
        # Over 200 MiB: refused with the limit, unread (a sparse file, so
        # that nothing of its size is written).
        big = self.path("big.txt")
        with open(big, "wb") as f:
            f.write(good.encode())
            f.truncate(200 * 1024 * 1024 + 1)
        result = self.run_net("--format", "csv", big)
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertIn("文件大于 200 MiB".encode(), result.stderr)
        missing = self.run_net(self.path("missing.txt"))
        self.assertEqual((missing.returncode, missing.stdout), (1, b""))

    def test_bad_usage_exits_2(self):
        net = self.write("net.txt", network_text())
        for args in (["--format", "png", net], ["--grade", "五等", net], ["--grade", "二等", net], [],
                     ["--format"], ["--bogus", net], [net, net], ["--encoding", "latin1", net]):
            with self.subTest(args=args):
                result = self.run_net(*args)
                self.assertEqual(result.returncode, 2, result.stderr.decode())
                self.assertEqual(result.stdout, b"")
                self.assertIn("用法".encode(), result.stderr)

    def test_output_file_replaces_the_previous_copy(self):
        net = self.write("net.txt", network_text())
        out = self.path("report.csv")
        with open(out, "wb") as f:
            f.write(b"old")
        result = self.run_net("--format", "csv", "-o", out, net)
        self.assertEqual(result.returncode, 0, result.stderr.decode())
        self.assertEqual(result.stdout, b"")
        with open(out, "rb") as f:
            self.assertEqual(f.read(), self.run_net("--format", "csv", net).stdout)
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["net.txt", "report.csv"])
        # Into a folder that does not exist: exit 1, nothing anywhere.
        result = self.run_net("--format", "csv", "-o", self.path("no/such/dir/report.csv"), net)
        self.assertEqual((result.returncode, result.stdout), (1, b""))

    def test_gb18030_file_and_standard_input(self):
        text = network_text(details=["#project=东山控制网"])
        net = self.write("gb.txt", text, encoding="gb18030")
        utf8 = self.run_net("--format", "csv", self.write("u.txt", text)).stdout
        self.assertEqual(self.run_net("--format", "csv", net).stdout, utf8)
        piped = subprocess.run([PROGRAM, "--format", "csv", "-"], input=text.encode(), capture_output=True)
        self.assertEqual(piped.stdout, utf8)


if __name__ == "__main__":
    unittest.main(verbosity=2)
