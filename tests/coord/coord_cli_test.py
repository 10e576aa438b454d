#!/usr/bin/python3
"""kestavo-coord as an engineer runs it, held to PROJ through pyproj (the
EPSG definitions of the Chinese Gauss-Krüger systems, read from PROJ's own
database) and to an independent least squares in numpy: 60 points over
China on every ellipsoid, in 3° and 6° zones, with and without the zone
number in front of Y, forward within 0.1 mm and back within 0.00001″, by
the command (PROJ) and by Krüger's series alone; the zone change; the
four parameters, their residuals and m0; a point put off named; the
refusals with their line and column, and the exit statuses."""
import csv
import io
import math
import os
import random
import subprocess
import sys
import tempfile
import unittest
from concurrent.futures import ThreadPoolExecutor

import numpy
from pyproj import CRS, Transformer
from pyproj.database import query_crs_info
from pyproj.enums import PJType

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "kestavo-coord"
PROBE = sys.argv.pop(1) if len(sys.argv) > 1 else "kestavo_series_probe"

# a, 1/f, and the name EPSG gives the datum's Gauss-Krüger systems.
ELLIPSOIDS = {
    "cgcs2000": (6378137.0, 298.257222101, "CGCS2000"),
    "xian80": (6378140.0, 298.257, "Xian 1980"),
    "beijing54": (6378245.0, 298.3, "Beijing 1954"),
    "wgs84": (6378137.0, 298.257223563, None),
}
EPSG = {info.name: info.code for info in query_crs_info(auth_name="EPSG", pj_types=PJType.PROJECTED_CRS)
        if "Gauss-Kruger" in info.name}

FORWARD_TOLERANCE = 1e-4     # m
INVERSE_TOLERANCE = 1e-5     # ″


def run(args, text=None, files=None):
    """The command's status, standard output and error; `text` is the point
    file (the last argument), `files` further files by name, each given
    as {name} in args."""
    with tempfile.TemporaryDirectory() as folder:
        paths = {}
        for name, content in (files or {}).items():
            paths[name] = os.path.join(folder, name)
            with open(paths[name], "wb") as f:
                f.write(content.encode("utf-8") if isinstance(content, str) else content)
        args = [a.format(**paths) if "{" in a else a for a in args]
        if text is not None:
            path = os.path.join(folder, "points.csv")
            with open(path, "wb") as f:
                f.write(text.encode("utf-8"))
            args.append(path)
        done = subprocess.run([PROGRAM, *args], capture_output=True, timeout=60)
        return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def table(data):
    assert data.startswith(b"\xef\xbb\xbf"), data[:10]
    text = data[3:].decode("utf-8")
    assert "\n" not in text.replace("\r\n", ""), "CRLF line ends"
    return list(csv.reader(io.StringIO(text, newline="")))


def packed(degrees):
    """Degrees as packed DDD.MMSSsssss, to 1e-6″ so that the input is exact."""
    sign = "-" if degrees < 0 else ""
    units = round(abs(degrees) * 3600 * 10**6)
    d, rest = divmod(units, 3600 * 10**6)
    m, s = divmod(rest, 60 * 10**6)
    return f"{sign}{d}.{m:02d}{s // 10**6:02d}{s % 10**6:06d}"


def unpacked(text):
    sign = -1 if text.startswith("-") else 1
    whole, fraction = text.lstrip("+-").split(".")
    fraction = fraction.ljust(4, "0")
    seconds = float(fraction[2:4] + "." + (fraction[4:] or "0"))
    return sign * (int(whole) + int(fraction[:2]) / 60 + seconds / 3600)


def china(count, seed):
    rng = random.Random(seed)
    return [(f"P{i + 1}", rng.uniform(18.2, 53.4), rng.uniform(73.6, 134.7)) for i in range(count)]


def zone_of(longitude, width):
    return round(longitude / 3) if width == 3 else math.floor(longitude / 6) + 1


def meridian_of(zone, width):
    return 3 * zone if width == 3 else 6 * zone - 3


