#!/usr/bin/env python3
"""Independent expectations for the real-figure tests.

A plain transcription of the braced-quadrilateral computation, written from
the formulas alone and sharing no code with the C++ core, run over a few
realistic, asymmetric figures. It prints tests/real_figures.h:

    python3 tests/reference/quadrilateral_reference.py > tests/real_figures.h
    python3 tests/reference/quadrilateral_reference.py --report > tests/real_figure_reports.h

Python floats are IEEE doubles and every operation below is rounded on its
own, in the order written, so on glibc the values are the very doubles the
core should give.

The figures are built from true coordinates of A, B, P1 and P2, whose eight
angles are then disturbed by a few seconds, as observations are.
"""
import math

PI = 3.1415926535
RAD = PI / 180
KLOGSIN = 2.1055
LN10 = 2.302585093


# ---- the figures: true geometry, then observation errors ------------------

def azimuth(p, q):
    """Azimuth p -> q in degrees, clockwise from north (X north, Y east)."""
    a = math.degrees(math.atan2(q[1] - p[1], q[0] - p[0]))
    return a % 360.0


def turn(a_from, a_to):
    """Clockwise angle from direction a_to round to a_from, in (0, 360)."""
    return (a_from - a_to) % 360.0


def true_angles(A, B, P1, P2):
    az = azimuth
    return [
        turn(az(A, B), az(A, P1)),     # b(1) at A, P1 to B
        turn(az(P1, A), az(P1, P2)),   # b(2) at P1, P2 to A
        turn(az(P1, P2), az(P1, B)),   # b(3) at P1, B to P2
        turn(az(B, P1), az(B, A)),     # b(4) at B, A to P1
        turn(az(B, A), az(B, P2)),     # b(5) at B, P2 to A
        turn(az(P2, B), az(P2, P1)),   # b(6) at P2, P1 to B
        turn(az(P2, P1), az(P2, A)),   # b(7) at P2, A to P1
        turn(az(A, P2), az(A, B)),     # b(8) at A, B to P2
    ]


def figure(name, A, alpha_ab, base, b1, b4, b5, b8, errors, names=("P1", "B", "P2", "A")):
    """A at A, B at alpha_ab/base from it; P1 left of AB with angles b1 at A and
    b4 at B, P2 right of it with b5 at B and b8 at A."""
    B = (A[0] + base * math.cos(math.radians(alpha_ab)), A[1] + base * math.sin(math.radians(alpha_ab)))
    B = (round(B[0], 3), round(B[1], 3))
    base = math.hypot(B[0] - A[0], B[1] - A[1])
    alpha_ab = azimuth(A, B)
    s_ap1 = base * math.sin(math.radians(b4)) / math.sin(math.radians(b1 + b4))
    s_ap2 = base * math.sin(math.radians(b5)) / math.sin(math.radians(b5 + b8))
    P1 = (A[0] + s_ap1 * math.cos(math.radians(alpha_ab - b1)), A[1] + s_ap1 * math.sin(math.radians(alpha_ab - b1)))
    P2 = (A[0] + s_ap2 * math.cos(math.radians(alpha_ab + b8)), A[1] + s_ap2 * math.sin(math.radians(alpha_ab + b8)))
    angles = true_angles(A, B, P1, P2)
    assert all(19 < a < 111 for a in angles), (name, angles)
    packed = [pack(a + e / 3600.0) for a, e in zip(angles, errors)]
    coords = ["%.3f" % A[0], "%.3f" % A[1], "%.3f" % B[0], "%.3f" % B[1]]
    return dict(name=name, coords=coords, names=list(names), angles=packed)


def pack(degrees):
    """DDD.MMSSs, seconds to a tenth."""
    tenths = round(degrees * 36000)
    d, rest = divmod(tenths, 36000)
    m, s = divmod(rest, 600)
    return "%d.%02d%03d" % (d, m, s)


