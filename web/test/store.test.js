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

const dir = h.buildDir("web store test");
const shots = process.env.SKIMBALL_WEB_SHOTS || "";
const START_MS = 120000;
const KEY = "skimball.prefs";
const NOTICE = "存档无法读取，原档已另存备份";

const noticeText = async (tab) => (await h.label(tab, "Canvas/TextPrompt") || {}).text;

async function noticeShown(tab, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const text = await noticeText(tab);
    if (text === NOTICE) return;
    if (Date.now() > end) throw new Error(`the notice "${NOTICE}" never showed; last ${JSON.stringify(text)}`);
    await h.sleep(100);
  }
}

h.runTest("web store test", dir, async ({ server, engine: chromium }) => {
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
  const tab = new engines.PuppeteerTab(page, true);
  // Under the consent step the notice could not be read: it waits.
  const asked = await h.state(tab);
  assert.ok(asked.consent && asked.modal, `no consent step on the first launch; ${JSON.stringify(asked)}`);
  for (let i = 0; i < 10; ++i, await h.sleep(100))
    assert.notStrictEqual(await noticeText(tab), NOTICE, "the notice showed under the consent step");
  await h.agree(tab);
  await noticeShown(tab, 30);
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
});