def pyproj_system(key, zone, width, prefixed):
    """PROJ's forward transformer from (longitude, latitude) to (easting, northing)."""
    a, rf, datum = ELLIPSOIDS[key]
    meridian = meridian_of(zone, width)
    if datum is None:
        x0 = zone * 1000000 + 500000 if prefixed else 500000
        return Transformer.from_pipeline(
            f"+proj=tmerc +lat_0=0 +lon_0={meridian} +k=1 +x_0={x0} +y_0=0 +a={a} +rf={rf} +units=m")
    kind = "3-degree Gauss-Kruger" if width == 3 else "Gauss-Kruger"
    name = f"{datum} / {kind} zone {zone}" if prefixed else f"{datum} / {kind} CM {meridian}E"
    crs = CRS.from_epsg(int(EPSG[name]))
    return Transformer.from_crs(crs.geodetic_crs, crs, always_xy=True)


class GaussAgainstProj(unittest.TestCase):
    def test_sixty_points_every_ellipsoid_zone_width_and_prefix(self):
        # Every zone the points fall in, on every ellipsoid in both widths;
        # the zone number in front of Y in every other zone, so that each
        # ellipsoid and width is run with and without it. The runs side by
        # side, as many as there are cores.
        points = china(60, 41)
        cases = []
        for key in ELLIPSOIDS:
            for width in (3, 6):
                zones = {}
                for name, b, l in points:
                    zones.setdefault(zone_of(l, width), []).append((name, b, l))
                for i, (zone, members) in enumerate(sorted(zones.items())):
                    cases.append((key, width, zone, i % 2 == 1, members))
        with ThreadPoolExecutor(os.cpu_count()) as pool:
            forward = list(pool.map(lambda c: run(["gauss", *self.system(*c[:4])], self.geographic(c[4])), cases))
            expected = [self.expected(*c) for c in cases]
            inverse = list(pool.map(lambda c, e: run(["gauss", "--inverse", *self.system(*c[:4])], self.grid(e)),
                                    cases, expected))
        for case, there, here, grid in zip(cases, forward, inverse, expected):
            with self.subTest(ellipsoid=case[0], width=case[1], zone=case[2], prefixed=case[3]):
                self.check_zone(case, there, here, grid)

    @staticmethod
    def system(key, width, zone, prefixed):
        return ["--ellipsoid", key, "--zone", str(zone), "--zone-width", str(width)] + (
            ["--zone-prefix", str(zone)] if prefixed else [])

    @staticmethod
    def geographic(members):
        return "name,B,L\n" + "".join(f"{n},{packed(b)},{packed(l)}\n" for n, b, l in members)

    @staticmethod
    def grid(expected):
        """The points as PROJ projects them, written to 0.1 mm."""
        return "".join(f"{n},{x:.4f},{y:.4f}\n" for n, (x, y) in expected.items())

    @staticmethod
    def expected(key, width, zone, prefixed, members):
        proj = pyproj_system(key, zone, width, prefixed)
        return {name: proj.transform(unpacked(packed(l)), unpacked(packed(b)))[::-1] for name, b, l in members}

    def check_zone(self, case, forward, inverse, expected):
        key, width, zone, prefixed, members = case
        status, out, err = forward
        self.assertEqual(status, 0, err)
        rows = table(out)
        self.assertEqual(rows[0], ["name", "X", "Y"])
        for (name, (n, e)), row in zip(expected.items(), rows[1:]):
            self.assertEqual(row[0], name)
            self.assertLessEqual(abs(float(row[1]) - n), FORWARD_TOLERANCE, (name, row, n))
            self.assertLessEqual(abs(float(row[2]) - e), FORWARD_TOLERANCE, (name, row, e))
        status, out, err = inverse
        self.assertEqual(status, 0, err)
        rows = table(out)
        self.assertEqual(rows[0], ["name", "B", "L"])
        proj = pyproj_system(key, zone, width, prefixed)
        for (name, (x, y)), row in zip(expected.items(), rows[1:]):
            l, b = proj.transform(float(f"{y:.4f}"), float(f"{x:.4f}"), direction="INVERSE")
            self.assertEqual(row[0], name)
            self.assertLessEqual(abs(unpacked(row[1]) - b) * 3600, INVERSE_TOLERANCE, (name, row, b))
            self.assertLessEqual(abs(unpacked(row[2]) - l) * 3600, INVERSE_TOLERANCE, (name, row, l))

    def test_series_alone_agrees_with_proj(self):
        points = china(60, 42)
        for key, (a, rf, _) in ELLIPSOIDS.items():
            for width in (3, 6):
                for height in (0.0, 850.0):
                    k0 = 1 + height / 6371000
                    expected = []
                    for _, b, l in points:
                        meridian = meridian_of(zone_of(l, width), width)
                        proj = Transformer.from_pipeline(
                            f"+proj=tmerc +lat_0=0 +lon_0={meridian} +k_0={k0!r} +x_0=500000 +y_0=0 "
                            f"+a={a} +rf={rf} +units=m")
                        e, n = proj.transform(l, b)
                        expected.append((meridian, n, e, b, l))
                    system = [repr(a), repr(rf), repr(height)]
                    forward = subprocess.run([PROBE, "forward", *system], capture_output=True, text=True, check=True,
                                             input="".join(f"{b!r} {l!r} {m}\n" for m, _, _, b, l in expected))
                    back = subprocess.run([PROBE, "inverse", *system], capture_output=True, text=True, check=True,
                                          input="".join(f"{n!r} {e!r} {m}\n" for m, n, e, _, _ in expected))
                    for (m, n, e, b, l), there, here in zip(expected, forward.stdout.splitlines(),
                                                             back.stdout.splitlines()):
                        x, y = map(float, there.split())
                        self.assertLessEqual(abs(x - n), FORWARD_TOLERANCE, (key, width, b, l))
                        self.assertLessEqual(abs(y - e), FORWARD_TOLERANCE, (key, width, b, l))
                        bb, ll = map(float, here.split())
                        self.assertLessEqual(abs(bb - b) * 3600, INVERSE_TOLERANCE, (key, width, b, l))
                        self.assertLessEqual(abs(ll - l) * 3600, INVERSE_TOLERANCE, (key, width, b, l))

    def test_projection_surface_and_central_meridian_in_degrees_or_degrees_and_minutes(self):
        a, rf, _ = ELLIPSOIDS["cgcs2000"]
        proj = Transformer.from_pipeline(
            f"+proj=tmerc +lat_0=0 +lon_0=117.5 +k_0={1 + 1200 / 6371000!r} +x_0=500000 +y_0=0 +a={a} +rf={rf}")
        e, n = proj.transform(unpacked("118.0512345"), unpacked("31.1234567"))
        for meridian in ("117.5", "117°30′"):
            with self.subTest(meridian=meridian):
                status, out, err = run(["gauss", "--central-meridian", meridian, "--projection-height", "1200"],
                                       "A,31.1234567,118.0512345\n")
                self.assertEqual(status, 0, err)
                row = table(out)[1]
                self.assertLessEqual(abs(float(row[1]) - n), FORWARD_TOLERANCE)
                self.assertLessEqual(abs(float(row[2]) - e), FORWARD_TOLERANCE)

    def test_rezone_with_prefixes_in_and_out(self):
        source = CRS.from_epsg(int(EPSG["Beijing 1954 / 3-degree Gauss-Kruger zone 39"]))
        target = CRS.from_epsg(int(EPSG["Beijing 1954 / 3-degree Gauss-Kruger CM 120E"]))
        to_source = Transformer.from_crs(source.geodetic_crs, source, always_xy=True)
        across = Transformer.from_crs(source, target, always_xy=True)
        rng = random.Random(7)
        points = []
        for i in range(20):
            e, n = to_source.transform(rng.uniform(116.0, 118.4), rng.uniform(22, 42))
            points.append((f"Z{i}", round(n, 4), round(e, 4)))
        text = "".join(f"{name},{x:.4f},{y:.4f}\n" for name, x, y in points)
        status, out, err = run(["rezone", "--ellipsoid", "beijing54", "--from-zone", "39", "--zone-width", "3",
                                "--from-zone-prefix", "39", "--to-central-meridian", "120"], text)
        self.assertEqual(status, 0, err)
        rows = table(out)
        self.assertEqual(rows[0], ["name", "X", "Y"])
        for (name, x, y), row in zip(points, rows[1:]):
            e, n = across.transform(y, x)
            self.assertEqual(row[0], name)
            self.assertLessEqual(abs(float(row[1]) - n), FORWARD_TOLERANCE)
            self.assertLessEqual(abs(float(row[2]) - e), FORWARD_TOLERANCE)
        # And back into zone 39, its number in front again.
        status, back, err = run(["rezone", "--ellipsoid", "beijing54", "--from-central-meridian", "120",
                                 "--to-zone", "39", "--zone-width", "3", "--to-zone-prefix", "39"],
                                "".join(f"{r[0]},{r[1]},{r[2]}\n" for r in rows[1:]))
        self.assertEqual(status, 0, err)
        for (name, x, y), row in zip(points, table(back)[1:]):
            self.assertLessEqual(abs(float(row[1]) - x), 2e-4)
            self.assertLessEqual(abs(float(row[2]) - y), 2e-4)

    def test_published_zone_change(self):
        # 《大地测量学基础》第二版 p.194 as GeodeticCalculation's tests quote it:
        # Beijing 1954, 3° zone of 117° E to that of 120° E.
        status, out, err = run(["rezone", "--ellipsoid", "beijing54", "--from-central-meridian", "117",
                                "--to-central-meridian", "120"], "T,1944359.6070,740455.4563\n")
        self.assertEqual(status, 0, err)
        name, x, y = table(out)[1]
        self.assertEqual(name, "T")
        self.assertLessEqual(abs(float(x) - 1943076.2990), 0.001)
        self.assertLessEqual(abs(float(y) - 421912.7778), 0.001)

    def test_names_and_header_round_trip_through_forward_and_inverse(self):
        text = 'name,B,L\n"东,山",30.452544250,111.175835960\n=SUM(A1),31.0,112.3\n'
        args = ["--ellipsoid", "cgcs2000", "--central-meridian", "111"]
        status, out, err = run(["gauss", *args], text)
        self.assertEqual(status, 0, err)
        self.assertIn("第 1 行作为列名跳过", err)
        with tempfile.TemporaryDirectory() as folder:
            grid = os.path.join(folder, "grid.csv")
            with open(grid, "wb") as f:
                f.write(out)
            back = subprocess.run([PROGRAM, "gauss", "--inverse", *args, grid], capture_output=True, timeout=60)
        self.assertEqual(back.returncode, 0, back.stderr.decode())
        rows = table(back.stdout)
        self.assertEqual([r[0] for r in rows[1:]], ["东,山", "'=SUM(A1)"])
        self.assertEqual(rows[1][1:], ["30.452544250", "111.175835960"])
        self.assertEqual(rows[2][1:], ["31.000000000", "112.300000000"])

    def test_reports_state_the_system(self):
        text = "A,30.452544250,111.175835960\nB,31.000000000,112.300000000\n"
        args = ["gauss", "--ellipsoid", "xian80", "--zone", "37", "--zone-width", "3", "--zone-prefix", "37"]
        status, out, err = run(args + ["--format", "text"], text)
        self.assertEqual(status, 0, err)
        report = out.decode("utf-8")
        for expected in ("高斯投影正算成果", "1980 西安坐标系", "中央子午线 111°00′00″", "Y 前冠带号 37",
                         "子午线收敛角", "长度变形", "25 mm/km", "PROJ"):
            self.assertIn(expected, report)
        status, html, err = run(args + ["--format", "html"], text)
        self.assertEqual(status, 0, err)
        self.assertTrue(html.startswith(b"<!DOCTYPE html>"))
        self.assertIn("中央子午线".encode(), html)
        status, pdf, err = run(args + ["--format", "pdf"], text)
        if status == 2 and "Qt" in err:
            return  # built without the printed report
        self.assertEqual(status, 0, err)
        self.assertTrue(pdf.startswith(b"%PDF"))


