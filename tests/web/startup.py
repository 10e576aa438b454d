#!/usr/bin/python3
"""Time from navigation to a usable window, in headless Chromium: the page
against an empty page, loaded alternately in the same run; prints medians.

    /usr/bin/python3 tests/web/startup.py build-web/kestavo.html [runs]
"""
import os
import statistics
import sys

from browser_test import SCRATCH, chromium

page = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
empty = os.path.join(SCRATCH, "empty.html")
with open(empty, "w") as f:
    f.write("<!doctype html><meta charset='utf-8'><title>empty</title><body></body>")

driver = chromium()
times = {"kestavo.html": [], "empty page": []}
try:
    for _ in range(runs):
        # The window is usable when its controls stand and Text1 has the focus.
        driver.get("file://" + page)
        driver.execute_async_script("""const done = arguments[0];
            (function wait() { if (performance.getEntriesByName('kestavo-ready').length) done();
                               else setTimeout(wait, 1); })();""")
        times["kestavo.html"].append(driver.execute_script(
            "return performance.getEntriesByName('kestavo-ready')[0].startTime"))
        driver.get("file://" + empty)
        times["empty page"].append(driver.execute_script(
            "const n = performance.getEntriesByType('navigation')[0]; return n.loadEventEnd"))
finally:
    driver.quit()
size = os.path.getsize(page)
print(f"kestavo.html: {size} bytes ({size / 1024:.0f} KiB)")
for name, values in times.items():
    print(f"{name}: median {statistics.median(values):.0f} ms from navigation to usable "
          f"({runs} loads, {min(values):.0f} to {max(values):.0f} ms)")