FIGURES = [
    # Base towards the north-east; AP1 and AP2 are the longer sides.
    figure("NorthEastBase", (3512345.678, 39487654.321), 38.5, 1523.4,
           52, 66, 48, 35, [2.1, -1.4, 3.0, -0.8, 1.7, -2.6, 0.9, 2.2]),
    # Base towards the south-east (X falls, Y grows); BP1 and BP2 longer.
    figure("SouthEastBase", (2000.0, 500.0), 127.3, 864.25,
           68, 41, 37, 58, [-3.2, 1.1, 0.4, -2.5, 2.8, 0.3, -1.9, -0.7],
           names=("N7", "K2", "N8", "K1")),
    # Base towards the south-west; AP1 and BP2 longer.
    figure("SouthWestBase", (52418.25, 81377.5), 211.8, 2310.6,
           33, 47, 42, 66, [1.5, 2.4, -0.6, 1.3, -2.2, -1.0, 3.1, 0.8]),
    # Base towards the north-west; BP1 and AP2 longer, steep angles at B.
    figure("NorthWestBase", (-1250.5, 3300.75), 303.6, 1187.9,
           57, 29, 64, 31, [-0.9, -2.7, 1.8, 2.6, 0.5, 1.4, -3.3, -1.2]),
    # A long base almost due north with obtuse angles at the new points.
    figure("WideFigure", (4100000.0, 500000.0), 2.25, 4820.0,
           24, 38, 27, 33, [0.6, -1.7, 2.9, -0.4, -1.1, 2.0, 0.7, -2.3]),
]


# ---- the computation, transcribed from its formulas ------------------------

def packed_to_degrees(b):
    d = float(math.trunc(b))
    h = b * 100
    t = b * 10000
    f = float(math.trunc(h))
    m = f - d * 100
    s = t - f * 100
    return (d + m / 60) + s / 3600


def number_text(x, n):
    scale = 10.0 ** n
    r = round(x * scale) / scale
    if r == 0:
        return "0"
    assert abs(r) < 1e15
    return "%.15g" % r