def similarity(params, x, y):
    dx, dy, theta, m = params
    return dx + (1 + m) * (x * math.cos(theta) - y * math.sin(theta)), dy + (1 + m) * (x * math.sin(theta) + y * math.cos(theta))


def common_points(count=8, off=None, seed=3):
    rng = random.Random(seed)
    truth = (3380123.456, 38456.789, math.radians(-0.035), 12.5e-6)
    points = []
    for i in range(count):
        x, y = rng.uniform(2000, 4500), rng.uniform(1000, 4000)
        X, Y = similarity(truth, x, y)
        X, Y = X + rng.gauss(0, 0.004), Y + rng.gauss(0, 0.004)
        if off == i:
            X += 0.2
        points.append((f"G{i + 1}", round(x, 4), round(y, 4), round(X, 4), round(Y, 4)))
    return points


def common_text(points):
    return "name,x,y,X,Y\n" + "".join(f"{n},{x:.4f},{y:.4f},{X:.4f},{Y:.4f}\n" for n, x, y, X, Y in points)


def numpy_fit(points):
    """ΔX, ΔY, a, b by numpy's least squares, the residuals and m0. Both
    systems taken from their first point, so that 3.4e6 m coordinates
    keep their digits in the design matrix."""
    _, x0, y0, X0, Y0 = points[0]
    rows, values = [], []
    for _, x, y, X, Y in points:
        rows += [[1, 0, x - x0, -(y - y0)], [0, 1, y - y0, x - x0]]
        values += [X - X0, Y - Y0]
    A, l = numpy.array(rows), numpy.array(values)
    u = numpy.linalg.lstsq(A, l, rcond=None)[0]
    v = A @ u - l
    a, b = u[2], u[3]
    dX = X0 + u[0] - (a * x0 - b * y0)
    dY = Y0 + u[1] - (b * x0 + a * y0)
    return numpy.array([dX, dY, a, b]), v, math.sqrt(v @ v / (len(values) - 4))


