"""A job as one project hands it over: three figures with every detail
filled and Chinese names; the second shares the known points of the first,
the third starts from the first's new point 东岗 as the first computed it
and holds a slip of +60″ in one angle (四等: 超限 and a suspect angle).
The angles are made here from true points, as random_figure.h makes them."""
import math

HEADER = ("name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8,"
          "project,grid,instrument,observer,observed,computer,checker,reviewer,grade")
DETAILS = ["城东控制网", "CGCS2000 3° 带 中央子午线 117°", "TS30 No.366521", "李四", "2026-12-10",
           "张三", "王五", "赵六", "四等"]
# Points 0 A, 1 B, 2 P1, 3 P2; angle j turned clockwise at its vertex from
# the ray to `to` round to the ray to `from`.
ANGLES = [(0, 1, 2), (2, 0, 3), (2, 3, 1), (1, 2, 0), (1, 0, 3), (3, 1, 2), (3, 2, 0), (0, 3, 1)]
# Observation errors, seconds: small, so that every figure passes 四等.
NOISE = [1.2, -0.8, 0.5, -1.1, 0.9, -0.4, 0.7, -1.0]


def azimuth(p, q):
    a = math.degrees(math.atan2(q[1] - p[1], q[0] - p[0]))
    return a + 360 if a < 0 else a


def polar(p, az, distance):
    return (p[0] + distance * math.cos(math.radians(az)), p[1] + distance * math.sin(math.radians(az)))


def packed(degrees):
    h = round(degrees * 360000)
    return "%d.%02d%04d" % (h // 360000, h // 6000 % 60, h % 6000)


def figure(name, names, a, b, b1, b4, b5, b8, slip=None):
    """Cells of a figure: A and B as typed (X, Y to the millimetre), the
    names of P1, B, P2, A in the prompts' order, P1 at angles b1/b4 on the
    right of AB and P2 at b5/b8 on its left."""
    base, alpha = math.hypot(b[0] - a[0], b[1] - a[1]), azimuth(a, b)
    s = lambda d: math.sin(math.radians(d))
    p1 = polar(a, alpha - b1, base * s(b4) / s(b1 + b4))
    p2 = polar(a, alpha + b8, base * s(b5) / s(b5 + b8))
    points = [a, b, p1, p2]
    angles = []
    for j, (v, f, t) in enumerate(ANGLES):
        turned = (azimuth(points[v], points[f]) - azimuth(points[v], points[t])) % 360
        turned += (NOISE[j] + (slip[1] if slip and slip[0] == j + 1 else 0)) / 3600
        angles.append(packed(turned))
    return ([name, "%.3f" % a[0], "%.3f" % a[1], "%.3f" % b[0], "%.3f" % b[1]] + names + angles
            + DETAILS), {"A": a, "B": b, "P1": p1, "P2": p2}


A = (3512345.678, 39487654.321)
B = (3513537.903, 39488602.660)


def three_figures(dongang):
    """The three figures; `dongang` is 东岗 (X, Y) as the first figure's
    report gives it, to the millimetre, where the third starts."""
    first = figure("黄家岭东", ["东岗", "北山", "西岗", "黄家岭"], A, B, 52, 48, 50, 46)[0]
    second = figure("黄家岭西", ["南坡", "北山", "石门", "黄家岭"], A, B, 35, 40, 38, 33)[0]
    c = polar(dongang, 70, 900)
    c = (round(c[0], 3), round(c[1], 3))
    third = figure("东岗", ["上湾", "青石", "下湾", "东岗"], dongang, c, 45, 50, 47, 44, slip=(3, 60))[0]
    return [first, second, third]


def job_text(rows):
    quote = lambda c: '"' + c.replace('"', '""') + '"' if any(ch in c for ch in ',"') else c
    return "\ufeff" + HEADER + "\r\n" + "".join(",".join(map(quote, r)) + "\r\n" for r in rows)
