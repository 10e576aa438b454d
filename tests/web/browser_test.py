#!/usr/bin/python3
"""The browser edition in a real headless Chromium, driven through its dialogs
as a user would: the worked run, an echo while its question is open, a stop,
the way out of a calculation, the page's controls, a small screen, End, and
the page opened from disk with the network off.

    /usr/bin/python3 tests/web/browser_test.py build-web/kestavo.html [screenshot.png]
"""
import atexit
import base64
import functools
import http.server
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import field_book_maker  # noqa: E402

# browser_test.py PAGE [SCREENSHOT] [-- TestClass...]: the classes named
# after -- alone (CTest runs each class as a test of its own), or every one.
ARGUMENTS = sys.argv[1:sys.argv.index("--")] if "--" in sys.argv else sys.argv[1:]
CHOSEN = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
PAGE = os.path.abspath(ARGUMENTS[0] if ARGUMENTS else "build-web/kestavo.html")
SCREENSHOT = ARGUMENTS[1] if len(ARGUMENTS) > 1 else None
# Every folder the tests make (browser profiles, downloads, served copies),
# in one place that goes when the tests end.
SCRATCH = tempfile.mkdtemp(prefix="kestavo-browser-tests-")
atexit.register(shutil.rmtree, SCRATCH, ignore_errors=True)
# kestavo-report, whose CSV the page's must equal.
REPORT = os.environ.get("KESTAVO_REPORT", os.path.join(os.path.dirname(__file__), "..", "..", "build", "kestavo-report"))

WORKED_RUN = (["999", "0", "1000", "",   # Xa corrected once
               "abc", "", "1000", "",    # Ya: a non-number is refused, then typed again
               "1000", "", "2000", "",   # Xb, Yb
               "P1", "B", "P2", "A"]
              + [r for a in ["45.0004"] + ["45.0000"] * 6 + ["45.0002"] for r in (a, "")])

WORKED_TEXTS = {
    "Text1": " 1000", "Text2": " 1000", "Text3": " 1000", "Text4": " 2000",
    "Text5(0)": " 45.0004", "Text5(1)": " 45.0000", "Text5(2)": " 45.0000", "Text5(3)": " 45.0000",
    "Text5(4)": " 45.0000", "Text5(5)": " 45.0000", "Text5(6)": " 45.0000", "Text5(7)": " 45.0002",
    "Text6": " 4秒", "Text7": " 2秒", "Text8": " 3秒", "Text9": "4.21单位", "Text10": "1.29秒",
    "Text11": "4.43毫米", "Text12": "4.43毫米", "Text25": " 1.92单位", "Text26": "1/225953",
    "Text13": " P1", "Text14": " 1500.005", "Text15": " 1499.995", "Text16": " B", "Text17": " 1000",
    "Text18": " 2000", "Text19": " P2", "Text20": " 499.998", "Text21": " 1499.998", "Text22": " A",
    "Text23": " 1000", "Text24": " 1000",
}
QUESTION = "要放弃这次计算吗？已经显示的数值保持不变。"
HEADER = "name,Xa,Ya,Xb,Yb,N1,N2,N3,N4,B1,B2,B3,B4,B5,B6,B7,B8"
COLUMN_KEYS = HEADER.split(",")
CELLS = ["FigureName", "EntryXa", "EntryYa", "EntryXb", "EntryYb", "EntryN1", "EntryN2", "EntryN3",
         "EntryN4"] + ["EntryB%d" % i for i in range(1, 9)]
# A round at station A (P1, B, P2) with P2's face-right reading slipped by
# 20″: its 2C is +16″ against −6″ and −5″, over 一级's 18″ (worked by hand).
SLIPPED_ROUND = [("0.0006", "180.0012"), ("52.0012", "232.0017"), ("87.0030", "267.0014")]
SLIPPED_ROUND_2C = ["-6.0″", "-5.0″", "16.0″"]
SLIPPED_ROUND_ADVICE = "第 1 测回：2C互差 22.0″ 超限（限差 18″）"
WORKED_FIGURE = ["示例", "1000", "1000", "1000", "2000", "P1", "B", "P2", "A",
                 "45.0004", "45.0000", "45.0000", "45.0000", "45.0000", "45.0000", "45.0000", "45.0002"]


def real_figures():
    """The asymmetric figures of the independent transcription
    (tests/real_figures.h): their inputs and every text of the window."""
    with open(os.path.join(os.path.dirname(__file__), "..", "real_figures.h"), encoding="utf-8") as f:
        text = f.read()
    figures = []
    for block in text.split("\n    {\"")[1:]:
        name = block[:block.index('"')]
        arrays = re.findall(r"\{((?:\"[^\"]*\",?\s*)+)\}", block)
        values = [re.findall(r'"([^"]*)"', a) for a in arrays[:3]]
        texts = dict(re.findall(r'\{"(Text[0-9()]+)", "([^"]*)"\}', block))
        figures.append(([name] + values[0] + values[1] + values[2], texts))
    return figures


def window_design():
    """The window as designed (tests/window_design.h), written out apart
    from the layout table the page is built from."""
    with open(os.path.join(os.path.dirname(__file__), "..", "window_design.h"), encoding="utf-8") as f:
        text = f.read()
    fonts = [(family, float(points)) for family, points in
             re.findall(r'^    \{"([^"]+)", ([0-9.]+)\},$', text, re.M)]
    labels = [(n, c, int(l), int(t), int(w), int(h), int(f)) for n, c, l, t, w, h, f in
              re.findall(r'^    \{"(Label\d+)", "([^"]*)", (\d+), (\d+), (\d+), (\d+), (\d)\},$', text, re.M)]
    fields = [(n, int(l), int(t), int(w)) for n, l, t, w in
              re.findall(r'^    \{"(Text[0-9()]+)", (\d+), (\d+), (\d+)\},$', text, re.M)]
    buttons = [(n, c, int(l), int(t), int(w), int(h)) for n, c, l, t, w, h in
               re.findall(r'^    \{"(Command\d)", "([^"]*)", (\d+), (\d+), (\d+), (\d+)\},$', text, re.M)]
    lines = [(n, *map(int, xs)) for n, *xs in
             re.findall(r'^    \{"(Line\d)", (\d+), (\d+), (\d+), (\d+)\},$', text, re.M)]
    order_block = text[text.index("kDesignTabOrder"):]
    order = re.findall(r'"([^"]+)"', order_block[:order_block.index("};")])
    assert (len(fonts), len(labels), len(fields), len(buttons), len(lines), len(order)) == (8, 68, 33, 2, 6, 35)
    return dict(fonts=fonts, labels=labels, fields=fields, buttons=buttons, lines=lines, order=order)


def job_file(figures):
    """A job file as the program writes it: UTF-8 with its mark, CRLF."""
    return "\ufeff" + "".join(line + "\r\n" for line in [HEADER] + [",".join(f) for f in figures])


def chromium(width=1000, height=860, phone=False):
    options = webdriver.ChromeOptions()
    if phone:  # a phone held upright: 390 × 844 CSS px at 3× density, touch
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 3.0, "touch": True}})
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-dev-shm-usage", f"--window-size={width},{height}",
                 "--user-data-dir=" + tempfile.mkdtemp(prefix="chromium-", dir=SCRATCH)]:
        options.add_argument(flag)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


# The modifier keys, held down until Keys.NULL as WebDriver's send_keys holds them.
MODIFIERS = {Keys.CONTROL, Keys.SHIFT, Keys.ALT, Keys.META}


def type_keys(driver, *keys, into=None):
    """Types `keys` as send_keys does, as one burst of key presses: into
    `into`, focused first with the caret at its end, or else wherever the
    focus is. WebDriver's send_keys spends some 80 ms a call checking and
    focusing the element; the page tests type thousands of keys."""
    if into is not None:
        driver.execute_script(
            "const e = arguments[0]; if (document.activeElement === e) return; e.focus();"
            "try { e.setSelectionRange(e.value.length, e.value.length); } catch (_) {}", into)
    actions, held = ActionChains(driver), []
    for key in keys:
        if key in MODIFIERS:
            actions.key_down(key)
            held.append(key)
        elif key == Keys.NULL:
            for modifier in reversed(held):
                actions.key_up(modifier)
            held = []
        else:
            actions.send_keys(key)
    for modifier in reversed(held):
        actions.key_up(modifier)
    actions.perform()