class FourParameters(unittest.TestCase):
    def values(self, out):
        rows = table(out)
        self.assertEqual(rows[0], ["key", "value", "unit"])
        return {r[0]: (r[1], r[2]) for r in rows[1:]}

    def test_equal_to_an_independent_least_squares(self):
        points = common_points()
        status, out, err = run(["fit4", "--format", "csv"], common_text(points))
        self.assertEqual(status, 0, err)
        got = self.values(out)
        u, v, m0 = numpy_fit(points)
        self.assertAlmostEqual(float(got["dX"][0]), u[0], delta=1e-6)
        self.assertAlmostEqual(float(got["dY"][0]), u[1], delta=1e-6)
        self.assertEqual(got["dX"][1], "m")
        self.assertAlmostEqual(float(got["rotation"][0]), math.degrees(math.atan2(u[3], u[2])) * 3600, delta=1e-6)
        self.assertAlmostEqual(float(got["scale"][0]), (math.hypot(u[2], u[3]) - 1) * 1e6, delta=1e-6)
        self.assertEqual(got["scale"][1], "ppm")
        self.assertAlmostEqual(float(got["m0"][0]), m0 * 1000, delta=1e-6)
        self.assertEqual(got["m0"][1], "mm")
        for i, (name, *_rest) in enumerate(points):
            self.assertAlmostEqual(float(got[f"v.{name}.x"][0]), v[2 * i] * 1000, delta=1e-5)
            self.assertAlmostEqual(float(got[f"v.{name}.y"][0]), v[2 * i + 1] * 1000, delta=1e-5)
        self.assertEqual(got["suspect"], ("", "text"))
        self.assertEqual(got["points"][0], "8")
        self.assertEqual(got["dof"][0], "12")

    def test_point_put_off_two_decimetres_named_and_exit_3(self):
        for count in (5, 6, 8, 12):
            for off in range(count):
                with self.subTest(count=count, off=off):
                    status, out, err = run(["fit4", "--format", "csv"], common_text(common_points(count, off, seed=count)))
                    self.assertEqual(status, 3, err)
                    self.assertEqual(self.values(out)["suspect"][0], f"G{off + 1}")
                    self.assertIn(f"G{off + 1}", err)

    def test_apply_fitted_and_given_parameters(self):
        points = common_points()
        u, _, _ = numpy_fit(points)
        further = "Q1,3000.0000,2500.0000\nQ2,4100.1234,1200.5678\n"
        status, out, err = run(["fit4", "--apply", "{further}", "--format", "csv"], common_text(points),
                               files={"further": further})
        self.assertEqual(status, 0, err)
        rows = table(out)
        self.assertEqual(rows[0], ["name", "X", "Y"])
        for row, (x, y) in zip(rows[1:], [(3000.0, 2500.0), (4100.1234, 1200.5678)]):
            self.assertAlmostEqual(float(row[1]), u[0] + u[2] * x - u[3] * y, delta=1e-4)
            self.assertAlmostEqual(float(row[2]), u[1] + u[3] * x + u[2] * y, delta=1e-4)
        status, out, err = run(["fit4", "--dx", "100", "--dy", "-50", "--rotation", "3600", "--scale", "1000",
                                "--apply", "{further}", "--format", "csv"], files={"further": further})
        self.assertEqual(status, 0, err)
        X, Y = similarity((100, -50, math.radians(1), 1e-3), 3000.0, 2500.0)
        self.assertEqual(table(out)[1], ["Q1", f"{X:.4f}", f"{Y:.4f}"])

    def test_published_helmert_example(self):
        # PROJ's documentation of +proj=helmert: NAD72 to NAD83 by the 2D
        # Helmert x=-9597.3572 y=.6112 s=0.304794780637 theta=-1.244048
        # (coordinate frame: the frame turns, so the points turn by +θ), and
        # its test vector in test/gie/more_builtins.gie: 2546506.957,
        # 542256.609 -> 766563.675, 165282.277.
        given = ["--dx", "-9597.3572", "--dy", "0.6112", "--rotation", "1.244048",
                 "--scale", repr((0.304794780637 - 1) * 1e6)]
        status, out, err = run(["fit4", *given, "--apply", "{points}", "--format", "csv"],
                               files={"points": "N1,2546506.957,542256.609\n"})
        self.assertEqual(status, 0, err)
        name, x, y = table(out)[1]
        self.assertLessEqual(abs(float(x) - 766563.675), 0.001)
        self.assertLessEqual(abs(float(y) - 165282.277), 0.001)
        # And the parameters found again from points PROJ transformed.
        helmert = Transformer.from_pipeline(
            "+proj=helmert +convention=coordinate_frame +x=-9597.3572 +y=.6112 +s=0.304794780637 +theta=-1.244048")
        points = [(2546506.957, 542256.609), (2551234.5, 540111.2), (2549000.25, 548765.75), (2540876.0, 545432.5)]
        text = "".join(f"N{i},{px},{py},{qx:.6f},{qy:.6f}\n"
                       for i, ((px, py), (qx, qy)) in enumerate(zip(points, (helmert.transform(*p) for p in points))))
        status, out, err = run(["fit4", "--format", "csv"], text)
        self.assertEqual(status, 0, err)
        got = {r[0]: float(r[1]) for r in table(out)[1:] if r[0] in ("dX", "dY", "rotation", "scale")}
        self.assertAlmostEqual(got["dX"], -9597.3572, delta=1e-3)
        self.assertAlmostEqual(got["dY"], 0.6112, delta=1e-3)
        self.assertAlmostEqual(got["rotation"], 1.244048, delta=1e-4)
        self.assertAlmostEqual(got["scale"], (0.304794780637 - 1) * 1e6, delta=1e-3)

    def test_report_names_the_suspect(self):
        status, out, err = run(["fit4", "--format", "text"], common_text(common_points(8, 2)))
        self.assertEqual(status, 3, err)
        report = out.decode("utf-8")
        self.assertIn("四参数坐标转换成果", report)
        self.assertIn("公共点“G3”可能有粗差", report)


