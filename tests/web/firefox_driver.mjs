// Drives the page in Firefox (Debian's firefox-esr, over WebDriver BiDi
// with puppeteer-core) for the browser tests, which say what to do and
// check what comes back: reads a list of runs as JSON on standard input,
// writes what the page showed after each as JSON on standard output.
//   node firefox_driver.mjs PAGE.html < runs.json
// A run: {"kind": "prompts", "replies": [...]} answers the window's prompts
// (each reply typed and confirmed with Enter); {"kind": "table", "values":
// [...], "width": 390, "height": 844} types a figure into the table at that
// size and presses 按表计算; {"kind": "book", "readings": [[L, R], ...],
// "width": 390, "height": 844} opens 手簿… and types the first round at
// station A with key presses, reporting what the view shows once the last
// row is reduced; {"kind": "file", "view": "Network", "name": ..., "base64":
// ..., "width": ..., "height": ...} opens 控制网… (or 水准网… for "Level"),
// chooses the file through the view's file input, calculates, and reports
// the bytes the CSV download hands the browser (base64) and the status.
import { readFileSync } from "node:fs";
import puppeteer from "puppeteer-core";

const page_ = process.argv[2];
const runs = JSON.parse(readFileSync(0, "utf8"));
const cells = ["FigureName", "EntryXa", "EntryYa", "EntryXb", "EntryYb", "EntryN1", "EntryN2", "EntryN3",
  "EntryN4", "EntryB1", "EntryB2", "EntryB3", "EntryB4", "EntryB5", "EntryB6", "EntryB7", "EntryB8"];
const browser = await puppeteer.launch({ browser: "firefox", executablePath: "/usr/bin/firefox-esr", headless: true });

async function open(width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  await page.goto("file://" + page_);
  await page.waitForFunction(() => document.body.dataset.ready === "yes", { timeout: 20000 });
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.ready === "yes", { timeout: 20000 });
  return page;
}

const shown = (page) => page.evaluate(() => {
  const fields = {};
  for (const e of document.querySelectorAll("#form1 input")) fields[e.id] = e.value;
  const results = {};
  for (const e of document.querySelectorAll("#results [data-field]")) results[e.dataset.field] = e.textContent;
  return {
    fields, results, scrollWidth: document.documentElement.scrollWidth,
    windowShown: document.getElementById("form1").getBoundingClientRect().width > 0,
    book: {
      state: document.getElementById("BookState").textContent,
      twoC: [1, 2, 3].map((i) => document.getElementById("Book2C" + i).textContent),
      means: [1, 2, 3].map((i) => document.getElementById("BookMean" + i).textContent),
      lines: document.getElementById("BookStationLines").textContent,
    },
  };
});

// A file chosen in the input `id`, as the file chooser hands it over.
function chooseFile(id, name, base64) {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const chosen = new DataTransfer();
  chosen.items.add(new File([bytes], name));
  const input = document.getElementById(id);
  input.files = chosen.files;
  input.dispatchEvent(new Event("change"));
}

// What the page hands the browser to download, kept as base64 in window.captured.
function captureDownloads() {
  Kestavo.download = (name, bytes) => {
    let text = "";
    for (let i = 0; i < bytes.length; i += 4096) text += String.fromCharCode(...bytes.subarray(i, i + 4096));
    window.captured = { name, base64: btoa(text) };
  };
}

const out = [];
for (const run of runs) {
  const page = await open(run.width || 1280, run.height || 900);
  if (run.kind === "prompts") {
    // Clicks, not keys, on buttons: headless Firefox never has the focus.
    await page.click("#Command1");
    let seen = 0;  // openings of the prompt so far
    for (const reply of run.replies) {
      const opening = await page.waitForFunction((n) => {
        const d = document.getElementById("prompt");
        const k = Number(d.dataset.opened) || 0;
        return d.open && k > n ? k : 0;
      }, { timeout: 20000 }, seen);
      seen = await opening.jsonValue();
      await page.evaluate((text) => { document.getElementById("promptReply").value = text; }, reply);
      await page.click("#promptOk");
    }
    await page.waitForFunction(() => document.body.dataset.busy === "no", { timeout: 20000 });
  } else if (run.kind === "book") {
    await page.click("#FieldBook");
    await page.waitForFunction(() => document.getElementById("BookL1").getBoundingClientRect().width > 0,
      { timeout: 20000 });
    for (const [i, [left, right]] of run.readings.entries()) {
      await page.type(`#BookL${i + 1}`, left);
      await page.type(`#BookR${i + 1}`, right);
    }
    await page.waitForFunction((n) => document.getElementById("BookMean" + n).textContent !== "",
      { timeout: 20000 }, run.readings.length);
  } else if (run.kind === "file") {
    await page.click("#" + run.view);
    await page.evaluate(chooseFile, run.view + "File", run.name, run.base64);
    await page.waitForFunction((id, name) => document.getElementById(id).textContent.includes(name),
      { timeout: 20000 }, run.view + "Status", run.name);
    await page.click(`#${run.view}Calculate`);
    await page.waitForFunction((id) => document.querySelector(`#${id} tbody tr`), { timeout: 20000 },
      run.view === "Network" ? "NetworkPointResults" : "LevelPointResults");
    await page.evaluate(captureDownloads);
    await page.click(`#${run.view}DownloadCsv`);
    await page.waitForFunction(() => window.captured, { timeout: 20000 });
    out.push({ csv: await page.evaluate(() => window.captured.base64),
               status: await page.evaluate((id) => document.getElementById(id).textContent, run.view + "Status"),
               scrollWidth: await page.evaluate(() => document.documentElement.scrollWidth) });
    await page.close();
    continue;
  } else {
    for (const [i, value] of run.values.entries())
      await page.evaluate((id, text) => {
        const e = document.getElementById(id);
        e.value = text;
        e.dispatchEvent(new Event("input"));
        e.dispatchEvent(new Event("change"));
      }, cells[i], value);
    await page.click("#CalculateFromTable");
    await page.waitForFunction(() => document.body.dataset.busy === "no", { timeout: 20000 });
  }
  out.push(await shown(page));
  await page.close();
}
await browser.close();
process.stdout.write(JSON.stringify(out));
