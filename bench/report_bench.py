#!/usr/bin/env python3
"""kestavo-report on a job of 10,000 figures: the time and the peak memory
of each format, against the budgets (CSV under 1 s, HTML under 3 s, each
under 100 MB); then the same job with a field book for every figure (two
rounds at each station, 280,000 readings), the most a report is asked.

    python3 bench/report_bench.py build-bench/kestavo-report
"""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
import field_book_maker  # noqa: E402

FIGURES = 10000
BUDGETS = {"csv": 1.0, "html": 3.0, "text": 3.0}
MEMORY_BUDGET_MB = 100
HEADER = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8"
ROW = ("{n},3512345.678,39487654.321,3513537.903,39488602.660,P1,B,P2,A,"
       "52.00021,36.54357,25.05259,65.59592,48.00017,40.54345,56.05238,35.00022")


def run(report, args, label):
    failed = False
    for fmt, budget in BUDGETS.items():
        start = time.perf_counter()
        with open(os.devnull, "wb") as sink:
            child = subprocess.Popen([report, "--format", fmt, "--grade", "四等"] + args, stdout=sink)
            _, status, usage = os.wait4(child.pid, 0)
        seconds = time.perf_counter() - start
        megabytes = usage.ru_maxrss / 1024
        ok = status == 0 and seconds < budget and megabytes < MEMORY_BUDGET_MB
        failed = failed or not ok
        print("kestavo-report --format %-4s %d figures%s: %6.3f s (budget %.0f s), peak %5.1f MB (budget %d MB)%s"
              % (fmt, FIGURES, label, seconds, budget, megabytes, MEMORY_BUDGET_MB, "" if ok else "  OVER"))
    return failed


def main():
    report = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        job = os.path.join(folder, "job.csv")
        with open(job, "w", encoding="utf-8", newline="") as f:
            f.write("\ufeff" + HEADER + "\r\n")
            for n in range(1, FIGURES + 1):
                f.write(ROW.format(n="图形%d" % n) + "\r\n")
        angles = ROW.split(",")[9:17]
        book = os.path.join(folder, "book.csv")
        # Written figure by figure: this process stays small, as a child
        # started from it reports the parent's peak memory as its own.
        with open(book, "w", encoding="utf-8", newline="") as f:
            f.write(field_book_maker.book_file([]))
            for n in range(1, FIGURES + 1):
                f.write("".join(",".join(r) + "\r\n" for r in field_book_maker.rows(angles, rounds=2, figure=n)))
        failed = run(report, [job], "")
        # Shown against the same budgets; only the plain job decides the
        # exit status, so that the start-up measurements after it still run.
        run(report, ["--fieldbook", book, job], " with field books")
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