def cartesian_points(off=None):
    """Geocentric coordinates round 30° N 114° E and their images under a
    Bursa-Wolf similarity (coordinate frame, small angles), with
    millimetres of noise; `off` put off 0.2 m in Z′."""
    a, rf = ELLIPSOIDS["cgcs2000"][:2]
    f = 1 / rf
    e2 = f * (2 - f)
    second = math.pi / (180 * 3600)
    shift, (ex, ey, ez), m = (-93.62, 120.55, 67.12), (1.25 * second, -2.5 * second, 0.75 * second), 3.2e-6
    rng = random.Random(11)
    points = []
    for i in range(9):
        b, l, h = math.radians(rng.uniform(29.8, 30.3)), math.radians(rng.uniform(113.8, 114.3)), rng.uniform(0, 300)
        n = a / math.sqrt(1 - e2 * math.sin(b) ** 2)
        X, Y, Z = (n + h) * math.cos(b) * math.cos(l), (n + h) * math.cos(b) * math.sin(l), (n * (1 - e2) + h) * math.sin(b)
        T = [shift[0] + (1 + m) * X + ez * Y - ey * Z, shift[1] + (1 + m) * Y - ez * X + ex * Z,
             shift[2] + (1 + m) * Z + ey * X - ex * Y]
        T = [t + rng.gauss(0, 0.003) for t in T]
        if off == i:
            T[2] += 0.2
        points.append((f"C{i + 1}", round(X, 4), round(Y, 4), round(Z, 4), *(round(t, 4) for t in T)))
    return points


