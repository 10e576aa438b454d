#!/usr/bin/python3
"""kestavo-net --record on station records: an exam's two-way trigonometric
heighting, a four-station record made here from true coordinates and
heights (every reduced value against the formulas computed below, its
network and its levelling adjusted back to the truth), an index error off
in one round, and the records that must be refused.

Usage: record_cli_test.py KESTAVO_NET KESTAVO_LEVEL
"""
import csv
import io
import math
import os
import random
import subprocess
import sys
import tempfile
import unittest

NET = sys.argv.pop(1) if len(sys.argv) > 1 else "kestavo-net"
LEVEL = sys.argv.pop(1) if len(sys.argv) > 1 else "kestavo-level"

HEADER = "station,i,round,target,v,HL,HR,VL,VR,S"
R_EARTH = 6371000.0  # m
K_REFRACTION = 0.14

# True coordinates (X north, Y east, m) and heights (m): two known points, two new.
KNOWN = {"K1": (3512345.678, 39487654.321, 152.347), "K2": (3513137.903, 39488602.660, 187.912)}
NEW = {"东山": (3513010.114, 39487401.227, 211.064), "P2": (3513702.445, 39488017.902, 168.530)}
AT = {**KNOWN, **NEW}
# Each station's targets, in the order it observes them.
SIGHTS = {"K1": ["K2", "东山", "P2"], "东山": ["K1", "P2", "K2"], "P2": ["东山", "K2", "K1"],
          "K2": ["K1", "东山", "P2"]}
INSTRUMENT = {"K1": 1.452, "东山": 1.513, "P2": 1.398, "K2": 1.605}
PRISM = 1.800


def packed(degrees):
    """DDD.MMSSss, the seconds to 0.01″."""
    units = round((degrees % 360) * 360000)
    d, rest = divmod(units, 360000)
    m, rest = divmod(rest, 6000)
    s, frac = divmod(rest, 100)
    return f"{d}.{m:02d}{s:02d}{frac:02d}"


def unpacked(text):
    """A packed DDD.MMSSss text in degrees, read by its digits."""
    whole, _, frac = text.partition(".")
    frac = (frac + "0000")
    return int(whole) + int(frac[0:2]) / 60 + float(frac[2:4] + "." + frac[4:]) / 3600


def around_zero(d):
    d = math.fmod(d, 360)
    return d - 360 if d > 180 else d + 360 if d <= -180 else d


def true_sight(station, target):
    """Azimuth (deg), horizontal distance and the slope and zenith angle that
    the record's formula turns back into the true height difference."""
    (x1, y1, h1), (x2, y2, h2) = AT[station], AT[target]
    d = math.hypot(x2 - x1, y2 - y1)
    c = (h2 - h1) - (1 - K_REFRACTION) * d * d / (2 * R_EARTH) - INSTRUMENT[station] + PRISM
    return math.degrees(math.atan2(y2 - y1, x2 - x1)) % 360, d, math.hypot(d, c), math.degrees(math.atan2(d, c))


def record_rows(noise=0.0, seed=3, index_error=12.0, off=None, rounds=2):
    """The record's rows: every round opens on the first target, reads each
    one with both circles and a distance, reads each distance again, and
    closes on the first target. `off` = (station, round, target, seconds)
    adds to that pointing's index error."""
    rng = random.Random(seed)
    rows = []
    for station, targets in SIGHTS.items():
        for k in range(1, rounds + 1):
            orientation = 37.25 + 90 * (k - 1)
            twoc = rng.uniform(-4, 4) / 3600
            first = True
            for target in targets + [targets[0]]:
                az, _, s, z = true_sight(station, target)
                hl = az - orientation + rng.gauss(0, noise) / 3600
                hr = hl + 180 - twoc
                x = index_error + rng.gauss(0, noise)
                closing = not first and target == targets[0]
                if off and off[:3] == (station, k, target):
                    x += off[3]
                first = False
                i = f"{INSTRUMENT[station]:.3f}" if target == targets[0] and not closing else ""
                if closing:
                    rows.append([station, i, k, target, "", packed(hl), packed(hr), "", "", ""])
                    continue
                dz = rng.gauss(0, noise) / 3600
                vl, vr = z + dz + x / 3600, 360 - z - dz + x / 3600
                s1 = s + rng.gauss(0, noise) / 1000
                rows.append([station, i, k, target, f"{PRISM:.3f}", packed(hl), packed(hr), packed(vl), packed(vr),
                             f"{s1:.4f}"])
                rows.append([station, "", k, target, "", "", "", "", "", f"{s1 + rng.gauss(0, noise) / 1000:.4f}"])
    return rows


