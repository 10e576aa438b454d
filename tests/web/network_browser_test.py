#!/usr/bin/python3
"""The page's network views (控制网…, 水准网…) as an engineer uses them, in
Chromium, WebKit and Firefox: the networks made by the commands' own tests
opened through the views' file inputs and calculated, the page's CSV held
byte for byte to what kestavo-net and kestavo-level write for the same
file; a traverse typed key by key into the tables; the network kept across
a reload; the refusals with their line; the question before a file replaces
the tables; the results marked once the tables change; the phone.

    /usr/bin/python3 tests/web/network_browser_test.py build-web/kestavo.html [phone.png]

With a second argument, the phone's view of the example traverse after 计算
is written there.
"""
import base64
import csv
import io
import math
import os
import random
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join(HERE, "..", "..", "build")
NET = os.environ.get("KESTAVO_NET", os.path.join(BUILD, "kestavo-net"))
LEVEL = os.environ.get("KESTAVO_LEVEL", os.path.join(BUILD, "kestavo-level"))

# The commands' tests make their networks from true coordinates; they read
# their program from the command line when imported, which is not theirs here.
_argv, sys.argv = sys.argv, sys.argv[:1]
for folder in ("network", "traverse", "levelling"):
    sys.path.insert(0, os.path.join(HERE, "..", folder))
import level_cli_test  # noqa: E402
import net_cli_test  # noqa: E402
import traverse_cli_test  # noqa: E402
sys.argv = _argv
import browser_test as bt  # noqa: E402  (reads the page, a screenshot's name and the classes from sys.argv)

SCREENSHOT = bt.SCREENSHOT
with open(os.path.join(HERE, "..", "..", "docs", "examples", "traverse.txt"), "rb") as f:
    EXAMPLE = ("Network", "traverse.txt", f.read(), [NET])

# The files: (view, file name, bytes, the command and its options).
FILES = [
    ("Network", "边角网.txt", net_cli_test.network_text(details=("#project=城东边角网",)).encode("utf-8"), [NET]),
    ("Network", "附合导线.txt", traverse_cli_test.network()[0].encode("gb18030"), [NET]),
    ("Network", "粗差.txt", net_cli_test.network_text(blunder=("K2", "P3", "L", 12.0)).encode("utf-8"), [NET]),
    ("Level", "结点网.txt", level_cli_test.JUNCTIONS.encode("utf-8"), [LEVEL]),
    ("Level", "附合路线.txt", ("\ufeff" + level_cli_test.ROUTE.replace("\n", "\r\n")).encode("utf-8"), [LEVEL]),
]

CHOOSE_FILE = """
const [id, name, base64] = arguments;
const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
const chosen = new DataTransfer();
chosen.items.add(new File([bytes], name));
const input = document.getElementById(id);
input.files = chosen.files;
input.dispatchEvent(new Event("change"));
"""
# What the page hands the browser to download, kept as base64.
CAPTURE_DOWNLOADS = """
window.captured = null;
Kestavo.download = (name, bytes) => {
  let text = "";
  for (let i = 0; i < bytes.length; i += 4096) text += String.fromCharCode(...bytes.subarray(i, i + 4096));
  window.captured = { name, base64: btoa(text) };
};
"""


def command_csv(command, name, data):
    folder = tempfile.mkdtemp(prefix="command-", dir=bt.SCRATCH)
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(data)
    done = subprocess.run(command + ["--format", "csv", path], capture_output=True)
    assert done.returncode in (0, 3), done.stderr.decode("utf-8", "replace")
    return done.stdout


def csv_values(data):
    """The report's CSV as {key: value} (key, value are its first two fields)."""
    rows = csv.reader(io.StringIO(data.decode("utf-8-sig")))
    return {row[0]: row[1] for row in rows if len(row) > 1}