class SevenParameters(unittest.TestCase):
    def test_equal_to_an_independent_least_squares(self):
        points = cartesian_points()
        text = "name,X,Y,Z,X2,Y2,Z2\n" + "".join(",".join([p[0]] + [f"{v:.4f}" for v in p[1:]]) + "\n" for p in points)
        status, out, err = run(["fit7", "--format", "csv"], text)
        self.assertEqual(status, 0, err)
        got = {r[0]: (r[1], r[2]) for r in table(out)[1:]}
        # numpy's least squares about the first point: ΔX′, ΔY′, ΔZ′, εx, εy, εz, m.
        x0 = numpy.array(points[0][1:4])
        rows, values = [], []
        for p in points:
            X, Y, Z = numpy.array(p[1:4]) - x0
            rows += [[1, 0, 0, 0, -Z, Y, X], [0, 1, 0, Z, 0, -X, Y], [0, 0, 1, -Y, X, 0, Z]]
            values += list(numpy.array(p[4:7]) - numpy.array(p[1:4]))
        A, l = numpy.array(rows), numpy.array(values)
        u = numpy.linalg.lstsq(A, l, rcond=None)[0]
        v = A @ u - l
        ex, ey, ez, m = u[3:]
        X0, Y0, Z0 = x0
        shift = [u[0] - (m * X0 + ez * Y0 - ey * Z0), u[1] - (m * Y0 - ez * X0 + ex * Z0),
                 u[2] - (m * Z0 + ey * X0 - ex * Y0)]
        for key, value in zip(("dX", "dY", "dZ"), shift):
            self.assertAlmostEqual(float(got[key][0]), value, delta=1e-4)
        seconds = 180 * 3600 / math.pi
        for key, value in zip(("rx", "ry", "rz"), (ex, ey, ez)):
            self.assertAlmostEqual(float(got[key][0]), value * seconds, delta=1e-6)
            self.assertEqual(got[key][1], "s")
        self.assertAlmostEqual(float(got["scale"][0]), m * 1e6, delta=1e-6)
        self.assertAlmostEqual(float(got["m0"][0]), math.sqrt(v @ v / (len(values) - 7)) * 1000, delta=1e-4)
        for i, p in enumerate(points):
            for k, axis in enumerate("xyz"):
                self.assertAlmostEqual(float(got[f"v.{p[0]}.{axis}"][0]), v[3 * i + k] * 1000, delta=1e-3)
        self.assertEqual(got["suspect"][0], "")
        self.assertEqual(got["dof"][0], "20")

    def test_point_put_off_named_and_exit_3(self):
        for off in range(9):
            with self.subTest(off=off):
                points = cartesian_points(off)
                text = "".join(",".join([p[0]] + [f"{v:.4f}" for v in p[1:]]) + "\n" for p in points)
                status, out, err = run(["fit7", "--format", "csv"], text)
                self.assertEqual(status, 3, err)
                self.assertEqual({r[0]: r[1] for r in table(out)[1:]}["suspect"], f"C{off + 1}")


