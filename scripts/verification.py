#!/usr/bin/env python3
"""Writes the verification record: the checks that hold Kestavo's figures to
independent ones, each with what it measured in this run.

    verification.py OUT.html REPORT_PROGRAM UNIT_TESTS COMPARE_LINE

REPORT_PROGRAM is kestavo-report, UNIT_TESTS the native unit test program,
COMPARE_LINE what scripts/compare-web printed. Exits 1 when a check fails.
"""
import csv
import datetime
import html
import io
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
HEADER = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8"


def source(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def report_rows(program, figures):
    """kestavo-report's CSV of a job of these figures: {figure: {key: value}}."""
    with tempfile.NamedTemporaryFile("w", suffix=".csv", encoding="utf-8", delete=False) as job:
        job.write(HEADER + "\r\n" + "".join(",".join(f) + "\r\n" for f in figures))
    try:
        run = subprocess.run([program, "--format", "csv", job.name], capture_output=True)
        # 0: every figure calculated; 3: calculated, with a verdict over its
        # limit or a suspected blunder. Anything else is no report to check.
        if run.returncode not in (0, 3):
            raise subprocess.CalledProcessError(run.returncode, run.args, run.stdout, run.stderr)
        out = run.stdout
    finally:
        os.unlink(job.name)
    rows = {}
    for figure, key, value, _ in list(csv.reader(io.StringIO(out.decode("utf-8-sig"), newline="")))[1:]:
        # A text a spreadsheet would run as a formula carries an apostrophe.
        rows.setdefault(int(figure), {})[key] = value[1:] if value.startswith("'") else value
    return rows


def worked_example(program):
    """The worked example: every result text of the window."""
    text = source("tests/calculation_test.cpp")
    block = text[text.index("kWorkedRunResults"):]
    expected = dict(re.findall(r'"(Text\d+(?:\(\d\))?)=([^"]*)"', block[:block.index("};")]))
    figure = ["worked", "1000", "1000", "1000", "2000", "P1", "B", "P2", "A",
              "45.0004", "45.0000", "45.0000", "45.0000", "45.0000", "45.0000", "45.0000", "45.0002"]
    got = report_rows(program, [figure])[1]
    differing = [k for k, v in expected.items() if got.get(k) != v]
    return (not differing and len(expected) == 21,
            "%d result texts compared, %d differ%s" % (len(expected), len(differing),
                                                       (": " + ", ".join(differing)) if differing else ""))


def real_figures(program):
    """The five asymmetric figures against the independent transcription:
    every text and every number of the report."""
    figures_text = source("tests/real_figures.h")
    reports_text = source("tests/real_figure_reports.h")
    figures, texts = [], []
    for block in figures_text.split("\n    {\"")[1:]:
        name = block[:block.index('"')]
        arrays = re.findall(r"\{((?:\"[^\"]*\",?\s*)+)\}", block)
        values = [re.findall(r'"([^"]*)"', a) for a in arrays[:3]]
        figures.append([name] + values[0] + values[1] + values[2])
        texts.append(dict(re.findall(r'\{"(Text[0-9()]+)", "([^"]*)"\}', block)))
    numbers = [dict((k, float(v)) for k, v in re.findall(r'\{"(\w+)", (-?[0-9.e+-]+)\}', b))
               for b in reports_text.split("    // ")[1:]]
    got = report_rows(program, figures)
    text_differences = sum(1 for i, t in enumerate(texts, 1) for k, v in t.items() if got[i].get(k) != v)
    worst, compared = 0.0, 0
    for i, expected in enumerate(numbers, 1):
        for key, value in expected.items():
            compared += 1
            worst = max(worst, abs(float(got[i][key]) - value) / max(1.0, abs(value)))
    # Every number the transcription holds for each figure, as many as its
    # header declares.
    per_figure = int(re.search(r"std::array<std::pair<const char\*, double>, (\d+)> numbers", reports_text).group(1))
    ok = text_differences == 0 and worst <= 1e-9 and compared == per_figure * len(figures)
    return ok, ("%d figures: %d window texts, %d differ; %d report numbers, largest relative difference %.1e"
                % (len(figures), sum(len(t) for t in texts), text_differences, compared, worst))


def rigorous(unit_tests):
    """A thousand random figures against an independent rigorous least-squares adjustment."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "rigorous.json")
        run = subprocess.run([unit_tests, "--gtest_filter=RigorousAdjustmentTest.*", "--gtest_output=json:" + out],
                             capture_output=True)
        with open(out) as f:
            result = json.load(f)["testsuites"][0]["testsuite"][0]
    ok = run.returncode == 0 and not result.get("failures")
    return ok, ("1000 random realistic figures: largest difference of P1 and P2 %s mm, largest relative "
                "difference of the unit-weight error %s" % (result.get("worst_point_mm", "?"),
                                                            result.get("worst_m0_ratio", "?")))


def main():
    out, program, unit_tests, compare_line = sys.argv[1:5]
    checks = [
        ("The worked example", "its texts as written out by hand in tests/calculation_test.cpp",
         *worked_example(program)),
        ("Five asymmetric figures", "tests/reference/quadrilateral_reference.py, a separate transcription",
         *real_figures(program)),
        ("Rigorous least squares", "a parametric least-squares adjustment (Eigen), tests/rigorous_adjustment_test.cpp",
         *rigorous(unit_tests)),
        ("Native and WebAssembly", "the same figures through the browser edition's core under Node",
         compare_line.startswith("compare-web:") and "differ" not in compare_line, compare_line),
    ]
    version = re.search(r"project\(kestavo VERSION ([0-9.]+)", source("CMakeLists.txt")).group(1)
    when = datetime.datetime.now().strftime("%Y-%m-%d %H:%M")
    rows = "".join("<tr><td>%s</td><td>%s</td><td>%s</td><td class=\"%s\">%s</td></tr>\n"
                   % (html.escape(name), html.escape(against), html.escape(measured),
                      "ok" if ok else "failed", "通过" if ok else "未通过")
                   for name, against, ok, measured in checks)
    page = f"""<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>Kestavo {version} 验证记录</title>
<style>body{{font-family:sans-serif;margin:2em;max-width:60em}}table{{border-collapse:collapse}}
th,td{{border:1px solid #999;padding:.3em .6em;text-align:left;vertical-align:top}}
.ok{{color:#006000}}.failed{{color:#b00000;font-weight:bold}}</style></head>
<body><h1>Kestavo {version} 验证记录</h1>
<p>测量时间：{when}。下表各项在本次运行中实测，依据工程测量标准（GB 50026-2020）总则对所用软件检验的要求，
记录 Kestavo 的计算与独立来源的一致程度。</p>
<table><tr><th>检验</th><th>独立来源</th><th>本次实测</th><th>结果</th></tr>
{rows}</table></body></html>
"""
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(page)
    for name, _, ok, measured in checks:
        print("%-26s %s  %s" % (name, "ok    " if ok else "FAILED", measured))
    return 0 if all(c[2] for c in checks) else 1


if __name__ == "__main__":
    sys.exit(main())