class LocalServer:
    """A folder served from 127.0.0.1 on a free port, quietly, in a thread."""

    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    def __init__(self, folder):
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                      functools.partial(self.Quiet, directory=folder))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.address = "http://127.0.0.1:%d/" % self.server.server_port

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Page:
    """The page, and a user at its dialogs."""

    def __init__(self, driver, address=None):
        self.d = driver
        self.d.get(address or "file://" + PAGE)
        self.wait(lambda: self.js("return document.body.dataset.ready") == "yes", "the page to start")

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def wait(self, condition, what, seconds=10):
        try:
            WebDriverWait(self.d, seconds, poll_frequency=0.02).until(lambda _: condition())
        except TimeoutException:
            raise AssertionError("waited in vain for " + what)

    def alert(self):
        """The browser's own question box when one is open, else None."""
        try:
            alert = self.d.switch_to.alert
            alert.text  # raises while there is none
            return alert
        except Exception:
            return None

    def opened(self, dialog):
        return self.js("const d = document.getElementById(arguments[0]);"
                       "return d.open ? Number(d.dataset.opened) : 0", dialog)

    def next_dialog(self, seen):
        """Waits for a dialog that was not open before and returns its id, or
        for the command to end and returns None."""
        found = {}

        def one_open():
            # One look at the page per poll: whether the command is still
            # busy, and how often each dialog has opened (0 while shut).
            busy, counts = self.js(
                "return [document.body.dataset.busy, ['prompt', 'cancelQuestion', 'stopMessage'].map((id) => {"
                " const d = document.getElementById(id); return d.open ? Number(d.dataset.opened) : 0; })]")
            if busy == "no":
                found.update(id=None)
                return True
            for dialog, count in zip(("prompt", "cancelQuestion", "stopMessage"), counts):
                if count and seen.get(dialog) != count:
                    found.update(id=dialog, count=count)
                    return True
            return False

        self.wait(one_open, "the next dialog")
        if found["id"]:
            seen[found["id"]] = found["count"]
        return found["id"]

    def field(self, name):
        return self.js("return document.getElementById(arguments[0]).value", name)

    def fields(self):
        return self.js("const t = {}; for (const e of document.querySelectorAll('input.field'))"
                       " t[e.id] = e.value; return t")

    def calculate(self, replies, on_prompt=None):
        """Clicks 计 算 and answers every dialog; returns the prompts' messages
        and the stop message, if any. A reply is typed and confirmed with
        Enter unless it is one of: "<Cancel>", "<Escape>", "<Close>" (after
        typing what stands before it), "<放弃计算>", "<继续输入>" for the
        question."""
        self.d.find_element(By.ID, "Command1").click()
        messages, stop, seen, replies = [], None, {}, list(replies)
        while True:
            dialog = self.next_dialog(seen)
            if dialog is None:
                break
            if dialog == "stopMessage":
                stop = self.d.find_element(By.ID, "stopText").text
                self.d.find_element(By.ID, "stopOk").click()
                break
            if not replies:
                raise AssertionError("no reply left for a dialog")
            reply = replies.pop(0)
            if dialog == "cancelQuestion":
                self.check_question()
                target = {"<放弃计算>": "abandon", "<继续输入>": "continue"}.get(reply)
                if target:
                    self.d.find_element(By.ID, target).click()
                elif reply == "<Tab><Enter>":
                    type_keys(self.d, Keys.TAB, Keys.ENTER)
                else:
                    type_keys(self.d, Keys.ESCAPE if reply == "<Escape>" else Keys.ENTER)
                continue
            message = self.d.find_element(By.ID, "promptMessage").text
            messages.append(message)
            if on_prompt:
                on_prompt(self, message)
            entry = self.d.find_element(By.ID, "promptReply")
            assert self.d.switch_to.active_element == entry, "the entry line has no focus"
            action = None
            if "<" in reply:
                reply, action = reply[:reply.index("<")], reply[reply.index("<"):]
            if action in (None, "<Escape>"):
                type_keys(self.d, reply, Keys.ENTER if action is None else Keys.ESCAPE)
            elif action in ("<Cancel>", "<Close>"):
                if reply:
                    type_keys(self.d, reply)
                self.d.find_element(By.ID, "promptCancel" if action == "<Cancel>" else "promptClose").click()
        assert not replies, "replies left over: %r" % replies
        return messages, stop

    def check_question(self):
        assert self.js("return document.querySelector('#cancelQuestion p').textContent") == QUESTION
        assert self.js("const p = document.querySelector('#cancelQuestion p');"
                       "return p.scrollHeight <= p.clientHeight + 1 && p.scrollWidth <= p.clientWidth + 1"), \
            "the question is not shown whole"
        assert self.d.switch_to.active_element.get_attribute("id") == "continue", "继续输入 is not the default"


class BrowserEditionTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.page = Page(self.driver)

    def test_worked_run_through_the_dialogs(self):
        echoes = []

        def echo_while_question_open(page, message):
            if message.startswith("已经输入的起始点 A 的纵座标 Xa"):
                echoes.append(page.field("Text1"))
            if message == "输入起始点 A 正确的纵座标 Xa:":
                echoes.append(page.field("Text1"))

        messages, stop = self.page.calculate(WORKED_RUN, echo_while_question_open)
        self.assertIsNone(stop)
        self.assertEqual(len(messages), 32)
        self.assertEqual(messages[0], "请输入起始点 A 的纵座标 Xa:")
        self.assertEqual(messages[3], "这次输入的起始点 A 的纵座标 Xa是否正确?  输入正确按 Enter 键或 OK 键"
                                      "( 即:Enter 键或 OK 键 );  输入错误按零( 即:0 )")
        self.assertEqual(echoes, [" 999", " "])  # the echo, then one blank at re-entry
        self.assertEqual(self.page.fields(), WORKED_TEXTS)
        self.assertEqual(self.page.js("return document.getElementById('Label40').textContent"), "b(4)")

    def test_stop_keeps_the_fields_and_a_second_calculation_works(self):
        self.page.calculate(WORKED_RUN)
        replies = ["1000", "", "1000", "", "1000", "", "2000", "", "a", "b", "c", "d"]
        for angle in ["45", "90", "0", "45", "45", "45", "45", "45"]:
            replies += [angle, ""]
        _, stop = self.page.calculate(replies)
        self.assertIsNotNone(stop)
        self.assertTrue(stop.startswith("计算中止：") and "b(3)" in stop, stop)
        fields = self.page.fields()
        self.assertEqual(fields["Text5(2)"], " 0")
        self.assertEqual(fields["Text6"], " 0秒")
        self.assertEqual(fields["Text9"], "4.21单位")  # earlier texts stay
        self.assertEqual(fields["Text26"], "1/225953")
        self.page.calculate(WORKED_RUN)
        self.assertEqual(self.page.fields(), WORKED_TEXTS)

    def test_giving_up_keeps_the_fields(self):
        self.page.calculate(WORKED_RUN)
        before = self.page.fields()
        # Enter presses the focused button: after Tab that is 放弃计算.
        for way_out in (["12<Escape>", "<放弃计算>"], ["<Cancel>", "<Tab><Enter>"],
                        ["1001", "", "1002", "", "1003", "", "2004", "", "P1", "<Close>", "<放弃计算>"]):
            messages, stop = self.page.calculate(way_out)
            self.assertIsNone(stop)
            self.assertFalse(any(self.page.opened(d) for d in ("prompt", "cancelQuestion", "stopMessage")))
            expected = dict(before)
            if len(way_out) > 2:
                expected.update({"Text1": " 1001", "Text2": " 1002", "Text3": " 1003", "Text4": " 2004"})
            self.assertEqual(self.page.fields(), expected)
        self.page.calculate(WORKED_RUN)
        self.assertEqual(self.page.fields(), WORKED_TEXTS)

    def test_going_on_after_cancel_loses_nothing(self):
        # The third angle's question (reply 21) cancelled, then each way of going on.
        for cancel, answer in (("<Cancel>", "<继续输入>"), ("5<Escape>", "<Escape>"), ("<Close>", "<Enter>")):
            replies = list(WORKED_RUN)
            replies[21:22] = [cancel, answer, ""]
            shown = []
            page = Page(self.driver)
            messages, stop = page.calculate(replies, lambda p, m: shown.append(
                (m, p.js("return document.getElementById('promptReply').value"), p.field("Text5(2)"))))
            self.assertIsNone(stop)
            held = cancel[:cancel.index("<")]
            # The same question again, holding what it held, the angle still shown.
            self.assertEqual(shown[22], (shown[21][0], held, " 45.0000"))
            self.assertTrue(shown[21][0].startswith("已经输入的观测角 B(i)"))
            self.assertEqual(page.fields(), WORKED_TEXTS)

    def test_controls_of_the_layout(self):
        p = self.page
        self.assertEqual(self.driver.title, "Kestavo 大地四边形平差")
        counts = p.js("return [document.querySelectorAll('input.field').length,"
                      " document.querySelectorAll('.label').length,"
                      " document.querySelectorAll('#figure line').length]")
        self.assertEqual(counts, [33, 68, 6])
        self.assertEqual(p.js("return document.activeElement.id"), "Text1")
        self.assertEqual(p.js("return document.getElementById('Text1').getAttribute('aria-label')"), "A点纵座标 Xa")
        self.assertEqual(p.js("return document.getElementById('Text6').getAttribute('aria-label')"),
                         "w( 1--1 ) 三角形闭合差")
        self.assertEqual(p.js("return getComputedStyle(document.getElementById('Line1')).stroke"), "rgb(255, 0, 0)")
        self.assertEqual(p.js("return getComputedStyle(document.getElementById('Command1')).backgroundColor"),
                         "rgb(192, 255, 255)")
        self.assertEqual(p.js("return getComputedStyle(document.getElementById('form1')).backgroundColor"),
                         "rgb(255, 255, 192)")
        # 15 twips to the pixel: Text5(0) at (2760, 4665), 1335 x 270 twips.
        self.assertEqual(p.js("const r = document.getElementById('Text5(0)').getBoundingClientRect();"
                              "return [r.left, r.top, r.width, r.height]"), [184, 311, 89, 18])
        self.assertTrue(p.js("return document.querySelector('link[rel=icon]').href")
                        .startswith("data:image/svg+xml,"))  # the desktop icon, inside the page
        font = p.js("return getComputedStyle(document.getElementById('Label23')).fontFamily")
        self.assertTrue(font.startswith('SimSun, 宋体, "Songti SC"'), font)
        self.assertEqual(p.js("return getComputedStyle(document.getElementById('Label23')).fontWeight"), "700")
        # No positive tabindex anywhere: the window's controls stand in the
        # document in its Tab order, Text1..Text18, the two buttons, then
        # Text19..Text26.
        self.assertEqual(p.js("return [...document.querySelectorAll('[tabindex]')]"
                              ".filter(e => e.tabIndex > 0).map(e => e.id)"), [])
        order = p.js("return [...document.querySelectorAll('#form1 input, #form1 button')].map(e => e.id)")
        self.assertEqual(order[order.index("Text18") + 1:order.index("Text18") + 4],
                         ["Command1", "Command2", "Text19"])
        self.assertEqual(order[0], "Text1")
        self.assertEqual(len(order), 35)
        # Captions wrap only at blanks: four on two lines, the rest on one.
        lines = p.js("""const out = {};
            for (const e of document.querySelectorAll('.label')) {
              const range = document.createRange(); range.selectNodeContents(e);
              out[e.id] = new Set([...range.getClientRects()].map(r => Math.round(r.top))).size;
            } return out;""")
        two = {k for k, v in lines.items() if v == 2}
        self.assertEqual(two, {"Label38", "Label39", "Label57", "Label58"})
        self.assertTrue(all(v <= 2 for v in lines.values()))

    def test_every_control_as_designed(self):
        """Place, size, caption, font and colour of every control, the lines,
        the Tab order: against the design written out on its own."""
        design, p = window_design(), self.page
        boxes = p.js("""const f = document.getElementById('form1').getBoundingClientRect(), out = {};
            for (const e of document.querySelectorAll('#form1 [id]')) {
              const r = e.getBoundingClientRect(), s = getComputedStyle(e);
              out[e.id] = [r.left - f.left, r.top - f.top, r.width, r.height, s.fontSize, s.fontWeight,
                           s.fontFamily, s.backgroundColor, e.tagName == 'INPUT' ? '' : e.textContent];
            } return out;""")
        def place(name, left, top, width, height):
            got = boxes[name][:4]
            want = [left / 15, top / 15, width / 15, height / 15]
            self.assertTrue(all(abs(a - b) < 0.01 for a, b in zip(got, want)), "%s at %r, not %r" % (name, got, want))
        def font(name, key):
            family, points = design["fonts"][key - 1]
            size, weight, families = boxes[name][4:7]
            self.assertAlmostEqual(float(size[:-2]), points * 4 / 3, places=2, msg=name)
            self.assertEqual(weight, "700", name)
            self.assertIn(family, families, name)
        for name, caption, left, top, width, height, key in design["labels"]:
            place(name, left, top, width, height)
            font(name, key)
            self.assertEqual(boxes[name][8], caption, name)
            self.assertEqual(boxes[name][7], "rgb(255, 255, 192)", name)
        for name, left, top, width in design["fields"]:
            place(name, left, top, width, 270)
            font(name, 6)
            self.assertEqual(boxes[name][7], "rgb(255, 255, 255)", name)
        for name, caption, left, top, width, height in design["buttons"]:
            place(name, left, top, width, height)
            font(name, 2)
            self.assertEqual(boxes[name][8], caption, name)
            self.assertEqual(boxes[name][7], "rgb(192, 255, 255)", name)
        for name, x1, y1, x2, y2 in design["lines"]:
            got = p.js("const l = document.getElementById(arguments[0]), s = getComputedStyle(l);"
                       "return [...['x1', 'y1', 'x2', 'y2'].map(a => Number(l.getAttribute(a))), s.stroke, s.strokeWidth]",
                       name)
            self.assertEqual(got[:4], [x1 / 15, y1 / 15, x2 / 15, y2 / 15], name)
            self.assertEqual(got[4], "rgb(255, 0, 0)" if name == "Line1" else "rgb(0, 0, 0)", name)
            self.assertEqual(got[5], "2px", name)
        self.assertEqual(p.js("return getComputedStyle(document.getElementById('form1')).backgroundColor"),
                         "rgb(255, 255, 192)")
        # The Tab key itself, from Text1 through every control.
        order = []
        for _ in design["order"]:
            order.append(p.js("return document.activeElement.id"))
            type_keys(self.driver, Keys.TAB)
        self.assertEqual(order, design["order"])

    def test_dialogs_show_their_whole_text(self):
        """The longest question whole, in lines of a readable width; the entry
        as wide as the message; the cancel question whole too."""
        longest = ("这次输入的起始点 A 的纵座标 Xa是否正确?  输入正确按 Enter 键或 OK 键( 即:Enter 键或 OK 键 );"
                   "  输入错误按零( 即:0 )")
        seen = {}
        def measure(page, message):
            if message == longest and not seen:
                seen.update(page.js("""const m = document.getElementById('promptMessage'),
                    range = document.createRange(); range.selectNodeContents(m);
                    return {width: m.getBoundingClientRect().width,
                            whole: m.scrollHeight <= m.clientHeight + 1,
                            lines: new Set([...range.getClientRects()].map(r => Math.round(r.top))).size,
                            entry: document.getElementById('promptReply').getBoundingClientRect().width}"""))
        self.page.calculate(["999", "0", "1000", "", "1000", "", "1000", "", "2000", "", "P1", "<Escape>", "<放弃计算>"],
                            measure)
        self.assertTrue(seen and seen["whole"], seen)
        self.assertGreaterEqual(seen["width"], 300)
        self.assertTrue(2 <= seen["lines"] <= 6, seen)
        self.assertGreaterEqual(seen["entry"], seen["width"] - 2)

    def test_named_for_a_screen_reader(self):
        """The prompt's entry is named by its message, the questions by their
        text; one main landmark with one level-one heading."""
        names = {}
        def look(page, message):
            if not names:
                names.update(page.js("""const e = document.getElementById('promptReply');
                    return {entry: document.getElementById(e.getAttribute('aria-labelledby')).textContent}"""))
        self.page.calculate(["<Escape>", "<放弃计算>"], look)
        self.assertEqual(names["entry"], "请输入起始点 A 的纵座标 Xa:")
        p = self.page
        self.assertEqual(p.js("return document.querySelectorAll('main').length"), 1)
        self.assertEqual(p.js("return [...document.querySelectorAll('h1')].map(h => h.textContent)"),
                         ["Kestavo 大地四边形平差"])
        self.assertEqual(p.js("return document.querySelector('main #form1') !== null"), True)
        for dialog in ("cancelQuestion", "stopMessage"):
            described = p.js("const d = document.getElementById(arguments[0]);"
                             "return document.getElementById(d.getAttribute('aria-describedby')) !== null", dialog)
            self.assertTrue(described, dialog)

    def test_small_screen_shows_the_whole_window(self):
        self.driver.set_window_size(520, 700)
        try:
            # The page follows the new width in its resize handler: wait for it.
            fits = ("const r = document.getElementById('form1').getBoundingClientRect();"
                    "return r.right <= document.documentElement.clientWidth + 0.5")
            self.page.wait(lambda: self.page.js(fits), "the window to fit the narrow screen")
        finally:
            self.driver.set_window_size(1000, 860)

    def test_nothing_leaves_the_page(self):
        """The page's security policy refuses any connection and anything
        loaded from elsewhere, and the page still works under it."""
        p = self.page
        refused = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const seen = [];
            document.addEventListener("securitypolicyviolation", (e) => seen.push(e.effectiveDirective));
            const image = new Image();
            image.src = "http://127.0.0.1:9/pixel.png";
            fetch("http://127.0.0.1:9/x").then(() => done(["fetched"]), () =>
              setTimeout(() => done(seen.sort()), 200));""")
        self.assertEqual(refused, ["connect-src", "img-src"])
        self.driver.get_log("browser")  # the refusals, logged as errors, are this test's own
        messages, stop = p.calculate(WORKED_RUN)
        self.assertIsNone(stop)
        self.assertEqual(p.fields(), WORKED_TEXTS)

    def test_end_ends_the_program(self):
        handles = len(self.driver.window_handles)
        self.driver.find_element(By.ID, "Command2").click()
        ended = lambda: len(self.driver.window_handles) < handles or self.page.js(
            "return !document.getElementById('ended').hidden")
        self.page.wait(ended, "the end")
        if len(self.driver.window_handles) == handles:
            self.assertTrue(self.page.js("return document.getElementById('screen').inert"))
            self.assertEqual(self.page.js("return document.activeElement.id"), "restart")

    def test_opens_from_disk_with_the_network_off(self):
        self.driver.set_network_conditions(offline=True, latency=0, download_throughput=0, upload_throughput=0)
        try:
            page = Page(self.driver)
            page.calculate(WORKED_RUN)
            self.assertEqual(page.fields(), WORKED_TEXTS)
        finally:
            self.driver.delete_network_conditions()

    def test_served_by_a_web_server(self):
        server = LocalServer(os.path.dirname(PAGE))
        try:
            page = Page(self.driver, server.address + os.path.basename(PAGE))
            page.calculate(WORKED_RUN)
            self.assertEqual(page.fields(), WORKED_TEXTS)
            errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
            self.assertEqual(errors, [])
        finally:
            server.close()


class JobPanelTest(unittest.TestCase):
    """The job beside the window: the table, its files, and its keeping."""

    @classmethod
    def setUpClass(cls):
        cls.driver = chromium(1280, 900)
        cls.folder = tempfile.mkdtemp(prefix="job-", dir=SCRATCH)
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.folder})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.page = Page(self.driver)
        self.page.js("localStorage.clear()")
        self.page = Page(self.driver)

    def cells(self):
        return self.page.js("return arguments[0].map(id => document.getElementById(id).value)", CELLS)

    def type_figure(self, values):
        for cell, value in zip(CELLS, values):
            # As a user empties a cell: select all, delete, type.
            type_keys(self.driver, Keys.CONTROL, "a", Keys.NULL, Keys.DELETE, value, into=self.driver.find_element(By.ID, cell))
        type_keys(self.driver, Keys.SHIFT, into=self.driver.find_element(By.ID, "CalculateFromTable"))  # leaves the last cell

    def calculate_from_table(self):
        """Clicks 按表计算 and waits for it to end; gives the stop message, if any."""
        self.driver.find_element(By.ID, "CalculateFromTable").click()
        stop = None
        if self.page.next_dialog({}) == "stopMessage":
            stop = self.driver.find_element(By.ID, "stopText").text
            self.driver.find_element(By.ID, "stopOk").click()
            self.page.wait(lambda: self.page.js("return document.body.dataset.busy") == "no", "the end")
        return stop

    def status(self):
        return self.page.js("return document.getElementById('JobStatus').textContent")

    def open_file(self, name, data, answer=None):
        """Chooses a job file; over a job with input, answers the question
        with the button `answer` (openReplace, openAppend, openCancel)."""
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        before = self.status()
        self.driver.find_element(By.ID, "JobFile").send_keys(path)
        if answer:
            self.page.wait(lambda: self.page.js("return document.getElementById('openQuestion').open"),
                           "the question before opening")
            self.driver.find_element(By.ID, answer).click()
        self.page.wait(lambda: self.status() != before, "the file to be read")

    def test_panel_beside_the_window(self):
        p = self.page
        form = p.js("const r = document.getElementById('form1').getBoundingClientRect(); return [r.left, r.top]")
        panel = p.js("return document.getElementById('jobPanel').getBoundingClientRect().left")
        self.assertEqual(form, [0, 0])
        self.assertGreaterEqual(panel, p.js("return document.getElementById('form1').getBoundingClientRect().right"))
        labels = p.js("return arguments[0].map(id => document.querySelector(`label[for='${id}']`).textContent)", CELLS)
        self.assertEqual(labels[1], "A点纵坐标 Xa")
        self.assertEqual(labels[9], "b(1) 测站 A")
        self.assertEqual(labels[14], "b(6) 测站 P2")
        for control in ["FigureList", "AddFigure", "RemoveFigure", "OpenJob", "SaveJob", "FieldBook", "Network", "Level", "CalculateFromTable"]:
            self.assertTrue(p.js("return !!document.getElementById(arguments[0])", control), control)
        # Tab from the figure list reaches the cells in reading order.
        p.js("document.getElementById('FigureList').focus()")
        order = []
        for _ in range(26):
            order.append(p.js("return document.activeElement.id"))
            type_keys(self.driver, Keys.TAB)
        self.assertEqual(order, ["FigureList", "AddFigure", "RemoveFigure", "OpenJob", "SaveJob", "FieldBook", "Network", "Level"] + CELLS
                         + ["CalculateFromTable"])

    def test_table_route_shows_the_windows_texts(self):
        for values, texts in real_figures():
            self.type_figure(values)
            self.assertIsNone(self.calculate_from_table())
            fields = self.page.fields()
            self.assertEqual(fields, texts, values[0])
            self.assertIn("按表计算（", self.status())

    def test_worked_run_from_the_table(self):
        self.type_figure(WORKED_FIGURE)
        self.assertIsNone(self.calculate_from_table())
        self.assertEqual(self.page.fields(), WORKED_TEXTS)
        if SCREENSHOT:
            type_keys(self.driver, Keys.SHIFT, into=self.driver.find_element(By.ID, "CalculateFromTable"))  # focus off the cells
            self.driver.find_element(By.ID, "app").screenshot(SCREENSHOT)

    def test_the_prompts_fill_the_table_as_the_table_fills_the_window(self):
        self.page.calculate(WORKED_RUN)
        self.assertEqual(self.cells()[1:], WORKED_FIGURE[1:])
        self.assertEqual(self.page.fields(), WORKED_TEXTS)
        self.assertIn("逐项输入（", self.status())
        self.page = Page(self.driver)  # a new page: the window empty, the table kept
        self.assertEqual(self.cells()[1:], WORKED_FIGURE[1:])
        self.assertIsNone(self.calculate_from_table())
        self.assertEqual(self.page.fields(), WORKED_TEXTS)

    def test_the_status_line_names_a_suspected_blunder(self):
        p = self.page
        report = lambda: p.js("return document.getElementById('ReportContent').textContent")
        values = list(real_figures()[0][0])
        self.type_figure(values)
        self.assertIsNone(self.calculate_from_table())
        self.assertIn("结论：未发现粗差（未评定等级）。", self.status())
        self.driver.find_element(By.ID, "Report").click()
        p.wait(lambda: not p.js("return document.getElementById('reportView').hidden"), "the report")
        self.assertIn("结论：未发现粗差", report())
        # b(3) typed 25.50259 for 25.05259: calculated, the slip named on the
        # status line, and the report shown rebuilt at once.
        values[11] = "25.50259"
        self.type_figure(values)
        self.assertIsNone(self.calculate_from_table())
        self.assertIn("完成：", self.status())
        self.assertIn("结论：b(3) 可能有粗差，约 +27", self.status())
        p.wait(lambda: "结论：b(3) 可能有粗差" in report(), "the report rebuilt after the calculation")
        self.assertNotIn("未发现粗差", report())

    def test_a_stop_and_a_refused_cell(self):
        values = list(WORKED_FIGURE)
        values[3:5] = ["1000", "1000"]  # B on A
        self.type_figure(values)
        stop = self.calculate_from_table()
        self.assertTrue(stop and stop.startswith("计算中止："), stop)
        self.assertIn("中止：", self.status())
        values[1] = ""
        self.type_figure(values)
        self.assertIsNone(self.calculate_from_table())
        self.assertEqual(self.status(), "A点纵坐标 Xa：未填写。")
        self.assertEqual(self.page.js("return document.activeElement.id"), "EntryXa")
        # A field book's angle becomes packed when its cell is left; 60 minutes are refused.
        self.type_figure(WORKED_FIGURE[:9] + ["45°0′4″", "45 0 0", "45-00-00"] + WORKED_FIGURE[12:])
        self.assertEqual(self.cells()[9:12], ["45.0004", "45.0000", "45.0000"])
        self.type_figure(WORKED_FIGURE[:16] + ["45.6002"])
        self.assertEqual(self.status(), "b(8) 测站 A：“45.6002”中的分是 60，分和秒都应小于 60。")

    def test_jobs_open_save_and_survive_a_reload(self):
        figures = [WORKED_FIGURE, ["东山 三角网", "3512345.678", "39487654.321", "3513537.903", "39488602.660",
                                   "北山", "甲", "南岗", "乙"] + WORKED_FIGURE[9:], ["=A1"] + WORKED_FIGURE[1:]]
        text = job_file(figures).replace("=A1", "'=A1")
        for name, data, answer in (("utf8.csv", text.encode("utf-8"), None),
                                   ("gbk.csv", text[1:].encode("gb18030"), "openReplace")):
            self.page = Page(self.driver)
            self.open_file(name, data, answer)
            self.assertEqual(self.status(), "已打开 %s：3 个图形。" % name)
            self.assertEqual(self.page.js("return document.getElementById('FigureList').options.length"), 3)
            self.assertEqual(self.cells(), WORKED_FIGURE)
            Select(self.driver.find_element(By.ID, "FigureList")).select_by_index(1)
            self.assertEqual(self.cells(), figures[1])
        # Kept across a reload, then saved as the same file.
        self.page = Page(self.driver)
        self.assertEqual(self.page.js("return document.getElementById('FigureList').options.length"), 3)
        saved = os.path.join(self.folder, "示例.csv")
        if os.path.exists(saved):
            os.remove(saved)
        self.driver.find_element(By.ID, "SaveJob").click()
        self.page.wait(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, "the download")
        self.assertEqual(self.status(), "已保存到 浏览器的下载文件夹（示例.csv）：3 个图形。")
        def downloaded():
            with open(saved, "rb") as f:
                return f.read()
        self.page.wait(lambda: downloaded() == text.encode("utf-8"), "the whole download", 5)
        # Removing a figure with inputs asks first.
        count = lambda: self.page.js("return document.getElementById('FigureList').options.length")
        for answer, left in (("dismiss", 3), ("accept", 2)):
            self.driver.find_element(By.ID, "RemoveFigure").click()
            self.page.wait(lambda: self.page.alert() is not None, "the question before removing")
            getattr(self.page.alert(), answer)()
            self.page.wait(lambda: count() == left, "%d figures" % left)
        self.open_file("utf8-again.csv", text.encode("utf-8"), "openReplace")
        # A broken file changes nothing and says why.
        self.open_file("broken.csv", b"name,Xa\r\n1,2\r\n")
        self.assertEqual(self.status(), "broken.csv：第 1 行（标题行）缺少列“Ya”，没有打开。")
        self.assertEqual(self.cells(), WORKED_FIGURE)
        self.assertEqual(self.page.js("return document.getElementById('FigureList').options.length"), 3)


    def test_an_unreadable_kept_job_is_set_aside(self):
        damaged = ['name,Xa\n"unclosed', 'name\n"again']
        for n, text in enumerate(damaged):
            self.page.js("localStorage.setItem('kestavo.job', arguments[0])", text)
            self.page = Page(self.driver)
            self.assertTrue(self.status().startswith("上次的作业无法读入"), self.status())
            self.type_figure(WORKED_FIGURE)  # stores a new job
        # Each copy kept, the second beside the first.
        self.assertEqual(self.page.js("return localStorage.getItem('kestavo.job.unreadable')"), damaged[0])
        self.assertEqual(self.page.js("return localStorage.getItem('kestavo.job.unreadable.2')"), damaged[1])

    def test_the_grade_can_be_chosen_and_left_again(self):
        self.type_figure(real_figures()[0][0])
        grade = Select(self.driver.find_element(By.ID, "Grade"))
        for name, says in (("二等", "超限（二等）"), ("不评定", "（未评定等级）"), ("三等", "合格（三等）"),
                           ("不评定", "（未评定等级）")):
            grade.select_by_visible_text(name)
            self.assertIsNone(self.calculate_from_table())
            self.assertIn(says, self.status(), name)

    def test_project_details_and_known_points(self):
        p = self.page
        self.type_figure(real_figures()[0][0])
        # 项目信息…, for every figure; kept with the job, shown in the report.
        self.driver.find_element(By.ID, "AddFigure").click()
        self.driver.find_element(By.ID, "Details").click()
        p.wait(lambda: p.js("return document.getElementById('detailsDialog').open"), "the details")
        type_keys(self.driver, "城东控制网", into=self.driver.find_element(By.ID, "DetailProject"))
        type_keys(self.driver, "王五", into=self.driver.find_element(By.ID, "DetailReviewer"))
        self.driver.find_element(By.ID, "DetailsEveryFigure").click()
        self.driver.find_element(By.ID, "detailsOk").click()
        p.wait(lambda: "城东控制网" in (p.js("return localStorage.getItem('kestavo.job')") or ""), "the details kept")
        kept = p.js("return localStorage.getItem('kestavo.job')")
        self.assertIn("project,grid,instrument,observer,observed,computer,checker,reviewer,grade", kept)
        self.assertEqual(kept.count("城东控制网"), 2)
        # 导入起算点…: A and B from a coordinate file in GB18030.
        path = os.path.join(self.folder, "points.dat")
        with open(path, "wb") as f:
            f.write("北岭,,39487654.321,3512345.678,\r\n乙,,39488602.660,3513537.903,\r\n".encode("gb18030"))
        self.driver.find_element(By.ID, "KnownPointsFile").send_keys(path)
        p.wait(lambda: p.js("return document.getElementById('knownPointsDialog').open"), "the points")
        self.driver.find_element(By.ID, "knownPointsOk").click()
        p.wait(lambda: self.cells()[8] == "北岭", "A's name")
        self.assertEqual(self.cells()[1:9], ["3512345.678", "39487654.321", "3513537.903", "39488602.660",
                                             "", "乙", "", "北岭"])
        Select(self.driver.find_element(By.ID, "FigureList")).select_by_index(0)
        self.driver.find_element(By.ID, "Report").click()
        p.wait(lambda: not p.js("return document.getElementById('reportView').hidden"), "the report")
        text = p.js("return document.getElementById('ReportContent').textContent")
        self.assertIn("项目名称：城东控制网", text)
        self.assertIn("王五", text)

    def test_opening_over_input_asks_first(self):
        """替换 / 追加 / 取消, the job and its kept copy untouched until answered."""
        two = job_file([WORKED_FIGURE, ["东山"] + WORKED_FIGURE[1:]]).encode("utf-8")
        kept = lambda: self.page.js("return localStorage.getItem('kestavo.job')")
        count = lambda: self.page.js("return document.getElementById('FigureList').options.length")
        for answer, figures, first in (("openReplace", 2, "示例"), ("openAppend", 3, "一号"),
                                       ("openCancel", 1, "一号"), ("Escape", 1, "一号")):
            self.page.js("localStorage.clear()")
            self.page = Page(self.driver)
            self.type_figure(["一号"] + WORKED_FIGURE[1:])
            before = kept()
            path = os.path.join(self.folder, "two.csv")
            with open(path, "wb") as f:
                f.write(two)
            status = self.status()
            self.driver.find_element(By.ID, "JobFile").send_keys(path)
            self.page.wait(lambda: self.page.js("return document.getElementById('openQuestion').open"),
                           "the question")
            self.assertIn("替换当前作业，还是追加到当前作业之后", self.page.js(
                "return document.getElementById('openText').textContent"))
            self.assertEqual(kept(), before)
            if answer == "Escape":
                type_keys(self.driver, Keys.ESCAPE)
            else:
                self.driver.find_element(By.ID, answer).click()
            self.page.wait(lambda: self.status() != status, "the answer")
            self.assertEqual(count(), figures, answer)
            Select(self.driver.find_element(By.ID, "FigureList")).select_by_index(0)
            self.assertEqual(self.cells()[0], first, answer)
            if figures == 1:
                self.assertEqual(kept(), before)
                self.assertTrue(self.status().startswith("没有打开 two.csv"), self.status())

    def test_the_table_and_the_window_never_silently_disagree(self):
        self.type_figure(WORKED_FIGURE)
        self.assertIsNone(self.calculate_from_table())
        self.assertNotIn("表中数据已改动", self.status())
        cell = self.driver.find_element(By.ID, "EntryB3")
        type_keys(self.driver, Keys.END, "1", into=cell)
        self.page.wait(lambda: "表中数据已改动" in self.status(), "the outdated window on the status line")
        self.assertRegex(self.status(), r"^表中数据已改动：窗口仍是 \d\d:\d\d:\d\d 的计算结果，请按表计算$")
        self.assertEqual(self.page.fields(), WORKED_TEXTS)
        self.driver.find_element(By.ID, "Report").click()
        self.page.wait(lambda: not self.page.js("return document.getElementById('reportView').hidden"), "the report")
        self.assertIn("此后表中数据已改动", self.page.js("return document.getElementById('ReportContent').textContent"))

    def test_a_cell_is_read_from_itself_and_enter_moves_on(self):
        self.type_figure(WORKED_FIGURE)
        # A change with no input event (a script's clear, some autofill):
        # the cell keeps what it now holds when it is left.
        self.driver.find_element(By.ID, "EntryN1").clear()
        self.driver.find_element(By.ID, "EntryN2").click()
        self.assertEqual(self.page.js("return document.getElementById('EntryN1').value"), "")
        self.page.js("const e = document.getElementById('EntryN3'); e.value = '南岗';"
                     "e.dispatchEvent(new Event('change'))")
        self.page = Page(self.driver)  # kept: the job as the cells held it
        self.assertEqual(self.cells()[5:8], ["", "B", "南岗"])
        # Enter moves to the next cell, as Tab does.
        self.driver.find_element(By.ID, "FigureName").click()
        for expected in CELLS[1:4]:
            type_keys(self.driver, Keys.ENTER)
            self.assertEqual(self.page.js("return document.activeElement.id"), expected)


class ReportPageTest(unittest.TestCase):
    """The report in the page: the drawing after a calculation, the report
    of the job's figures, its CSV as the command line writes it, and
    printing, which prints the report alone."""

    @classmethod
    def setUpClass(cls):
        cls.driver = chromium(1280, 900)
        cls.folder = tempfile.mkdtemp(prefix="report-", dir=SCRATCH)
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                   {"behavior": "allow", "downloadPath": cls.folder})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.page = Page(self.driver)
        self.page.js("localStorage.clear()")
        self.page = Page(self.driver)
        figures = [values for values, _ in real_figures()[:3]]
        figures[1] = ["<script>alert(1)</script>"] + figures[1][1:]
        self.job = os.path.join(self.folder, "three.csv")
        with open(self.job, "wb") as f:
            f.write(job_file(figures).encode("utf-8"))
        self.driver.find_element(By.ID, "JobFile").send_keys(self.job)
        self.page.wait(lambda: "3 个图形" in self.page.js("return document.getElementById('JobStatus').textContent"),
                       "the job to open")

    def printed(self, name):
        """The page printed to PDF, as text, page by page."""
        pdf = base64.b64decode(self.driver.execute_cdp_cmd("Page.printToPDF", {})["data"])
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(pdf)
        text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, check=True).stdout
        return text.decode("utf-8").split("\f")

    def test_drawing_report_csv_and_print(self):
        p = self.page
        self.assertTrue(p.js("return document.getElementById('FigurePlot').hidden"))
        self.driver.find_element(By.ID, "CalculateFromTable").click()
        p.wait(lambda: p.js("return document.body.dataset.busy") == "no", "the calculation")
        p.wait(lambda: not p.js("return document.getElementById('FigurePlot').hidden"), "the drawing")
        self.assertEqual(p.js("return document.querySelectorAll('#FigurePlot svg circle[id^=point-]').length"), 4)
        self.assertEqual(p.js("return document.querySelectorAll('#FigurePlot svg ellipse[id^=error-]').length"), 2)

        # The grade is each figure's own: 三等 for all three.
        for i in range(3):
            Select(self.driver.find_element(By.ID, "FigureList")).select_by_index(i)
            Select(self.driver.find_element(By.ID, "Grade")).select_by_visible_text("三等")
        Select(self.driver.find_element(By.ID, "FigureList")).select_by_index(0)
        self.assertEqual(Select(self.driver.find_element(By.ID, "Grade")).first_selected_option.text, "三等")
        self.driver.find_element(By.ID, "Report").click()
        p.wait(lambda: not p.js("return document.getElementById('reportView').hidden"), "the report")
        self.assertEqual(p.js("return document.querySelectorAll('#ReportContent section').length"), 3)
        self.assertEqual(p.js("return document.querySelectorAll('#ReportContent script').length"), 0)
        self.assertEqual(p.js("return document.querySelectorAll('#ReportContent section')[1]"
                              ".querySelector('p').textContent"), "图形：<script>alert(1)</script>")
        self.assertIn("等级：三等", p.js("return document.getElementById('ReportContent').textContent"))

        # 下载 CSV: what kestavo-report writes for the job, row for row. The
        # browser's maths library may differ from glibc's in a double's last
        # bits (an arctangent, a tangent), never in a text.
        saved = os.path.join(self.folder, "kestavo-report.csv")
        self.driver.find_element(By.ID, "DownloadCsv").click()
        expected = subprocess.run([REPORT, "--format", "csv", "--grade", "三等", self.job],
                                  capture_output=True).stdout
        self.assertTrue(expected.startswith(b"\xef\xbb\xbffigure,key,value,unit\r\n"))
        def downloaded():
            try:
                with open(saved, "rb") as f:
                    data = f.read()
                return data if data.endswith(b"\r\n") and data.count(b"\r\n") == expected.count(b"\r\n") else None
            except OSError:
                return None
        p.wait(lambda: downloaded() is not None, "the CSV download")
        self.assertEqual(p.js("return document.getElementById('JobStatus').textContent"),
                         "已下载报告到浏览器的下载文件夹（kestavo-report.csv）。")

        # 下载 DXF and 下载坐标: the figures where kestavo-report puts them.
        import ezdxf
        for button, name in (("DownloadDxf", "kestavo-report.dxf"), ("DownloadDat", "kestavo-report.dat")):
            self.driver.find_element(By.ID, button).click()
            path = os.path.join(self.folder, name)
            p.wait(lambda: os.path.exists(path) and os.path.getsize(path) > 0 and name in p.js(
                "return document.getElementById('JobStatus').textContent"), name)
        # The page judges the figures by the grade chosen above, as the
        # command does with it: a figure that does not pass is left out.
        want = subprocess.run([REPORT, "--format", "dat", "--encoding", "utf-8", "--grade", "三等", self.job],
                              capture_output=True).stdout
        with open(os.path.join(self.folder, "kestavo-report.dat"), "rb") as f:
            self.assertEqual(f.read(), want)
        drawing = ezdxf.readfile(os.path.join(self.folder, "kestavo-report.dxf"))
        # Each point a symbol inserted where the command's drawing has it.
        command_dxf = os.path.join(self.folder, "command.dxf")
        subprocess.run([REPORT, "--format", "dxf", "--grade", "三等", "-o", command_dxf, self.job],
                       capture_output=True)
        def inserts(d):
            return sorted((round(e.dxf.insert.x, 3), round(e.dxf.insert.y, 3)) for e in d.modelspace().query("INSERT"))
        self.assertTrue(inserts(drawing))
        self.assertEqual(inserts(drawing), inserts(ezdxf.readfile(command_dxf)))
        got_rows = downloaded().decode("utf-8").split("\r\n")
        for got, want in zip(got_rows, expected.decode("utf-8").split("\r\n")[:-1]):
            g, w = got.split(",", 3), want.split(",", 3)
            computed = w[3] in ("s", "m", "deg", "mm", "logunit") or (
                w[3] == "" and w[1] not in COLUMN_KEYS)  # m, rel.*, r*, wtest*
            if computed:
                self.assertEqual(g[:2] + g[3:], w[:2] + w[3:])
                self.assertAlmostEqual(float(g[2]), float(w[2]),
                                       delta=max(abs(float(w[2])) * 1e-13, 1e-13), msg=want)
            else:
                self.assertEqual(got, want)

        # Printing the page prints the report alone, each figure from a new page.
        pages = self.printed("report.pdf")
        text = "\n".join(pages)
        self.assertEqual(text.count("Kestavo 大地四边形平差成果"), 3)
        starts = [i for i, page in enumerate(pages) if "Kestavo 大地四边形平差成果" in page]
        self.assertEqual(len(starts), 3)
        for absent in ["按表计算", "报告…", "下载 CSV", "(观测角度)", "计 算"]:
            self.assertNotIn(absent, text)

    def test_printing_without_opening_the_report_prints_it(self):
        pages = self.printed("direct.pdf")
        text = "\n".join(pages)
        self.assertEqual(text.count("Kestavo 大地四边形平差成果"), 3)
        self.assertNotIn("按表计算", text)


AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core", "axe.min.js")


def serious_violations(driver):
    """axe-core on the page as it stands: the critical and serious
    violations of WCAG 2.2 A and AA and of axe's best practices, each as
    "rule: element, element"."""
    if not driver.execute_script("return !!window.axe"):
        with open(AXE, encoding="utf-8") as f:
            driver.execute_script(f.read())
    result = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document, {runOnly: {type: "tag", values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa",
                                                          "wcag22aa", "best-practice"]}})
          .then((r) => done(r.violations.filter((v) => v.impact === "critical" || v.impact === "serious")
                .map((v) => v.id + ": " + v.nodes.map((n) => n.target.join(" ")).join(", "))),
                (e) => done(["axe failed: " + e]));""")
    return result