class Refusals(unittest.TestCase):
    CASES = [
        # (arguments, point file, status, what standard error says)
        (["gauss", "--zone", "38", "--zone-width", "3"], "A,30.3,114.2\nB,91.0,114.2\n", 1, "第 2 行第 2 列（B）：纬度 91.0 超出 ±90°"),
        (["gauss", "--zone", "38", "--zone-width", "3"], "A,30.3,-180.3\n", 1, "第 1 行第 3 列（L）：经度 -180.3 超出 ±180°"),
        (["gauss", "--zone", "38", "--zone-width", "3"], "A,30.3,北京\n", 1, "第 1 行第 3 列（L）：“北京”不是角度"),
        (["gauss", "--zone", "38", "--zone-width", "3"], "A,30.3,121.2\n", 1, "第 1 行第 3 列（L）：离中央子午线 7.333°"),
        (["gauss", "--inverse", "--central-meridian", "114"], "A,3380330.773,x\n", 1, "第 1 行第 3 列（Y）：“x”不是数"),
        (["gauss", "--inverse", "--central-meridian", "114"], "A,3380330.773,38820089.970\n", 1, "请给出带号（--zone-prefix 38）"),
        (["rezone", "--from-central-meridian", "114", "--to-central-meridian", "126"], "A,3380330.773,520089.970\n", 1, "在新的投影带中离中央子午线"),
        (["fit4"], "A,1,2,3,4\n", 1, "公共点只有 1 个"),
        (["fit4"], "A,1,2,3,4\nB,1,2,5,6\n", 1, "都在同一位置"),
        (["gauss", "--zone", "38"], "A,30.3,114.2\n", 2, "--zone 要与 --zone-width 3 或 6 同用"),
        (["gauss", "--zone", "38", "--zone-width", "3", "--central-meridian", "114"], "A,30.3,114.2\n", 2, "二者之一"),
        (["gauss", "--central-meridian", "114", "--ellipsoid", "bessel"], "A,30.3,114.2\n", 2, "未知的椭球"),
        (["gauss", "--central-meridian", "114", "--format", "xlsx"], "A,30.3,114.2\n", 2, "未知的格式"),
        (["gauss", "--zone", "61", "--zone-width", "6"], "A,30.3,114.2\n", 2, "1 到 60"),
        (["project"], "A,30.3,114.2\n", 2, "未知的任务"),
        (["fit4", "--dx", "1", "--dy", "2"], None, 2, "四个都有"),
        (["fit7"], "A,1,2,3,4,5,6\nB,7,8,9,10,11,12\n", 1, "公共点只有 2 个：求七参数至少要 3 个"),
        (["fit7"], "A,1,2,3,4,5\n", 1, "第 1 行：应有 7 列"),
    ]

    def test_refused_with_the_place_and_nothing_written(self):
        for args, text, status, why in self.CASES:
            with self.subTest(args=args, text=text):
                got, out, err = run(args, text)
                self.assertEqual(got, status, err)
                self.assertEqual(out, b"")
                self.assertIn(why, err)

    def test_no_output_file_left_when_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "out.csv")
            status, _, _ = run(["gauss", "--zone", "38", "--zone-width", "3", "-o", target], "A,95,114\n")
            self.assertEqual(status, 1)
            self.assertFalse(os.path.exists(target))
            status, _, err = run(["gauss", "--zone", "38", "--zone-width", "3", "-o", target], "A,30,114\n")
            self.assertEqual(status, 0, err)
            self.assertTrue(os.path.exists(target))

    def test_no_task_is_a_usage_error(self):
        done = subprocess.run([PROGRAM], capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 2)


if __name__ == "__main__":
    unittest.main()