class Views:
    """The steps of a user in a view, for a page driven by Selenium."""

    def text(self, element_id):
        return self.page.js("return document.getElementById(arguments[0]).textContent", element_id)

    def open_view(self, view):
        self.driver.find_element(By.ID, view).click()
        self.page.wait(lambda: self.page.js("return !document.getElementById(arguments[0]).hidden",
                                            view.lower() + "View"), "the view " + view)

    def choose(self, view, name, data, answer=None):
        """Chooses a file through the view's input; `answer` ("accept",
        "dismiss") the question asked before the tables are replaced."""
        before = self.text(view + "Status")
        self.page.js(CHOOSE_FILE, view + "File", name, base64.b64encode(data).decode())
        if answer:
            self.page.wait(lambda: self.page.alert() is not None, "the question before replacing")
            getattr(self.page.alert(), answer)()
        self.page.wait(lambda: self.text(view + "Status") != before, "the file to be read")
        return self.text(view + "Status")

    def calculate(self, view):
        before = self.text(view + "Status")
        self.driver.find_element(By.ID, view + "Calculate").click()
        self.page.wait(lambda: self.text(view + "Status") != before, "the calculation")

    def downloaded_csv(self, view):
        self.page.js(CAPTURE_DOWNLOADS)
        self.driver.find_element(By.ID, view + "DownloadCsv").click()
        self.page.wait(lambda: self.page.js("return window.captured !== null"), "the CSV")
        return base64.b64decode(self.page.js("return window.captured.base64"))

    def result_rows(self, table_id):
        return self.page.js("return [...document.querySelectorAll(`#${arguments[0]} tbody tr`)]"
                            ".map(r => [...r.cells].map(c => c.textContent))", table_id)

    def opened_and_calculated(self, view, name, data, command):
        """The page's CSV of the file, and the command's."""
        self.open_view(view)
        self.assertIn("已打开 " + name, self.choose(view, name, data))
        self.calculate(view)
        return self.downloaded_csv(view), command_csv(command, name, data)


class ChromiumViews(Views):
    """A fresh page in the class's Chromium for each test, with nothing kept."""

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.page = bt.Page(self.driver)
        self.page.js("localStorage.clear()")
        self.page = bt.Page(self.driver)