class AccessibilityTest(unittest.TestCase):
    """axe-core finds no critical or serious violation on the page: idle,
    with a prompt open, with the question open, and after a calculation."""

    @classmethod
    def setUpClass(cls):
        cls.driver = chromium(1280, 900)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def test_every_state_of_the_wide_page(self):
        page = Page(self.driver)
        page.js("localStorage.clear()")
        page = Page(self.driver)
        self.assertEqual(serious_violations(self.driver), [], "idle")
        states = {}

        def look(p, message):
            if message == "请输入起始点 A 的纵座标 Xa:" and "prompt" not in states:
                states["prompt"] = serious_violations(self.driver)

        replies = ["<Cancel>", "<继续输入>"] + WORKED_RUN
        messages, stop = page.calculate(replies, look)
        self.assertIsNone(stop)
        self.assertEqual(states.get("prompt"), [], "a prompt open")
        self.assertEqual(serious_violations(self.driver), [], "after a calculation")
        # The question, open.
        self.driver.find_element(By.ID, "Command1").click()
        page.wait(lambda: page.opened("prompt"), "the first prompt")
        self.driver.find_element(By.ID, "promptCancel").click()
        page.wait(lambda: page.opened("cancelQuestion"), "the question")
        self.assertEqual(serious_violations(self.driver), [], "the question open")
        self.driver.find_element(By.ID, "abandon").click()
        page.wait(lambda: page.js("return document.body.dataset.busy") == "no", "the end")
        # The job panel with a report shown.
        self.driver.find_element(By.ID, "Report").click()
        page.wait(lambda: not page.js("return document.getElementById('reportView').hidden"), "the report")
        self.assertEqual(serious_violations(self.driver), [], "the report shown")