def compute(fig):
    Xa, Ya, Xb, Yb = (float(c) for c in fig["coords"])
    B = [0.0] + [packed_to_degrees(float(a)) for a in fig["angles"]]
    O = list(B)  # the observed angles, kept
    out = {}

    # triangle closures and equal shares
    w11 = (((B[1] + B[2]) + B[3]) + B[4] - 180) * 3600
    w12 = (((B[5] + B[6]) + B[7]) + B[8] - 180) * 3600
    dOdd = [0.0] * 5
    dEven = [0.0] * 5
    vv1 = 0.0
    shares = [0.0] + [w11 / 4] * 4 + [w12 / 4] * 4
    for share, pairs in ((w11 / 4, (1, 2)), (w12 / 4, (3, 4))):
        for i in pairs:
            B[2 * i - 1] = B[2 * i - 1] - share / 3600
            dOdd[i] = KLOGSIN / math.tan(B[2 * i - 1] * RAD)
            B[2 * i] = B[2 * i] - share / 3600
            dEven[i] = (-KLOGSIN) / math.tan(B[2 * i] * RAD)
            vv1 = vv1 + share ** 2 * 2

    # pole and opposite-angle closures, reduced rows
    pole = 0.0
    for i in range(1, 5):
        pole = (pole + math.log(math.sin(B[2 * i - 1] * RAD)) / LN10) - math.log(math.sin(B[2 * i] * RAD)) / LN10
    w22 = pole * 1000000
    w21 = (((B[1] + B[2]) - B[5]) - B[6]) * 3600
    cf = [[0.0] * 9 for _ in range(8)]
    cf[1] = [0.0, 0.5, 0.5, -0.5, -0.5, -0.5, -0.5, 0.5, 0.5]
    mean = (((dOdd[1] + dOdd[2]) + dEven[1]) + dEven[2]) / 4
    cf[2][1:5] = [dOdd[1] - mean, dEven[1] - mean, dOdd[2] - mean, dEven[2] - mean]
    mean = (((dOdd[3] + dOdd[4]) + dEven[3]) + dEven[4]) / 4
    cf[2][5:9] = [dOdd[3] - mean, dEven[3] - mean, dOdd[4] - mean, dEven[4] - mean]

    # base line
    dx = Xb - Xa
    dy = Yb - Ya
    S0 = math.sqrt(dx ** 2 + dy ** 2)
    if dx == 0:
        alphaAB = 90.0 if dy > 0 else 270.0
    elif dy == 0:
        alphaAB = 180.0 if dx < 0 else 0.0
    else:
        s = dy / S0
        t = math.atan(s / math.sqrt(1 - s ** 2)) / RAD
        if dx < 0:
            t = 180 - t
        if dx > 0 and dy < 0:
            t = t + 360
        alphaAB = t

    def sides():
        return ((S0 * math.sin(B[4] * RAD)) / math.sin((B[2] + B[3]) * RAD),
                (S0 * math.sin(B[1] * RAD)) / math.sin((B[2] + B[3]) * RAD),
                (S0 * math.sin(B[8] * RAD)) / math.sin((B[6] + B[7]) * RAD),
                (S0 * math.sin(B[5] * RAD)) / math.sin((B[6] + B[7]) * RAD))

    sAP1, sBP1, sBP2, sAP2 = sides()

    # weight functions (a tie takes the first side)
    cP1 = (-KLOGSIN) / math.tan((B[2] + B[3]) * RAD)
    cP2 = (-KLOGSIN) / math.tan((B[6] + B[7]) * RAD)
    cA = KLOGSIN / math.tan((B[1] + B[8]) * RAD)
    if sAP1 >= sBP1:
        sSel1 = sAP1
        cf[3][1:5] = [-0.75, 0.25, 0.25, 0.25]
        mu = (-dEven[2] + cP1 * 2) / 4
        cf[4][1:5] = [-mu, cP1 - mu, cP1 - mu, -dEven[2] - mu]
    else:
        sSel1 = sBP1
        cf[3][1:5] = [-0.25, -0.25, -0.25, 0.75]
        mu = (dOdd[1] + cP1 * 2) / 4
        cf[4][1:5] = [dOdd[1] - mu, cP1 - mu, cP1 - mu, -mu]
    if sBP2 >= sAP2:
        sSel2 = sBP2
        cf[5][5:9] = [-0.75, 0.25, 0.25, 0.25]
        mu = (-dEven[4] + cP2 * 2) / 4
        cf[6][5:9] = [-mu, cP2 - mu, cP2 - mu, -dEven[4] - mu]
    else:
        sSel2 = sAP2
        cf[5][5:9] = [-0.25, -0.25, -0.25, 0.75]
        mu = (dOdd[3] + cP2 * 2) / 4
        cf[6][5:9] = [dOdd[3] - mu, cP2 - mu, cP2 - mu, -mu]
    mu1 = ((-dEven[2] + cA) + cP1 * 2) / 4
    cf[7][1:5] = [cA - mu1, cP1 - mu1, cP1 - mu1, -dEven[2] - mu1]
    mu2 = (cA - dOdd[4]) / 4
    cf[7][5:9] = [-mu2, -mu2, -dOdd[4] - mu2, cA - mu2]

    # normal equations
    nrm = [[0.0] * 8 for _ in range(8)]
    for r in range(1, 8):
        for s_ in range(r, 8):
            acc = 0.0
            for j in range(1, 9):
                acc = acc + cf[r][j] * cf[s_][j]
            nrm[r][s_] = acc
    det = nrm[1][1] * nrm[2][2] - nrm[1][2] ** 2
    q = {}
    for t in range(3, 8):
        g1 = (nrm[1][2] * nrm[2][t] - nrm[2][2] * nrm[1][t]) / det
        g2 = (nrm[1][2] * nrm[1][t] - nrm[1][1] * nrm[2][t]) / det
        q[t] = (nrm[t][t] + g1 * nrm[1][t]) + g2 * nrm[2][t]
    k1 = (nrm[1][2] * w22 - nrm[2][2] * w21) / det
    k2 = (nrm[1][2] * w21 - nrm[1][1] * w22) / det
    vv2 = 0.0
    total = [0.0] * 9  # first- and second-group corrections together
    for j in range(1, 9):
        v = k1 * cf[1][j] + k2 * cf[2][j]
        B[j] = B[j] + v / 3600
        vv2 = vv2 + v ** 2
        total[j] = v - shares[j]
    mb = math.sqrt((vv1 + vv2) / 6)

    # precision
    md1 = ((sSel1 * mb) * math.sqrt(5.3 * q[4] + 23.5 * q[3])) / 1000
    md2 = ((sSel2 * mb) * math.sqrt(5.3 * q[6] + 23.5 * q[5])) / 1000
    mlog = math.sqrt(q[7]) * mb
    m = float(math.trunc(434290 / mlog))

    # traverse
    sAP1, sBP1, sBP2, sAP2 = sides()

    def wrap(a):
        if a < 0:
            a = a + 360
        if a >= 360:
            a = a - 360
        return a

    aAP1 = alphaAB - B[1]
    if aAP1 < 0:
        aAP1 = aAP1 + 360
    aP1B = wrap(((aAP1 - B[2]) - B[3]) + 180)
    aBP2 = wrap(((aP1B - B[4]) - B[5]) + 180)
    aP2A = wrap(((aBP2 - B[6]) - B[7]) + 180)
    Xp1 = Xa + sAP1 * math.cos(aAP1 * RAD)
    Yp1 = Ya + sAP1 * math.sin(aAP1 * RAD)
    XBc = Xp1 + sBP1 * math.cos(aP1B * RAD)
    YBc = Yp1 + sBP1 * math.sin(aP1B * RAD)
    Xp2 = XBc + sBP2 * math.cos(aBP2 * RAD)
    Yp2 = YBc + sBP2 * math.sin(aBP2 * RAD)
    XAc = Xp2 + sAP2 * math.cos(aP2A * RAD)
    YAc = Yp2 + sAP2 * math.sin(aP2A * RAD)

    names = fig["names"]
    texts = [("Text%d" % (i + 1), " " + c) for i, c in enumerate(fig["coords"])]
    texts += [("Text5(%d)" % i, " " + a) for i, a in enumerate(fig["angles"])]
    texts += [
        ("Text6", " " + number_text(w11, 2) + "秒"),
        ("Text7", " " + number_text(w12, 2) + "秒"),
        ("Text9", number_text(w22, 2) + "单位"),
        ("Text8", " " + number_text(w21, 2) + "秒"),
        ("Text10", number_text(mb, 2) + "秒"),
        ("Text25", " " + number_text(mlog, 2) + "单位"),
        ("Text26", "1/" + number_text(m, 0)),
        ("Text11", number_text(md1, 2) + "毫米"),
        ("Text12", number_text(md2, 2) + "毫米"),
    ]
    for name, x, y, (nx, ny) in ((names[0], Xp1, Yp1, (14, 15)), (names[1], XBc, YBc, (17, 18)),
                                 (names[2], Xp2, Yp2, (20, 21)), (names[3], XAc, YAc, (23, 24))):
        texts += [("Text%d" % (nx - 1), " " + name), ("Text%d" % nx, " " + number_text(x, 3)),
                  ("Text%d" % ny, " " + number_text(y, 3))]
    values = dict(w11=w11, w12=w12, w22=w22, w21=w21, q3=q[3], q4=q[4], q5=q[5], q6=q[6], q7=q[7],
                  mb=mb, md1=md1, md2=md2, mlog=mlog, m=m, sSel1=sSel1, sSel2=sSel2,
                  Xp1=Xp1, Yp1=Yp1, XBc=XBc, YBc=YBc, Xp2=Xp2, Yp2=Yp2, XAc=XAc, YAc=YAc,
                  S0=S0, sAP1=sAP1, sBP1=sBP1, sBP2=sBP2, sAP2=sAP2, alphaAB=alphaAB,
                  alphaAP1=aAP1, alphaP1B=aP1B, alphaBP2=aBP2, alphaP2A=aP2A)
    for j in range(1, 9):
        values["v%d" % j] = total[j]
        values["adj%d" % j] = B[j]
    # The checker's statistics: sigma0 with redundancy 4, the closures of the
    # triangles A-P1-P2 and B-P1-P2, and Ferrero's formula over all four.
    values["s0"] = math.sqrt(sum(total[j] ** 2 for j in range(1, 9)) / 4)
    values["T3"] = ((((O[1] + O[8]) + O[2]) + O[7]) - 180) * 3600
    values["T4"] = ((((O[4] + O[5]) + O[3]) + O[6]) - 180) * 3600
    values["mbeta"] = math.sqrt((w11 ** 2 + w12 ** 2 + values["T3"] ** 2 + values["T4"] ** 2) / 12)
    longer = ("AP1" if cf[3][1] == -0.75 else "BP1", "BP2" if cf[5][5] == -0.75 else "AP2")
    return texts, values, B, longer