class NetworkViewTest(ChromiumViews, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = bt.chromium(1280, 900)

    def test_generated_networks_give_the_commands_csv(self):
        for view, name, data, command in FILES:
            with self.subTest(name):
                self.setUp()
                page_csv, command_out = self.opened_and_calculated(view, name, data, command)
                self.assertTrue(command_out.startswith(b"\xef\xbb\xbf"))
                self.assertEqual(page_csv, command_out)
                self.assertTrue(self.result_rows(view + "PointResults"))
                self.assertTrue(self.page.js("return !!document.querySelector(`#${arguments[0]}Report table`)", view))
                self.driver.find_element(By.CSS_SELECTOR, f"#{view.lower()}View .close").click()

    def test_a_traverse_typed_key_by_key_gives_the_commands_coordinates(self):
        # A connecting traverse of three legs, A → T1 → T2 → C, oriented by
        # B at A and D at C; directions and distances worked from true
        # coordinates with a little noise.
        known = {"A": (3512000.0, 39487000.0), "B": (3511060.0, 39486690.0),
                 "C": (3512850.0, 39488260.0), "D": (3513770.0, 39488570.0)}
        new = {"T1": (3512310.0, 39487420.0), "T2": (3512480.0, 39487890.0)}
        at, rng = {**known, **new}, random.Random(11)
        sights = [("A", ["B", "T1"], ["T1"]), ("T1", ["A", "T2"], ["A", "T2"]),
                  ("T2", ["T1", "C"], ["T1", "C"]), ("C", ["T2", "D"], ["T2"])]
        rows = []  # 测站, 照准点, 类别, 观测值
        for station, looks, measures in sights:
            orientation = rng.uniform(0, 360)
            first = len(rows)  # the station is named on its first row only
            for t in looks:
                value = traverse_cli_test.azimuth(at[station], at[t]) - orientation + rng.gauss(0, 1.0) / 3600
                rows.append(["", t, "方向", traverse_cli_test.packed(value)])
            for t in measures:
                rows.append(["", t, "距离", f"{math.dist(at[station], at[t]) + rng.gauss(0, 2.0) / 1000:.4f}"])
            rows[first][0] = station
        self.open_view("Network")
        cell = lambda table, r, c: self.driver.find_element(By.ID, f"{table}_{r}_{c}")
        for c, value in enumerate(["1.0", "2", "2"]):
            bt.type_keys(self.driver, value, into=self.driver.find_element(By.ID, f"NetworkAPriori{c}"))
        for r, (point, (x, y)) in enumerate(sorted(known.items())):
            for c, value in enumerate([point, f"{x:.3f}", f"{y:.3f}"]):
                bt.type_keys(self.driver, value, into=cell("NetworkKnown", r, c))
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value:
                    bt.type_keys(self.driver, value, into=cell("NetworkObservations", r, c))
        typed = rows[-1][3]
        self.page.wait(lambda: typed in self.page.js("return document.getElementById('NetworkText').value"),
                       "the last cell in the file's text")
        self.assertEqual(self.page.js("return document.querySelectorAll('.netView [aria-invalid=true]').length"), 0)
        self.calculate("Network")
        page_csv = self.downloaded_csv("Network")
        # The same network as the file a user would write.
        lines = ["1.0,2,2"] + [f"{p},{x:.3f},{y:.3f}" for p, (x, y) in sorted(known.items())]
        for station, target, kind, value in rows:
            if station:
                lines.append(station)
            lines.append(f"{target},{'L' if kind == '方向' else 'S'},{value}")
        command_out = command_csv([NET], "typed.txt", ("\r\n".join(lines) + "\r\n").encode("utf-8"))
        self.assertEqual(page_csv, command_out)
        # Shown to the millimetre (the table's X, Y), as the command computed them.
        shown = {row[0]: row for row in self.result_rows("NetworkPointResults")}
        values = csv_values(command_out)
        for point, (x, y) in new.items():
            self.assertEqual(shown[point][2:4], ["%.3f" % float(values["X." + point]), "%.3f" % float(values["Y." + point])])
            self.assertLess(math.dist((x, y), (float(shown[point][2]), float(shown[point][3]))), 0.02)

    def test_kept_across_a_reload_refused_with_the_line_and_asked_before_replacing(self):
        view, name, data, _ = FILES[0]
        self.open_view(view)
        self.choose(view, name, data)
        known = lambda: self.page.js("return [...document.querySelectorAll('#NetworkKnown input')].map(e => e.value)")
        typed = known()
        self.assertEqual(typed[:3], ["K1", "3512345.678", "39487654.321"])
        self.page = bt.Page(self.driver)
        self.open_view(view)
        self.assertEqual(known(), typed)
        # A file that cannot be read changes nothing and names its line.
        status = self.choose(view, "坏.txt", b"1.0,2,2\r\nK1,3512345.678,39487654.321\r\nK2,abc,1\r\n")
        self.assertTrue(status.startswith("坏.txt："), status)
        self.assertIn("第 3 行", status)
        self.assertEqual(known(), typed)
        # Over a network with input, a file is opened only on the user's yes.
        other_name, other = FILES[1][1], FILES[1][2]
        self.assertEqual(self.choose(view, other_name, other, "dismiss"),
                         "没有打开 %s：表中的控制网保持不变。" % other_name)
        self.assertEqual(known(), typed)
        self.assertIn("已打开 " + other_name, self.choose(view, other_name, other, "accept"))
        self.assertNotEqual(known(), typed)

    def test_an_edit_marks_the_results_and_a_bad_cell_says_why(self):
        view, name, data, _ = FILES[0]
        self.open_view(view)
        self.choose(view, name, data)
        self.calculate(view)
        self.assertEqual(self.text("NetworkOutdated"), "")
        value = self.driver.find_element(By.ID, "NetworkKnown_0_1")
        bt.type_keys(self.driver, Keys.END, "x", into=value)
        self.page.wait(lambda: self.text("NetworkOutdated") != "", "the results marked as before the edit")
        self.assertTrue(self.text("NetworkOutdated").startswith("以下是 "))
        self.assertEqual(value.get_attribute("aria-invalid"), "true")
        self.assertNotEqual(self.page.js("return arguments[0].nextElementSibling.textContent", value), "")
        # The text box follows the tables, with the cell as typed.
        self.assertIn("K1,3512345.678x,", self.page.js("return document.getElementById('NetworkText').value"))


    def test_a_large_file_is_read_and_one_past_the_limit_refused(self):
        # 8 MiB of one unusable line: read and refused for its first line
        # (the page must hold a file that large); one byte past 10 MiB:
        # refused for its size. The tables stay empty either way.
        self.open_view("Network")
        for size, said in ((8 * 1024 * 1024, "第 1 行"), (10 * 1024 * 1024 + 1, "文件大于 10 MiB")):
            name = "large-%d.txt" % size
            status = self.choose("Network", name, b"x" * size)
            self.assertTrue(status.startswith(name + "："), status)
            self.assertIn(said, status)
            self.assertEqual(self.page.js("return document.getElementById('NetworkText').value"), "")

    def test_the_drawing_follows_the_typing_and_pans_and_zooms(self):
        view, name, data, _ = FILES[0]
        self.open_view(view)
        self.choose(view, name, data)
        drawn = lambda: self.page.js("return document.querySelectorAll('#NetworkDrawing svg').length")
        self.assertEqual(drawn(), 1)  # before 计算: the points placed as typed
        # A point seen by one direction alone cannot be placed: listed, not drawn.
        rows = self.page.js("return document.querySelectorAll('#NetworkObservations tbody tr').length")
        bt.type_keys(self.driver, "Z9", into=self.driver.find_element(By.ID, f"NetworkObservations_{rows - 1}_1"))
        bt.type_keys(self.driver, "方向", into=self.driver.find_element(By.ID, f"NetworkObservations_{rows - 1}_2"))
        bt.type_keys(self.driver, "12.3456", into=self.driver.find_element(By.ID, f"NetworkObservations_{rows - 1}_3"))
        self.page.wait(lambda: "Z9" in self.text("NetworkUnplaced"), "Z9 listed as not placed")
        # Wheel to zoom about the pointer, drag to pan.
        transform = lambda: self.page.js("return document.querySelector('#NetworkDrawing svg').style.transform")
        self.page.js("""const box = document.getElementById('NetworkDrawing'), r = box.getBoundingClientRect();
            box.dispatchEvent(new WheelEvent('wheel', {deltaY: -100, clientX: r.left + 50, clientY: r.top + 50,
                                                       bubbles: true, cancelable: true}));""")
        self.assertIn("scale(1.25)", transform())
        zoomed = transform()
        self.page.js("""const box = document.getElementById('NetworkDrawing'), r = box.getBoundingClientRect();
            const at = (type, x) => box.dispatchEvent(new PointerEvent(type, {pointerId: 7, clientX: r.left + x,
                                                                            clientY: r.top + 40, bubbles: true}));
            at('pointerdown', 40); at('pointermove', 90); at('pointerup', 90);""")
        self.assertNotEqual(transform(), zoomed)
        self.assertIn("scale(1.25)", transform())


def packed_as_dms(packed):
    """A packed angle (DDD.MMSSssss) read digit by digit as D°MM′SS.ss″,
    the seconds rounded to 0.01″ with their carry."""
    degrees, _, digits = packed.partition(".")
    digits = (digits + "0" * 8)[:8]
    hundredths = ((int(degrees) * 3600 + int(digits[:2]) * 60) * 10000 + int(digits[2:]) + 50) // 100
    return "%d°%02d′%02d.%02d″" % (hundredths // 360000, hundredths // 6000 % 60, hundredths // 100 % 60,
                                   hundredths % 100)


class SpreadsheetEditingTest(ChromiumViews, unittest.TestCase):
    """The views' tables edited as a spreadsheet, on a 1280 × 720 screen."""

    SMALL = "2.5,2,2\nK1,1000,1000\nA,1200,1150\nA\nK1,L,0\nP1,L,171.45\nP1,S,280.1\nP1\nA,L,0\n"

    @classmethod
    def setUpClass(cls):
        cls.driver = bt.chromium(1280, 720)

    def rows(self):
        return self.page.js("return document.querySelectorAll('#NetworkObservations tbody tr').length")

    def typed_text(self, text, rows):
        """The view's text box set to `text`, as if typed, and the tables
        following: `rows` observation rows and the row for a new one."""
        self.page.js("const t = document.getElementById('NetworkText'); t.value = arguments[0];"
                     "t.dispatchEvent(new Event('input'));", text)
        self.page.wait(lambda: self.rows() == rows + 1, "the observations' rows")

    def box(self):
        return self.page.js("return document.getElementById('NetworkText').value")

    def active(self):
        return self.page.js("return document.activeElement.id")

    def test_enter_moves_to_the_next_cell_and_rows_are_inserted_removed_and_cleared(self):
        self.open_view("Network")
        self.typed_text("", 0)
        # Along the row, then to the next row's first cell.
        for c, (value, after) in enumerate([("K1", "NetworkKnown_0_1"), ("1000", "NetworkKnown_0_2"),
                                            ("1000", "NetworkKnown_1_0")]):
            bt.type_keys(self.driver, value, Keys.ENTER, into=self.driver.find_element(By.ID, f"NetworkKnown_0_{c}"))
            self.page.wait(lambda: self.active() == after, after)
        self.assertEqual(self.box(), "K1,1000,1000\n")
        self.typed_text(self.SMALL, 4)
        # Ctrl+Insert: an empty row before P1's direction; the file unchanged.
        bt.type_keys(self.driver, Keys.CONTROL, Keys.INSERT, into=self.driver.find_element(By.ID, "NetworkObservations_1_1"))
        self.page.wait(lambda: self.rows() == 6, "the row inserted")
        self.assertEqual(self.page.js("return document.getElementById('NetworkObservations_1_1').value"), "")
        self.assertEqual(self.box(), self.SMALL)
        # Ctrl+Delete on it: removed again.
        bt.type_keys(self.driver, Keys.CONTROL, Keys.DELETE, into=self.driver.find_element(By.ID, "NetworkObservations_1_1"))
        self.page.wait(lambda: self.rows() == 5, "the row removed")
        self.assertEqual(self.box(), self.SMALL)
        # The context menu on P1's distance: 清除内容, then 删除行 on A's first row.
        for cell, command, text in (
                ("NetworkObservations_2_3", "清除内容", self.SMALL.replace("P1,S,280.1", "P1,S,")),
                ("NetworkObservations_0_2", "删除行", self.SMALL.replace("P1,S,280.1", "P1,S,").replace("K1,L,0\n", ""))):
            self.page.js("const e = document.getElementById(arguments[0]), r = e.getBoundingClientRect();"
                         "e.dispatchEvent(new MouseEvent('contextmenu', {clientX: r.left + 5, clientY: r.top + 5,"
                         " bubbles: true, cancelable: true}));", cell)
            self.page.wait(lambda: not self.page.js("return document.getElementById('cellMenu').hidden"), "the menu")
            [button] = [b for b in self.driver.find_elements(By.CSS_SELECTOR, "#cellMenu button") if b.text == command]
            button.click()
            self.page.wait(lambda: self.box() == text, command)
        # A's name went to its next row.
        self.assertEqual(self.page.js("return document.getElementById('NetworkObservations_0_0').value"), "A")
        # Delete on a cell's whole text clears the cell.
        value = self.driver.find_element(By.ID, "NetworkKnown_0_1")
        self.page.js("arguments[0].focus(); arguments[0].select();", value)
        bt.type_keys(self.driver, Keys.DELETE)
        self.page.wait(lambda: "K1,,1000" in self.box(), "the cell cleared")

    def test_a_half_typed_row_keeps_the_drawing(self):
        self.open_view("Network")
        self.typed_text(self.SMALL, 4)
        drawn = lambda: self.page.js("return document.querySelectorAll('#NetworkDrawing svg').length")
        self.assertEqual(drawn(), 1)
        bt.type_keys(self.driver, "K1", into=self.driver.find_element(By.ID, "NetworkObservations_4_1"))
        self.page.wait(lambda: "1 行" in self.text("NetworkUnplaced"), "the row not yet drawn named")
        self.assertEqual(drawn(), 1)
        self.assertEqual(self.page.js("return document.getElementById('NetworkObservations_4_2')"
                                      ".getAttribute('aria-invalid')"), "true")

    def test_the_results_show_what_a_reviewer_looks_for(self):
        view, name, data, command = FILES[1]  # a connecting traverse, GB18030
        page_csv, command_out = self.opened_and_calculated(view, name, data, command)
        values = csv_values(command_out)
        summary = self.text("NetworkSummary")
        self.assertIn(values["conclusion"], summary)
        self.assertIn("s0 = %.2f″" % float(values["s0"]), summary)
        typed = data.decode("gb18030")
        for row in self.result_rows("NetworkObservationResults"):
            if row[3] == "方向":
                packed = [line.split(",")[2] for line in typed.splitlines() if line.startswith(row[2] + ",L,")]
                self.assertIn(row[4], [packed_as_dms(p) for p in packed])
        route = self.result_rows("NetworkClosureResults")[0]
        self.assertEqual(route[6:10], ["%.1f" % float(values["trav.1.fx"]), "%.1f" % float(values["trav.1.fy"]),
                                       "%.1f" % float(values["trav.1.f"]), "1/" + values["trav.1.K"]])
        self.assertEqual(route[10], "%.3f" % float(values["trav.1.length"]))
        # A level route of 0.1 km and 0.2 km: 0.300, never 0.30000000000000004.
        self.driver.find_element(By.CSS_SELECTOR, "#networkView .close").click()
        route_file = "2,L\r\nBM1,100.000\r\nBM2,100.300\r\nBM1,P1,0.1000,0.1\r\nP1,BM2,0.2010,0.2\r\n".encode()
        self.opened_and_calculated("Level", "短线.txt", route_file, [LEVEL])
        self.assertEqual(self.result_rows("LevelRouteResults")[0][4], "0.300")


class NetworkPhoneTest(ChromiumViews, unittest.TestCase):
    """A plane network on a phone held upright (390 × 844)."""

    @classmethod
    def setUpClass(cls):
        cls.driver = bt.chromium(phone=True)

    def test_calculated_within_the_screen_and_read_by_a_screen_reader(self):
        for view, name, data, command in (EXAMPLE, FILES[3]):
            with self.subTest(name):
                self.setUp()
                page_csv, command_out = self.opened_and_calculated(view, name, data, command)
                self.assertEqual(page_csv, command_out)
                self.assertLessEqual(self.page.js("return document.documentElement.scrollWidth"), 390)
                # Wider than the screen only inside a box that scrolls sideways.
                wide = self.page.js("""
                    return [...document.querySelectorAll('.netView:not([hidden]) *')].filter(e => {
                      const r = e.getBoundingClientRect();
                      return r.width > 0 && (r.right > 391 || r.left < -1) && !e.closest('.box');
                    }).map(e => e.tagName + '#' + e.id)""")
                self.assertEqual(wide, [])
                small = self.page.js("""
                    return [...document.querySelectorAll('.netView:not([hidden]) button, .netView:not([hidden]) input[type=text]')]
                      .filter(e => { const r = e.getBoundingClientRect(); return r.width > 0 && r.height < 44; })
                      .map(e => e.id || e.textContent)""")
                self.assertEqual(small, [])
                self.assertEqual(bt.serious_violations(self.driver), [])
                if SCREENSHOT and name == EXAMPLE[1]:
                    self.page.js("document.getElementById('NetworkDrawing').scrollIntoView()")
                    self.driver.save_screenshot(SCREENSHOT)
                self.driver.find_element(By.CSS_SELECTOR, f"#{view.lower()}View .close").click()


@unittest.skipUnless(os.path.exists(bt.WEBKIT_DRIVER), "webkit2gtk-driver is not installed")
class NetworkWebKitTest(bt.WebKitDriver, Views, unittest.TestCase):
    def test_generated_networks_give_the_commands_csv(self):
        for view, name, data, command in (FILES[0], FILES[3]):
            with self.subTest(name):
                self.page = self.fresh_page()
                page_csv, command_out = self.opened_and_calculated(view, name, data, command)
                self.assertEqual(page_csv, command_out)


@unittest.skipUnless(os.path.exists(bt.FIREFOX), "firefox-esr is not installed")
class NetworkFirefoxTest(unittest.TestCase):
    def test_generated_networks_give_the_commands_csv(self):
        chosen = (FILES[1], FILES[3])
        runs = [{"kind": "file", "view": view, "name": name, "base64": base64.b64encode(data).decode(),
                 "width": 390, "height": 844} for view, name, data, _ in chosen]
        done = subprocess.run(["node", bt.FIREFOX_DRIVER, bt.PAGE], input=bt.json.dumps(runs), capture_output=True,
                              text=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        for (view, name, data, command), shown in zip(chosen, bt.json.loads(done.stdout)):
            self.assertEqual(base64.b64decode(shown["csv"]), command_csv(command, name, data), name)
            self.assertLessEqual(shown["scrollWidth"], 390)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + bt.CHOSEN, verbosity=2)