class PhoneViewTest(unittest.TestCase):
    """The page on a phone: one column of large cells and buttons, the
    results as a list, nothing to zoom, the window one tap away."""

    @classmethod
    def setUpClass(cls):
        cls.driver = chromium(390, 844, phone=True)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.page = Page(self.driver)
        self.page.js("localStorage.clear()")
        self.page = Page(self.driver)

    def visible(self, element_id):
        return self.page.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                            "return r.width > 0 && r.height > 0", element_id)

    def small_texts(self):
        """Visible texts under 16 CSS px, outside the window and the drawing."""
        return self.page.js("""
            const out = [];
            const walker = document.createTreeWalker(document.getElementById("app"), NodeFilter.SHOW_TEXT);
            for (let t = walker.nextNode(); t; t = walker.nextNode()) {
              const e = t.parentElement;
              if (!t.textContent.trim() || e.closest("#screen, svg, .visually-hidden")) continue;
              const r = e.getBoundingClientRect();
              if (r.width === 0 || r.height === 0) continue;
              const size = parseFloat(getComputedStyle(e).fontSize);
              if (size < 16) out.push(t.textContent.trim().slice(0, 20) + " " + size);
            }
            for (const e of document.querySelectorAll("#app input:not([type=file]), #app select")) {
              const r = e.getBoundingClientRect();
              if (r.width && r.height && !e.closest("#screen") && parseFloat(getComputedStyle(e).fontSize) < 16)
                out.push(e.id + " " + getComputedStyle(e).fontSize);
            }
            return out;""")

    def small_drawing_labels(self):
        """Labels of the drawings in the page drawn under 12 CSS px."""
        return self.page.js("""
            const out = [];
            for (const svg of document.querySelectorAll("#FigurePlot svg, #ReportContent svg")) {
              const r = svg.getBoundingClientRect();
              if (!r.width) continue;
              const units = svg.viewBox.baseVal.width;
              for (const t of svg.querySelectorAll("text")) {
                const px = parseFloat(getComputedStyle(t).fontSize) * r.width / units;
                if (px < 12) out.push(t.textContent.slice(0, 12) + " " + px.toFixed(1));
              }
            }
            return out;""")

    def beyond_the_screen(self):
        """Visible elements whose right edge is beyond the viewport outside a box that scrolls sideways."""
        return self.page.js("""
            const out = [];
            for (const e of document.querySelectorAll("#app *")) {
              const r = e.getBoundingClientRect();
              if (!r.width || !r.height || r.right <= innerWidth + 0.5) continue;
              let inside = false;
              for (let a = e.parentElement; a && !inside; a = a.parentElement)
                inside = ["auto", "scroll"].includes(getComputedStyle(a).overflowX) && a.getBoundingClientRect().right <= innerWidth + 0.5;
              if (!inside && !e.closest("#screen")) out.push((e.id || e.tagName) + " " + Math.round(r.right));
            }
            return out;""")

    def target_problems(self):
        """Visible commands smaller than 44 × 44 CSS px or nearer than 8 px to another."""
        return self.page.js("""
            const targets = [...document.querySelectorAll("button, select, input:not([type=file])")]
              .filter((e) => !e.closest("#screen") && !e.closest("dialog:not([open])"))
              .map((e) => [e.id || e.textContent, e.getBoundingClientRect()])
              .filter(([, r]) => r.width > 0 && r.height > 0);
            const out = [];
            for (const [id, r] of targets)
              if (r.width < 44 || r.height < 44) out.push(id + " " + Math.round(r.width) + "x" + Math.round(r.height));
            for (let i = 0; i < targets.length; i++)
              for (let j = i + 1; j < targets.length; j++) {
                const [a, p] = targets[i], [b, q] = targets[j];
                const dx = Math.max(q.left - p.right, p.left - q.right), dy = Math.max(q.top - p.bottom, p.top - q.bottom);
                if (Math.max(dx, dy) < 8) out.push(a + " near " + b);
              }
            return out;""")

    def test_a_calculation_from_the_table_and_its_report(self):
        p = self.page
        self.assertFalse(self.visible("form1"))
        for shown in ("jobPanel", "results", "ShowWindow", "CalculateFromTable"):
            self.assertTrue(self.visible(shown), shown)
        values, texts = real_figures()[1]
        for cell, value in zip(CELLS, values):
            element = self.driver.find_element(By.ID, cell)
            type_keys(self.driver, value, into=element)
            # The number pad for numbers, the plain keyboard for names.
            self.assertEqual(element.get_attribute("inputmode"),
                             None if cell in CELLS[:1] + CELLS[5:9] else "decimal", cell)
        self.driver.find_element(By.ID, "CalculateFromTable").click()
        p.wait(lambda: p.js("return document.body.dataset.busy") == "no", "the calculation")
        self.assertEqual(p.fields(), texts)
        # The results come into view: the first of them on the screen.
        p.wait(lambda: p.js("const r = document.querySelector('#results [data-field]').getBoundingClientRect();"
                            "return r.top >= 0 && r.bottom <= innerHeight"), "the first result in view")
        shown = p.js("const out = {}; for (const e of document.querySelectorAll('#results [data-field]'))"
                     " out[e.dataset.field] = e.textContent; return out")
        self.assertEqual(len(shown), 9 + 12)
        for field, text in shown.items():
            self.assertEqual(text, texts[field], field)
        # Nothing to zoom: no sideways scrolling; every text and command large enough.
        self.assertLessEqual(p.js("return document.documentElement.scrollWidth"), 390)
        self.assertEqual(self.small_texts(), [])
        self.assertEqual(self.target_problems(), [])
        self.assertEqual(self.small_drawing_labels(), [])
        self.assertEqual(serious_violations(self.driver), [], "after a calculation")
        # The report, in the same column.
        self.driver.find_element(By.ID, "Report").click()
        p.wait(lambda: self.visible("ReportContent"), "the report")
        self.assertLessEqual(p.js("return document.documentElement.scrollWidth"), 390)
        self.assertEqual(self.beyond_the_screen(), [])
        # No word of a table broken inside its cell ("点名" on two lines).
        self.assertEqual(p.js("""
            const out = [];
            for (const c of document.querySelectorAll("#ReportContent th, #ReportContent td")) {
              const t = c.textContent.trim();
              if (!t || /\s/.test(t) || t.length > 8) continue;
              const range = document.createRange();
              range.selectNodeContents(c);
              const tops = new Set([...range.getClientRects()].map(r => Math.round(r.top)));
              if (tops.size > 1) out.push(t);
            }
            return out;"""), [])
        # Every column of the report's tables can be scrolled to.
        self.assertEqual(p.js("""
            const box = document.getElementById("ReportContent"), out = [];
            box.scrollLeft = box.scrollWidth;
            const right = box.getBoundingClientRect().right;
            for (const t of box.querySelectorAll("table")) {
              const r = t.getBoundingClientRect();
              if (r.right > right + 1) out.push(t.rows[0].textContent.slice(0, 20));
            }
            box.scrollLeft = 0;
            return out;"""), [])
        self.assertEqual(self.small_drawing_labels(), [])
        self.assertEqual(self.target_problems(), [])
        self.assertEqual(self.small_texts(), [])
        self.assertEqual(serious_violations(self.driver), [], "the report shown")

    def _accept_alert(self):
        self.page.wait(lambda: self.page.alert() is not None, "the question")
        question = self.page.alert().text
        self.page.alert().accept()
        return question

    def test_the_field_book_typed_in_the_field(self):
        """手簿… on the phone: a round typed with key presses shows 2C as each
        reading is typed and 超限 when the round goes over; the readings
        survive a reload; a book for the whole figure fills B1..B8, asking
        before it replaces a value."""
        p = self.page
        values, _ = real_figures()[0]
        values = list(values)
        values[11] = "1.00000"  # b(3) typed wrong
        for cell, value in zip(CELLS, values):
            type_keys(self.driver, value, into=self.driver.find_element(By.ID, cell))
        self.driver.find_element(By.ID, "FieldBook").click()
        p.wait(lambda: self.visible("BookL1"), "the field book")
        self.assertFalse(self.visible("jobPanel"))
        self.assertEqual(self.driver.find_element(By.ID, "BookL1").get_attribute("inputmode"), "decimal")
        text = lambda i: p.js("return document.getElementById(arguments[0]).textContent", i)
        # A at P1: 0°00′06″ / 180°00′12″; Enter moves on down the face-left column.
        type_keys(self.driver, "0.0006", Keys.ENTER, into=self.driver.find_element(By.ID, "BookL1"))
        self.assertEqual(p.js("return document.activeElement.id"), "BookL2")
        type_keys(self.driver, "180.0012", into=self.driver.find_element(By.ID, "BookR1"))
        p.wait(lambda: text("Book2C1") == "-6.0″", "2C as the reading is typed")
        self.assertEqual(text("BookMean1"), "0°00′09.0″")
        self.assertTrue(text("BookState").startswith("未完成"))
        for row, (left, right) in enumerate(SLIPPED_ROUND[1:], 2):
            type_keys(self.driver, left, into=self.driver.find_element(By.ID, "BookL%d" % row))
            type_keys(self.driver, right, into=self.driver.find_element(By.ID, "BookR%d" % row))
        p.wait(lambda: text("BookState") == "超限", "超限 as the round goes over")
        self.assertEqual([text("Book2C%d" % i) for i in (1, 2, 3)], SLIPPED_ROUND_2C)
        self.assertIn(SLIPPED_ROUND_ADVICE, text("BookStationLines"))
        self.assertEqual(self.beyond_the_screen(), [])
        self.assertEqual(self.small_texts(), [])
        self.assertEqual(self.target_problems(), [])
        self.assertEqual(serious_violations(self.driver), [], "the field book")
        if os.environ.get("KESTAVO_BOOK_SHOT"):
            self.driver.find_element(By.ID, "BookL1").click()
            self.driver.save_screenshot(os.environ["KESTAVO_BOOK_SHOT"])

        # Kept across a reload.
        self.page = p = Page(self.driver)
        self.driver.find_element(By.ID, "FieldBook").click()
        p.wait(lambda: p.js("return document.getElementById('BookR3').value") == "267.0014", "the kept readings")

        # A book for the whole figure, then 填入角度.
        path = os.path.join(SCRATCH, "book.csv")
        with open(path, "w", encoding="utf-8", newline="") as f:
            f.write(field_book_maker.book_file(field_book_maker.rows(real_figures()[0][0][9:17])))
        self.driver.find_element(By.ID, "BookFile").send_keys(path)
        self.assertIn("替换全部读数", self._accept_alert())
        p.wait(lambda: "已打开观测手簿" in text("BookStatus"), "the book to be read")
        self.driver.find_element(By.ID, "FillAngles").click()
        self.assertIn("b(3) 1.00000 → " + real_figures()[0][0][11], self._accept_alert())
        p.wait(lambda: "已由观测手簿填入角度" in text("BookStatus"), "the angles")
        self.driver.find_element(By.ID, "CloseBook").click()
        p.wait(lambda: self.visible("jobPanel"), "the job again")
        self.assertEqual([p.js("return document.getElementById(arguments[0]).value", c) for c in CELLS[9:17]],
                         real_figures()[0][0][9:17])

    def keyboard_up(self, up):
        """The on-screen keyboard's space taken: 390 × 520 seen of 390 × 844,
        as Chromium on a phone gives the page with the keyboard up
        (interactive-widget=resizes-content)."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 520 if up else 844, "deviceScaleFactor": 3, "mobile": True})

    def seen(self, element_id):
        """Whether the element lies whole within what is seen (the visual viewport)."""
        return self.page.js("""
            const r = document.getElementById(arguments[0]).getBoundingClientRect(), v = visualViewport;
            return r.height > 0 && r.top >= v.offsetTop - 0.5 && r.bottom <= v.offsetTop + v.height + 0.5""", element_id)

    def test_a_round_typed_in_observing_order_with_its_state_in_view(self):
        """A round typed as it is observed, 盘左 down the targets and 盘右 back
        up, with one Enter a cell and the keyboard up: every Enter lands on
        the next cell, and the round's state (2C, closures, 合格/超限) stays
        in view above the keyboard, never over the cell typed in; its marks
        worded and coloured."""
        p = self.page
        self.driver.find_element(By.ID, "FieldBook").click()
        p.wait(lambda: self.visible("BookL1"), "the field book")
        order = [("BookL1", "0.0006"), ("BookL2", "52.0012"), ("BookL3", "87.0030"), ("BookL4", "0.0010"),
                 ("BookR4", "180.0014"), ("BookR3", "267.0038"), ("BookR2", "232.0017"), ("BookR1", "180.0012")]
        self.keyboard_up(True)
        try:
            p.wait(lambda: p.js("return innerHeight") == 520, "the keyboard's space taken")
            self.driver.find_element(By.ID, "BookL1").click()
            for cell, value in order:
                p.wait(lambda: p.js("return document.activeElement.id") == cell, "Enter on to " + cell)
                type_keys(self.driver, value)
                p.wait(lambda: self.seen("BookRoundState") and self.seen(cell), "the state and " + cell + " in view")
                self.assertFalse(p.js("""
                    const a = document.getElementById("BookRoundState").getBoundingClientRect(),
                          b = document.getElementById(arguments[0]).getBoundingClientRect();
                    return a.bottom > b.top && b.bottom > a.top""", cell), cell + " under the state")
                if cell != "BookR1":
                    type_keys(self.driver, Keys.ENTER)
            text = lambda i: p.js("return document.getElementById(arguments[0]).textContent", i)
            p.wait(lambda: text("BookState") == "合格", "the round judged")
            marks = p.js("return [...document.querySelectorAll('#BookMarks li')].map(e => [e.textContent,"
                         " getComputedStyle(e).color, e.hasAttribute('data-over')])")
            self.assertEqual([m[0] for m in marks], ["2C互差 4.0″ 合格", "归零差 盘左 4.0″ 合格", "盘右 2.0″ 合格"])
            self.assertTrue(all(m[1] == "rgb(27, 94, 32)" and not m[2] for m in marks), marks)
            self.assertEqual([p.js("return document.getElementById(arguments[0]).value", c) for c, _ in order],
                             [v for _, v in order])
            # Enter after the round's last reading: the next round, at its first cell.
            type_keys(self.driver, Keys.ENTER)
            p.wait(lambda: "第 2 测回" in text("BookTitle") and p.js("return document.activeElement.id") == "BookL1",
                   "the next round")
            type_keys(self.driver, "90.0020")
            p.wait(lambda: self.seen("BookRoundState") and self.seen("BookL1"), "the state in view")
            # A slip: marked 超限 in words and in red.
            Select(self.driver.find_element(By.ID, "BookRound")).select_by_index(0)
            p.wait(lambda: p.js("return document.getElementById('BookR3').value") == "267.0038", "round 1 again")
            cell = self.driver.find_element(By.ID, "BookR3")
            cell.clear()
            type_keys(self.driver, "267.0014", into=cell)
            p.wait(lambda: text("BookState") == "超限", "超限")
            over = p.js("return [...document.querySelectorAll('#BookMarks li[data-over]')].map(e => [e.textContent,"
                        " getComputedStyle(e).color])")
            self.assertEqual(over, [["2C互差 22.0″ 超限", "rgb(176, 0, 32)"]])
            self.assertTrue(self.seen("BookRoundState"))
        finally:
            self.keyboard_up(False)

    def test_the_window_is_one_tap_away_with_its_prompts(self):
        p = self.page
        self.assertEqual(serious_violations(self.driver), [], "idle")
        self.driver.find_element(By.ID, "ShowWindow").click()
        p.wait(lambda: self.visible("form1"), "the window")
        self.assertFalse(self.visible("jobPanel"))
        keyboards = {}

        audits = {}

        def look(page, message):
            keyboards.setdefault(message, page.js("return document.getElementById('promptReply').inputMode"))
            if len(keyboards) == 1:
                top = page.js("return document.getElementById('prompt').getBoundingClientRect().top")
                keyboards["top"] = top
                audits["a prompt open"] = serious_violations(self.driver)
            if message.startswith("已经输入的起始点 A 的纵座标 Xa") and "shown" not in keyboards:
                # The value to confirm, large under the unchanged question.
                keyboards["shown"] = page.js("const e = document.getElementById('promptValue');"
                                             "return [e.textContent, parseFloat(getComputedStyle(e).fontSize)]")
                audits["a question open"] = serious_violations(self.driver)

        messages, stop = p.calculate(WORKED_RUN, look)
        self.assertEqual(audits, {"a prompt open": [], "a question open": []})
        self.assertEqual(keyboards["shown"][0], WORKED_RUN[0])
        self.assertGreaterEqual(keyboards["shown"][1], 24)
        self.assertIsNone(stop)
        self.assertEqual(p.fields(), WORKED_TEXTS)
        self.assertEqual(keyboards["请输入起始点 A 的纵座标 Xa:"], "decimal")
        self.assertEqual(keyboards["请由第一个待定点开始以顺时针次序输入各个待定点的点名 na(i)，最后输入起算点A的点名"],
                         "text")
        self.assertLess(keyboards["top"], 60)  # at the top, above an on-screen keyboard
        self.driver.find_element(By.ID, "ShowWindow").click()
        p.wait(lambda: self.visible("jobPanel"), "the table again")
        self.assertEqual(self.driver.find_element(By.ID, "EntryXb").get_attribute("value"), "1000")


class SiteTest(unittest.TestCase):
    """build-web/site/, served from 127.0.0.1: it installs, keeps itself
    with its service worker, and works with the server gone."""

    @classmethod
    def setUpClass(cls):
        cls.driver = chromium(1280, 900)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def test_installs_and_works_offline(self):
        server = LocalServer(os.path.join(os.path.dirname(PAGE), "site"))
        address = server.address
        try:
            page = Page(self.driver, address)
            self.assertTrue(self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "navigator.serviceWorker.ready.then(() => done(true), () => done(false));"))
            page = Page(self.driver, address)  # loaded again, now through the worker
            page.wait(lambda: page.js("return !!navigator.serviceWorker.controller"), "the worker to keep the page")
            installability = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
            self.assertEqual(installability.get("installabilityErrors"), [])
            manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
            self.assertEqual(manifest.get("errors"), [])
            # Connections to another origin are refused here too.
            refused = self.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                fetch("http://localhost:9/x").then(() => done("fetched"), () => done("refused"));""")
            self.assertEqual(refused, "refused")
        finally:
            server.close()
        # The server is gone: the kept site opens and calculates.
        page = Page(self.driver, address)
        messages, stop = page.calculate(WORKED_RUN)
        self.assertIsNone(stop)
        self.assertEqual(page.fields(), WORKED_TEXTS)


WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
WEBKIT_BROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class WebKitDriver:
    """WebKit, the engine of every iPhone browser, for a test class.
    WebKitWebDriver needs an X server; its window cannot be narrower than
    about 450 px, so the phone is a 390 × 844 frame holding the page."""

    @classmethod
    def setUpClass(cls):
        cls.xvfb = None
        if not os.environ.get("DISPLAY"):
            # A display number no other X server holds, which Xvfb writes
            # to the pipe once it is ready for clients.
            ready, told = os.pipe()
            cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(told), "-screen", "0", "1280x900x24",
                                         "-nolisten", "tcp"], pass_fds=(told,),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(told)
            with os.fdopen(ready, "rb") as pipe:
                # A busy machine may take a while; a server that hangs, not forever.
                told_in_time = select.select([pipe], [], [], 30)[0]
                number = pipe.readline().strip().decode() if told_in_time else ""
            if not number:
                cls.xvfb.kill()
                cls.xvfb.wait()
                raise RuntimeError("Xvfb did not start within 30 s")
            os.environ["DISPLAY"] = ":" + number
        from selenium.webdriver import WebKitGTK
        from selenium.webdriver.webkitgtk.options import Options
        options = Options()
        options.binary_location = WEBKIT_BROWSER
        options.add_argument("--automation")
        deadline = time.monotonic() + 30  # the X server may take a moment on a busy machine
        while True:
            try:
                cls.driver = WebKitGTK(executable_path=WEBKIT_DRIVER, options=options)
                break
            except Exception:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.2)
        cls.driver.set_window_size(1280, 900)
        # The page and a phone-sized frame around it, from one local server.
        cls.folder = tempfile.mkdtemp(prefix="webkit-", dir=SCRATCH)
        with open(PAGE, "rb") as source, open(os.path.join(cls.folder, "kestavo.html"), "wb") as copy:
            copy.write(source.read())
        with open(os.path.join(cls.folder, "phone.html"), "w", encoding="utf-8") as f:
            f.write('<!doctype html><meta charset="utf-8"><title>phone</title><body style="margin:0">'
                    '<iframe id="phone" src="kestavo.html" style="width:390px;height:844px;border:0"></iframe>')

        cls.server = LocalServer(cls.folder)
        cls.address = cls.server.address

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.close()
        if cls.xvfb:
            # Ended gently, so that it takes its lock and socket with it.
            cls.xvfb.terminate()
            try:
                cls.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                cls.xvfb.kill()
                cls.xvfb.wait()
            del os.environ["DISPLAY"]

    def fresh_page(self):
        page = Page(self.driver, self.address + "kestavo.html")
        page.js("localStorage.clear()")
        return Page(self.driver, self.address + "kestavo.html")