def cpp_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    print("// Generated by tests/reference/quadrilateral_reference.py, a separate plain")
    print("// transcription of the formulas that shares no code with the core; do not edit.")
    print("#pragma once")
    print("#include <array>")
    print("#include <utility>")
    print()
    print("namespace kestavo::testing {")
    print()
    print("struct RealFigure {")
    print("  const char* name;")
    print("  std::array<const char*, 4> coordinates;  // Xa, Ya, Xb, Yb as typed")
    print("  std::array<const char*, 4> names;        // P1, B, P2, A")
    print("  std::array<const char*, 8> angles;       // packed DDD.MMSSs as typed")
    print("  std::array<std::pair<const char*, const char*>, 33> texts;  // every field")
    print("  double w11, w12, w22, w21, q3, q4, q5, q6, q7, mb, md1, md2, mlog, m, sSel1, sSel2;")
    print("  double Xp1, Yp1, XBc, YBc, Xp2, Yp2, XAc, YAc;")
    print("  std::array<double, 9> adjusted;  // B(1..8), degrees")
    print("};")
    print()
    print("inline const RealFigure kRealFigures[] = {")
    keys = ["w11", "w12", "w22", "w21", "q3", "q4", "q5", "q6", "q7", "mb", "md1", "md2", "mlog", "m",
            "sSel1", "sSel2", "Xp1", "Yp1", "XBc", "YBc", "Xp2", "Yp2", "XAc", "YAc"]
    for fig in FIGURES:
        texts, values, B, longer = compute(fig)
        print("    // closures %s, %s; the longer sides %s and %s" % (texts[12][1], texts[13][1], *longer))
        print("    {%s," % cpp_string(fig["name"]))
        print("     {%s}," % ", ".join(cpp_string(c) for c in fig["coords"]))
        print("     {%s}," % ", ".join(cpp_string(c) for c in fig["names"]))
        print("     {%s}," % ", ".join(cpp_string(c) for c in fig["angles"]))
        print("     {{%s}}," % ",\n      ".join("{%s, %s}" % (cpp_string(f), cpp_string(t)) for f, t in texts))
        print("     %s," % ", ".join(repr(values[k]) for k in keys))
        print("     {%s}}," % ", ".join(repr(b) for b in B))
    print("};")
    print()
    print("}  // namespace kestavo::testing")