def record_text(rows, details=()):
    return "\ufeff" + "".join(d + "\r\n" for d in details) + HEADER + "\r\n" + "".join(
        ",".join(str(v) for v in r) + "\r\n" for r in rows)


def reduce_independently(rows, k=K_REFRACTION, radius=R_EARTH):
    """Every station's values by the formulas, from the rows as written."""
    out = {}
    for station in dict.fromkeys(r[0] for r in rows):
        mine = [r for r in rows if r[0] == station]
        i = float(next(r[1] for r in mine if r[1]))
        by_round = {}
        for r in mine:
            if r[5]:
                by_round.setdefault(r[2], []).append((r[3], unpacked(r[5]), unpacked(r[6])))
        directions = {}
        for readings in by_round.values():
            means = [(t, (hl + (hr - 180 if hr >= 180 else hr + 180)) / 2) for t, hl, hr in readings]
            # 2C is small: the mean of L and R ∓ 180° near L
            means = [(t, hl + around_zero((hr - 180) - hl) / 2) for t, hl, hr in readings]
            first = means[0][1]
            if len(means) > 1 and means[-1][0] == means[0][0]:
                first = first + around_zero(means[-1][1] - first) / 2
                means = means[:-1]
            # The first target's direction is zero by definition (归零).
            directions.setdefault(means[0][0], []).append(0.0)
            for t, m in means[1:]:
                directions.setdefault(t, []).append((m - first) % 360)
        zenith, index, slope = {}, {}, {}
        for r in mine:
            if r[7]:
                vl, vr = unpacked(r[7]), unpacked(r[8])
                zenith.setdefault(r[3], {}).setdefault(r[2], []).append((vl - vr + 360) / 2)
                index.setdefault(r[3], []).append(around_zero(vl + vr - 360) / 2 * 3600)
            if r[9]:
                slope.setdefault(r[3], {}).setdefault(r[2], []).append(float(r[9]))
        v = {r[3]: float(r[4]) for r in mine if r[4]}
        for t in dict.fromkeys(r[3] for r in mine):
            values = {}
            if t in directions:
                ds = directions[t]
                values["direction"] = (ds[0] + sum(around_zero(d - ds[0]) for d in ds) / len(ds)) % 360
            zs = [sum(z) / len(z) for z in zenith[t].values()]
            z = sum(zs) / len(zs)
            ss = [sum(s) / len(s) for s in slope[t].values()]
            s = sum(ss) / len(ss)
            d = s * math.sin(math.radians(z))
            values.update(zenith=z, index_error=sum(index[t]) / len(index[t]), slope=s, horizontal=d,
                          dh=s * math.cos(math.radians(z)) + (1 - k) * d * d / (2 * radius) + i - v[t])
            out[(station, t)] = values
    return out


def run(program, *args, stdin=None):
    return subprocess.run([program, *args], capture_output=True, input=stdin)


def quantities(stdout):
    text = stdout.decode("utf-8-sig")
    rows = list(csv.reader(io.StringIO(text)))
    assert rows[0] == ["key", "value", "unit"], rows[0]
    return {r[0]: r[1] for r in rows[1:]}


class RecordTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text, encoding="utf-8"):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding=encoding, newline="") as f:
            f.write(text)
        return path

    def record(self, rows, details=(), *args, name="record.csv"):
        """kestavo-net --record on the rows: CSV unless `args` ask otherwise."""
        path = self.write(name, record_text(rows, details))
        return run(NET, "--record", path, *(args if "--format" in args else ("--format", "csv", *args)))

    def test_exam_two_way_heighting(self):
        # A two-way trigonometric heighting from an exam's question bank
        # (zzdes.com/view-1562127.html, "计算三角高程测量成果"): H_A =
        # 258.26 m, D = 624.42 m; A→B α = +2°38′07″, i = 1.62, v = 3.65;
        # B→A α = −2°23′15″, i = 1.51, v = 2.26. Printed: one way 284.97 m
        # and 285.04 m, H_B = 285.00 m (the mean of the two rounded values,
        # 285.005). The question's formula is D·tan α + i − v, without the
        # earth's curvature: k = 1 here drops the (1 − k)·D²/(2R) term; the
        # two-way mean is the same with any k, the term cancelling.
        za, zb = 90 - (2 + 38 / 60 + 7 / 3600), 90 + (2 + 23 / 60 + 15 / 3600)
        rows = [["A", "1.62", 1, "B", "3.65", "", "", packed(za), packed(360 - za), f"{624.42 / math.sin(math.radians(za)):.6f}"],
                ["B", "1.51", 1, "A", "2.26", "", "", packed(zb), packed(360 - zb), f"{624.42 / math.sin(math.radians(zb)):.6f}"]]
        # Without the correction the two ways differ by 74.5 mm, over 五等's
        # 60√D = 47.4 mm: 超限, exit 3. With k = 0.14 each way gains
        # 0.86·D²/(2R) = 26.3 mm and they differ by 21.8 mm: 合格.
        for k, diff, status in (("1", -74.47, 3), ("0.14", -74.47 + 2 * 0.86 * 624.42 ** 2 / (2 * R_EARTH) * 1000, 0)):
            with self.subTest(k=k):
                done = self.record(rows, ["#k=" + k, "#height_grade=五等"])
                self.assertEqual(done.returncode, status, done.stderr.decode())
                q = quantities(done.stdout)
                self.assertEqual((q["trig.1.from"], q["trig.1.to"]), ("A", "B"))
                self.assertAlmostEqual(float(q["trig.1.D"]), 624.42, places=4)
                self.assertAlmostEqual(258.26 + float(q["trig.1.dh"]), 285.00, delta=0.01)
                if k == "1":
                    self.assertAlmostEqual(258.26 + float(q["rec.A.B.dh"]), 284.97, delta=0.005)
                    self.assertAlmostEqual(258.26 - float(q["rec.B.A.dh"]), 285.04, delta=0.005)
                self.assertAlmostEqual(float(q["trig.1.diff"]), diff, delta=0.01)
                self.assertEqual(q["check.trig.1.diff"], "超限" if status else "合格")

    def test_a_geodesy_library_s_zenith_reduction(self):
        # GeodePy (Geoscience Australia), geodepy/tests/test_survey.py,
        # test_va_conv: zenith 92°14′35″ and S = 2116.254 m give
        # D = 2114.6325 m and ΔH = −82.82744 m; zenith 83°11′13″,
        # S = 145.145 m, i = 1.62 m, v = 0.05 m give D = 144.12006 m and
        # ΔH = 18.78858 m. Here each as a face left and right pair, the
        # first with an index error of +4″, which the pair cancels; k = 1
        # leaves out the curvature term the library does not apply.
        rows = [["A", "0", 1, "B", "0", "", "", "92.1439", "267.4529", "2116.254"],
                ["C", "1.62", 1, "D", "0.05", "", "", "83.1113", "276.4847", "145.145"]]
        done = self.record(rows, ["#k=1"])
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        q = quantities(done.stdout)
        for key, value in (("rec.A.B.zenith", 92.24305555555556), ("rec.A.B.index_error", 4),
                           ("rec.A.B.horizontal", 2114.6325), ("rec.A.B.dh", -82.82744),
                           ("rec.C.D.zenith", 83.18694444444445), ("rec.C.D.horizontal", 144.12006),
                           ("rec.C.D.dh", 18.78858)):
            self.assertAlmostEqual(float(q[key]), value, delta=5e-6 if "zenith" not in key else 1e-9, msg=key)

    def test_every_reduced_value_against_the_formulas(self):
        rows = record_rows(noise=1.0)
        done = self.record(rows)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        q = quantities(done.stdout)
        expected = reduce_independently(rows)
        tolerance = {"direction": 1e-9, "zenith": 1e-9, "index_error": 1e-6, "slope": 1e-9, "horizontal": 1e-8,
                     "dh": 1e-8}
        for (station, target), values in expected.items():
            for name, value in values.items():
                with self.subTest(station=station, target=target, quantity=name):
                    got = float(q[f"rec.{station}.{target}.{name}"])
                    if name == "direction":
                        got = value + around_zero(got - value)
                    self.assertAlmostEqual(got, value, delta=tolerance[name])
        for station in SIGHTS:
            for check in ("direction", "index", "distance"):
                self.assertEqual(q[f"check.rec.{station}.{check}"], "合格", (station, check))
        # Each pair of stations sees the other: six two-way lines, each its
        # mean of the two ways.
        lines = {(q[f"trig.{n}.from"], q[f"trig.{n}.to"]): n for n in range(1, 7)}
        self.assertEqual(len(lines), 6)
        for (a, b), n in lines.items():
            mean = (expected[(a, b)]["dh"] - expected[(b, a)]["dh"]) / 2
            self.assertAlmostEqual(float(q[f"trig.{n}.dh"]), mean, delta=1e-8)
            self.assertAlmostEqual(float(q[f"trig.{n}.diff"]),
                                   (expected[(a, b)]["dh"] + expected[(b, a)]["dh"]) * 1000, delta=1e-5)

    def test_reductions_to_the_projection_surface_and_the_gauss_plane(self):
        rows = record_rows()
        details = ["#projection_height=50", "#height.K1=152.347", "#central_meridian_y=39500000"]
        head = self.write("head.txt", "1.0,2,2\r\n" + "".join(f"{n},{x},{y}\r\n" for n, (x, y, _) in KNOWN.items()))
        done = self.record(rows, details, "--head", head)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        q = quantities(done.stdout)
        for station, targets in SIGHTS.items():
            for target in targets:
                d = float(q[f"rec.{station}.{target}.horizontal"])
                hm = (AT[station][2] + AT[target][2]) / 2  # the heights carried are the true ones
                surface = d * (1 + (50 - hm) / R_EARTH)
                ym = (AT[station][1] + AT[target][1]) / 2 - 39500000
                dy = AT[target][1] - AT[station][1]
                grid = surface * (1 + ym * ym / (2 * R_EARTH ** 2) + dy * dy / (24 * R_EARTH ** 2))
                self.assertAlmostEqual(float(q[f"rec.{station}.{target}.surface"]), surface, delta=1e-6)
                self.assertAlmostEqual(float(q[f"rec.{station}.{target}.grid"]), grid, delta=1e-6)
        # The zone from the head's plane system (#grid= with its prefix)
        # in place of the record's detail: the same distances.
        grid_head = self.write("grid-head.txt", "#grid=CGCS2000 L0=117 prefix=39\r\n1.0,2,2\r\n" + "".join(
            f"{n},{x},{y}\r\n" for n, (x, y, _) in KNOWN.items()))
        again = quantities(self.record(rows, details[:2], "--head", grid_head).stdout)
        for key, value in q.items():
            if key.endswith(".grid"):
                self.assertAlmostEqual(float(again[key]), float(value), delta=1e-9, msg=key)
        # Without a known height to carry, the surface's H_m is unknown: refused.
        done = self.record(rows, details[:1])
        self.assertEqual(done.returncode, 1)
        self.assertIn("高程", done.stderr.decode())

    def test_network_and_levelling_adjust_back_to_the_truth(self):
        rows = record_rows()
        head = self.write("head.txt", "\ufeff1.0,2,2\r\n" + "".join(f"{n},{x},{y}\r\n" for n, (x, y, _) in KNOWN.items()))
        net = os.path.join(self.dir.name, "record.net.csv")
        done = self.record(rows, (), "--format", "net", "--head", head, "-o", net)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        adjusted = run(NET, "--format", "csv", net)
        self.assertIn(adjusted.returncode, (0, 3), adjusted.stderr.decode())
        q = quantities(adjusted.stdout)
        for name, (x, y, _) in NEW.items():
            self.assertAlmostEqual(float(q["X." + name]), x, delta=0.001)
            self.assertAlmostEqual(float(q["Y." + name]), y, delta=0.001)
        level_head = self.write("level-head.txt", "10\r\n" + "".join(f"{n},{h}\r\n" for n, (_, _, h) in KNOWN.items()))
        level = os.path.join(self.dir.name, "record.level.txt")
        done = self.record(rows, (), "--format", "level", "--head", level_head, "-o", level)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        adjusted = run(LEVEL, "--format", "csv", "--grade", "四等", level)
        self.assertEqual(adjusted.returncode, 0, adjusted.stderr.decode())
        q = quantities(adjusted.stdout)
        for name, (_, _, h) in NEW.items():
            self.assertAlmostEqual(float(q["H." + name]), h, delta=0.001)

    def test_an_index_error_nine_seconds_off_in_one_round(self):
        rows = record_rows(off=("P2", 2, "K2", 9.0))
        done = self.record(rows)
        self.assertEqual(done.returncode, 3, done.stderr.decode())
        q = quantities(done.stdout)
        self.assertEqual(q["check.rec.P2.index"], "超限")
        self.assertEqual(q["check.rec.P2.direction"], "合格")
        for station in ("K1", "东山", "K2"):
            self.assertEqual(q[f"check.rec.{station}.index"], "合格")
        # The report shows the check and the round to observe again.
        for fmt in ("text", "html"):
            report = self.record(rows, (), "--format", fmt)
            self.assertEqual(report.returncode, 3)
            self.assertRegex(report.stdout.decode(), r"测站 P2：指标差较差 9\.0″ 超限（限差 7″），重测第 2 测回")
        # At 五等 the limit is 10″: the same record passes.
        self.assertEqual(self.record(rows, ["#height_grade=五等"]).returncode, 0)

    def test_records_refused(self):
        good = record_rows()
        out = os.path.join(self.dir.name, "kept.csv")

        def changed(index, column, value):
            rows = [list(r) for r in good]
            rows[index][column] = value
            return rows

        cases = [
            ("a reading that is no angle", changed(0, 8, "271.2x"), (), "第 2 行第 9 列（VR）"),
            ("a distance read apart", changed(1, 5, ""), (), None),
            ("a negative distance", changed(0, 9, "-5"), (), "第 2 行第 10 列（S）"),
            ("an instrument height that disagrees", changed(2, 1, "1.500"), (), "第 4 行第 2 列（i）"),
            ("a zenith pair half read", changed(0, 7, ""), (), "第 2 行第 8 列（VL）"),
            ("a round that misses its face right", changed(2, 6, ""), (), "测站 K1 第 1 测回"),
            ("a round number that is no number", changed(0, 2, "一"), (), "第 2 行第 3 列（round）"),
            ("R given in metres", good, ["#R=6371000"], "第 1 行"),
            ("an unknown grade", good, ["#grade=特等"], "第 1 行"),
        ]
        for what, rows, details, message in cases:
            with self.subTest(what):
                with open(out, "w") as f:
                    f.write("kept")
                done = self.record(rows, details, "-o", out)
                if message is None:  # a distance-only row is still a good record
                    self.assertEqual(done.returncode, 0, done.stderr.decode())
                    continue
                self.assertEqual(done.returncode, 1, what)
                self.assertIn(message, done.stderr.decode())
                with open(out) as f:
                    self.assertEqual(f.read(), "kept")
        missing = self.write("missing.csv", "\ufeffstation,i,round,target,v,HL,HR,VL,VR\r\nA,1.5,1,B,1.5,0.0000,180.0000,,\r\n")
        done = run(NET, "--record", missing, "--format", "csv")
        self.assertEqual(done.returncode, 1)
        self.assertIn("缺少列“S”", done.stderr.decode())
        for fmt in ("net", "level"):
            done = self.record(good, (), "--format", fmt)
            self.assertEqual(done.returncode, 1)
            self.assertIn("--head", done.stderr.decode())
        # Options of a network file's report are no options of a record's.
        for option in (("--encoding", "utf-8"), ("--figure", "2")):
            self.assertEqual(self.record(good, (), *option).returncode, 2, option)

    def test_grade_from_the_command_line(self):
        # A 5 mm reading spread of 6 mm: over at 四等 (5 mm), within at 一级 (10 mm).
        rows = record_rows()
        rows[1][9] = f"{float(rows[0][9]) + 0.006:.4f}"
        self.assertEqual(self.record(rows).returncode, 3)
        self.assertEqual(self.record(rows, (), "--grade", "一级").returncode, 0)
        self.assertEqual(self.record(rows, ["#grade=一级"]).returncode, 0)
        self.assertEqual(self.record(rows, ["#grade=一级"], "--grade", "四等").returncode, 3)

    def test_gb18030_record(self):
        path = self.write("gbk.csv", record_text(record_rows())[1:], encoding="gb18030")
        done = run(NET, "--record", path, "--format", "csv")
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertIn("rec.东山.K1.dh", quantities(done.stdout))


if __name__ == "__main__":
    unittest.main()