@unittest.skipUnless(os.path.exists(WEBKIT_DRIVER), "webkit2gtk-driver is not installed")
class WebKitTest(WebKitDriver, unittest.TestCase):
    """The same page in WebKit: the dialogs, the table route and the phone
    view give the window's texts."""

    def calculate_from_table(self, page, values):
        for cell, value in zip(CELLS, values):
            page.js("const e = document.getElementById(arguments[0]); e.value = arguments[1];"
                    "e.dispatchEvent(new Event('input')); e.dispatchEvent(new Event('change'));", cell, value)
        self.driver.find_element(By.ID, "CalculateFromTable").click()
        page.wait(lambda: page.js("return document.body.dataset.busy") == "no", "the calculation")

    def test_the_dialogs_give_the_worked_run(self):
        page = self.fresh_page()
        messages, stop = page.calculate(WORKED_RUN)
        self.assertIsNone(stop)
        self.assertEqual(page.fields(), WORKED_TEXTS)

    def test_the_table_gives_the_five_figures(self):
        page = self.fresh_page()
        for values, texts in real_figures():
            self.calculate_from_table(page, values)
            self.assertEqual(page.fields(), texts, values[0])

    def test_the_phone_view(self):
        self.driver.get(self.address + "phone.html")
        self.driver.switch_to.frame(self.driver.find_element(By.ID, "phone"))
        try:
            page = Page.__new__(Page)
            page.d = self.driver
            page.wait(lambda: page.js("return document.body.dataset.ready") == "yes", "the page in the frame")
            self.assertEqual(page.js("return document.documentElement.clientWidth"), 390)
            self.assertEqual(page.js("return document.getElementById('form1').getBoundingClientRect().width"), 0)
            values, texts = real_figures()[3]
            self.calculate_from_table(page, values)
            self.assertEqual(page.fields(), texts)
            shown = page.js("const out = {}; for (const e of document.querySelectorAll('#results [data-field]'))"
                            " out[e.dataset.field] = e.textContent; return out")
            self.assertEqual(shown, {k: texts[k] for k in shown})
            self.assertEqual(page.js("return document.documentElement.scrollWidth"), 390)
        finally:
            self.driver.switch_to.default_content()

    def test_a_round_typed_in_the_field_book(self):
        self.fresh_page()
        self.driver.get(self.address + "phone.html")
        self.driver.switch_to.frame(self.driver.find_element(By.ID, "phone"))
        try:
            page = Page.__new__(Page)
            page.d = self.driver
            page.wait(lambda: page.js("return document.body.dataset.ready") == "yes", "the page in the frame")
            text = lambda i: page.js("return document.getElementById(arguments[0]).textContent", i)
            self.driver.find_element(By.ID, "FieldBook").click()
            page.wait(lambda: page.js("return document.getElementById('BookL1').getBoundingClientRect().width > 0"),
                      "the field book")
            for row, (left, right) in enumerate(SLIPPED_ROUND, 1):
                type_keys(self.driver, left, into=self.driver.find_element(By.ID, "BookL%d" % row))
                type_keys(self.driver, right, into=self.driver.find_element(By.ID, "BookR%d" % row))
            page.wait(lambda: text("BookState") == "超限", "超限 as the round goes over")
            self.assertEqual([text("Book2C%d" % i) for i in (1, 2, 3)], SLIPPED_ROUND_2C)
            self.assertIn(SLIPPED_ROUND_ADVICE, text("BookStationLines"))
            self.assertEqual(page.js("return document.documentElement.scrollWidth"), 390)
        finally:
            self.driver.switch_to.default_content()


