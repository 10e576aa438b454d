#!/usr/bin/python3
"""The browser edition in a real headless Chromium, driven through its dialogs
as a user would: the worked run, an echo while its question is open, a stop,
the way out of a calculation, the page's controls, a small screen, End, and
the page opened from disk with the network off.

    /usr/bin/python3 tests/web/browser_test.py build-web/kestavo.html [screenshot.png]
"""
import functools
import http.server
import os
import sys
import tempfile
import threading
import unittest

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web/kestavo.html")
SCREENSHOT = sys.argv[2] if len(sys.argv) > 2 else None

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


def chromium(width=1000, height=860):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-dev-shm-usage", f"--window-size={width},{height}",
                 "--user-data-dir=" + tempfile.mkdtemp(prefix="kestavo-chromium-")]:
        options.add_argument(flag)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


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

    def opened(self, dialog):
        return self.js("const d = document.getElementById(arguments[0]);"
                       "return d.open ? Number(d.dataset.opened) : 0", dialog)

    def next_dialog(self, seen):
        """Waits for a dialog that was not open before and returns its id, or
        for the command to end and returns None."""
        found = {}

        def one_open():
            if self.js("return document.body.dataset.busy") == "no":
                found.update(id=None)
                return True
            for dialog in ("prompt", "cancelQuestion", "stopMessage"):
                count = self.opened(dialog)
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
                else:
                    self.d.switch_to.active_element.send_keys(Keys.ESCAPE if reply == "<Escape>" else Keys.ENTER)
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
            if reply:
                entry.send_keys(reply)
            if action is None:
                entry.send_keys(Keys.ENTER)
            elif action == "<Escape>":
                entry.send_keys(Keys.ESCAPE)
            elif action == "<Cancel>":
                self.d.find_element(By.ID, "promptCancel").click()
            elif action == "<Close>":
                self.d.find_element(By.ID, "promptClose").click()
        assert not replies, "replies left over: %r" % replies
        return messages, stop

    def check_question(self):
        assert self.js("return document.querySelector('#cancelQuestion p').textContent") == QUESTION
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
        if SCREENSHOT:
            self.driver.find_element(By.ID, "Command1").send_keys(Keys.SHIFT)  # focus off the fields
            self.driver.find_element(By.ID, "screen").screenshot(SCREENSHOT)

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
        for way_out in (["12<Escape>", "<放弃计算>"],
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
        self.assertEqual(self.driver.title, "Form1")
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
        # Tab order: Text1..Text18, the two buttons, then Text19..Text26.
        order = p.js("return [...document.querySelectorAll('[tabindex]')].filter(e => e.tabIndex > 0)"
                     ".sort((a, b) => a.tabIndex - b.tabIndex).map(e => e.id)")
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

    def test_small_screen_shows_the_whole_window(self):
        self.driver.set_window_size(520, 700)
        try:
            scale = self.page.js("const r = document.getElementById('form1').getBoundingClientRect();"
                                 "return [r.right, document.documentElement.clientWidth]")
            self.assertLessEqual(scale[0], scale[1] + 0.5)
        finally:
            self.driver.set_window_size(1000, 860)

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
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=os.path.dirname(PAGE))
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            page = Page(self.driver, "http://127.0.0.1:%d/%s" % (server.server_port, os.path.basename(PAGE)))
            page.calculate(WORKED_RUN)
            self.assertEqual(page.fields(), WORKED_TEXTS)
            errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
            self.assertEqual(errors, [])
        finally:
            server.shutdown()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