# ---- the report's numbers and verdicts --------------------------------------

# Triangle networks, GB 50026-2020 table 3.4.1: angle mean square error (s),
# largest triangle closure (s), weakest side 1/N.
GRADES = [("二等", 1.0, 3.5, 120000), ("三等", 1.8, 7.0, 70000), ("四等", 2.5, 9.0, 40000),
          ("一级", 5.0, 15.0, 20000), ("二级", 10.0, 30.0, 10000)]

REPORT_KEYS = ["w11", "w12", "w21", "w22"] + ["v%d" % j for j in range(1, 9)] + \
    ["adj%d" % j for j in range(1, 9)] + \
    ["S0", "sAP1", "sBP1", "sBP2", "sAP2", "alphaAB", "alphaAP1", "alphaP1B", "alphaBP2", "alphaP2A",
     "Xp1", "Yp1", "XBc", "YBc", "Xp2", "Yp2", "XAc", "YAc", "mb", "md1", "md2", "mlog", "m",
     "s0", "T3", "T4", "mbeta"]


def verdicts(values):
    """The verdicts, judged on the values as the window shows them."""
    out = []
    shown = lambda x: float(number_text(x, 2))
    for name, angle, closure, weakest in GRADES:
        out.append((name, [abs(shown(values[t])) <= closure for t in ("w11", "w12", "T3", "T4")] +
                   [shown(values["mbeta"]) <= angle, values["m"] >= weakest]))
    return out


def report_main():
    print("// Generated by tests/reference/quadrilateral_reference.py --report; do not edit.")
    print("// Every number of the CSV report of the real figures, and each grade's verdicts.")
    print("#pragma once")
    print("#include <array>")
    print("#include <utility>")
    print()
    print("namespace kestavo::testing {")
    print()
    print("struct RealFigureReport {")
    print("  std::array<std::pair<const char*, double>, %d> numbers;" % len(REPORT_KEYS))
    print("  // T1 = w11, T2 = w12, T3, T4, m_beta and the window's 1/m within the limit,")
    print("  // for 二等, 三等, 四等, 一级, 二级")
    print("  std::array<std::pair<const char*, std::array<bool, 6>>, %d> verdicts;" % len(GRADES))
    print("};")
    print()
    print("inline const RealFigureReport kRealFigureReports[] = {")
    for fig in FIGURES:
        texts, values, B, longer = compute(fig)
        print("    // %s" % fig["name"])
        print("    {{{%s}}," % ",\n      ".join("{%s, %r}" % (cpp_string(k), values[k]) for k in REPORT_KEYS))
        print("     {{%s}}}," % ", ".join("{%s, {%s}}" % (cpp_string(n), ", ".join("true" if b else "false" for b in v))
                                           for n, v in verdicts(values)))
    print("};")
    print()
    print("}  // namespace kestavo::testing")


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["--report"]:
        report_main()
    else:
        main()