FIREFOX = "/usr/bin/firefox-esr"
FIREFOX_DRIVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox_driver.mjs")


@unittest.skipUnless(os.path.exists(FIREFOX), "firefox-esr is not installed")
class FirefoxTest(unittest.TestCase):
    """The same page in Firefox: the worked run through the prompts, the
    five asymmetric figures from the table, and the phone view at 390 × 844
    give the window's texts. Debian has no geckodriver; firefox_driver.mjs
    drives Firefox over WebDriver BiDi and reports what the page showed."""

    def test_the_same_texts_in_firefox(self):
        figures = real_figures()
        runs = ([{"kind": "prompts", "replies": WORKED_RUN}]
                + [{"kind": "table", "values": values} for values, _ in figures]
                + [{"kind": "table", "values": figures[2][0], "width": 390, "height": 844}])
        done = subprocess.run(["node", FIREFOX_DRIVER, PAGE], input=json.dumps(runs), capture_output=True,
                              text=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        shown = json.loads(done.stdout)
        self.assertEqual(shown[0]["fields"], WORKED_TEXTS)
        for (values, texts), page in zip(figures, shown[1:6]):
            self.assertEqual(page["fields"], texts, values[0])
            self.assertTrue(page["windowShown"])
        phone, texts = shown[6], figures[2][1]
        self.assertFalse(phone["windowShown"])
        self.assertEqual(phone["fields"], texts)
        self.assertEqual(len(phone["results"]), 21)
        self.assertEqual(phone["results"], {k: texts[k] for k in phone["results"]})
        self.assertLessEqual(phone["scrollWidth"], 390)

    def test_a_round_typed_in_the_field_book(self):
        runs = [{"kind": "book", "readings": SLIPPED_ROUND, "width": 390, "height": 844}]
        done = subprocess.run(["node", FIREFOX_DRIVER, PAGE], input=json.dumps(runs), capture_output=True,
                              text=True, timeout=600)
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        book = json.loads(done.stdout)[0]
        self.assertEqual(book["book"]["twoC"], SLIPPED_ROUND_2C)
        self.assertEqual(book["book"]["means"][0], "0°00′09.0″")
        self.assertEqual(book["book"]["state"], "超限")
        self.assertIn(SLIPPED_ROUND_ADVICE, book["book"]["lines"])
        self.assertLessEqual(book["scrollWidth"], 390)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + CHOSEN, verbosity=2)
