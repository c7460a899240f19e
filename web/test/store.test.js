// The page's store under a stored text it cannot use: one value nested 10,000 levels deep once
// held the page on its loading screen at every start (the reader ran out of stack). The text is
// set aside whole, as it was, the game starts fresh with the notice that says so (once the first
// launch's consent step, which covers the screen, is answered), and a reload starts from what the
// game stored since. In chromium.
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const h = require("./harness");
const engines = require("./engines");

const dir = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
if (!fs.existsSync(path.join(dir, "index.html"))) {
  console.log(`web store test: ${dir} has no index.html; run make web first (skipped)`);
  process.exit(77);
}
const shots = process.env.SKIMBALL_WEB_SHOTS || "";
const START_MS = 120000;
const KEY = "skimball.prefs";
const NOTICE = "存档无法读取，原档已另存备份";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const call = (page, name, ret, types, args) =>
  page.evaluate((n, r, t, a) => Module.ccall(n, r, t, a), name, ret, types, args);

const state = async (page) => JSON.parse(await call(page, "skimball_state", "string", [], []));
const noticeText = async (page) =>
  (JSON.parse(await call(page, "skimball_label", "string", ["string"], ["Canvas/TextPrompt"]) || "null") || {}).text;

// Agrees on the consent step, tapping 同意 until the step is gone.
async function agree(page, seconds) {
  const end = Date.now() + seconds * 1000;
  for (let s = await state(page); s.consent; s = await state(page)) {
    if (Date.now() > end) throw new Error(`the consent step never went; last ${JSON.stringify(s)}`);
    const at = await page.evaluate(({ x, y }) => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
    }, s.overlayButton);
    await page.touchscreen.tap(at.x, at.y);
    await sleep(300);
  }
}

async function noticeShown(page, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const label = JSON.parse(await call(page, "skimball_label", "string", ["string"], ["Canvas/TextPrompt"]) || "null");
    if (label && label.text === NOTICE) return;
    if (Date.now() > end) throw new Error(`the notice "${NOTICE}" never showed; last ${JSON.stringify(label)}`);
    await sleep(100);
  }
}

(async () => {
  const server = await h.serve(dir);
  const chromium = await engines.chromium();
  let failed = false;
  try {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(engines.PHONE);
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    // Any page of the origin lets the text into its storage before the game's first start.
    await page.goto(`${server.url}no-such-page`);
    const deep = `{"Coin":${"[".repeat(10000)}${"]".repeat(10000)}}`;
    await page.evaluate((k, t) => localStorage.setItem(k, t), KEY, deep);

    await page.goto(`${server.url}?seed=7`, { waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: START_MS });
    // Under the consent step the notice could not be read: it waits.
    const asked = await state(page);
    assert.ok(asked.consent && asked.modal, `no consent step on the first launch; ${JSON.stringify(asked)}`);
    for (let i = 0; i < 10; ++i, await sleep(100))
      assert.notStrictEqual(await noticeText(page), NOTICE, "the notice showed under the consent step");
    await agree(page, 30);
    await noticeShown(page, 30);
    if (shots) fs.writeFileSync(path.join(shots, "chromium-store-set-aside.png"), await page.screenshot());
    const kept = await page.evaluate((k) => localStorage.getItem(`${k}.broken`), KEY);
    assert.ok(kept === deep, `the text set aside is not the one stored (${kept === null ? "none" : kept.length + " characters"})`);
    assert.deepStrictEqual(errors, [], "the page reported errors");

    // What the fresh start stored reads back: no second copy set aside, no notice.
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: START_MS });
    const stored = await page.evaluate((k) => JSON.parse(localStorage.getItem(k)), KEY);
    assert.ok(stored && typeof stored === "object", "the page stores again after the text was set aside");
    assert.strictEqual(await page.evaluate((k) => localStorage.getItem(`${k}.broken.2`), KEY), null,
                       "the reload set another copy aside");
    await context.close();
    console.log("web store test: passed");
  } catch (e) {
    failed = true;
    console.error(`web store test: ${e.stack || e}`);
  } finally {
    await chromium.close().catch((e) => console.error(`closing chromium: ${e}`));
    server.close();
  }
  process.exit(failed ? 1 : 0);
})();
