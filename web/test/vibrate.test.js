// "震动" in the browser: the player switches it on in the settings, starts a run and lets the
// ball fall; the fall's vibration must reach navigator.vibrate as one short pulse, every
// vibration of the game one call. The page's navigator.vibrate is replaced by a counter before
// the game starts (headless chromium has no vibrator to watch).
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const h = require("./harness");
const engines = require("./engines");

const dir = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
if (!fs.existsSync(path.join(dir, "index.html"))) {
  console.log(`web vibration test: ${dir} has no index.html; run make web first (skipped)`);
  process.exit(77);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const SHOCK = "Canvas/MenuUI/SettingPage/Setting/ShockSwitch";
const state = async (page) => JSON.parse(await page.evaluate(() => Module.ccall("skimball_state", "string", [], [])));

async function until(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page);
    if (await test(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
    await sleep(100);
  }
}

async function tap(page, p) {
  const at = await page.evaluate(({ x, y }) => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
  }, p);
  await page.touchscreen.tap(at.x, at.y);
}

// Taps what `where` finds (a caption or an object path) until the game shows the effect; an
// advert covering the game meanwhile is closed first, as a player would.
async function tapUntil(page, where, effect, what, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const now = await state(page);
    if (await effect(now)) return now;
    if (now.modal) {
      await tap(page, now.overlayButton);
    } else {
      const found = await page.evaluate((w) => Module.ccall(w.includes("/") ? "skimball_where" : "skimball_find_button",
                                                             "string", ["string"], [w]), where);
      if (found) await tap(page, JSON.parse(found));
    }
    try {
      return await until(page, what, effect, 2);
    } catch (e) { /* covered or missed: again */ }
    if (Date.now() > end) throw new Error(`no tap led to ${what}; ${JSON.stringify(await state(page))}`);
  }
}

(async () => {
  const server = await h.serve(dir);
  const chromium = await engines.chromium();
  const browser = chromium.browser;
  let failed = false;
  try {
    const page = await browser.newPage();
    await page.setViewport(engines.PHONE);
    await page.evaluateOnNewDocument(() => {
      window.skimballVibrateCalls = [];
      navigator.vibrate = (pattern) => { window.skimballVibrateCalls.push(pattern); return true; };
    });
    await page.goto(`${server.url}?seed=7`, { waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: 60000 });
    await until(page, "the consent step of a first launch", (t) => t.consent, 20);
    await tapUntil(page, "", (t) => !t.consent, "the consent to be given");
    await tapUntil(page, "开始游戏", (t) => t.name !== "", "the login to be confirmed");
    // A first day: the sign-in offer comes up over the menu; 关闭 leaves it for later.
    const SIGN_IN = "Canvas/SignInPanel/Dialog/SignInCloseBtn";
    const signInUp = async () => !!(await page.evaluate((p) => Module.ccall("skimball_where", "string", ["string"], [p]), SIGN_IN));
    await page.waitForFunction((p) => !!Module.ccall("skimball_where", "string", ["string"], [p]), { timeout: 10000 }, SIGN_IN);
    await tapUntil(page, SIGN_IN, async () => !(await signInUp()), "the sign-in offer to close");
    const shown = async () => !!(await page.evaluate((p) => Module.ccall("skimball_where", "string", ["string"], [p]), SHOCK));
    await tapUntil(page, "设置", shown, "the settings page");
    const before = await tapUntil(page, SHOCK, (t) => t.shock === 1, "震动 to be switched on");
    assert.strictEqual(before.vibrations, 0, "nothing vibrates in the menu");
    await tapUntil(page, "开始", (t) => t.state === 1, "the run to start");
    // Nobody steers: the ball sinks and falls; the run ends as a loss.
    const lost = await tapUntil(page, "", (t) => t.state !== 1, "the fall to end the run", 120);
    assert.ok(!lost.won, `the run was won: ${JSON.stringify(lost)}`);
    const after = await until(page, "the fall's vibration", (t) => t.vibrations > 0, 10);
    const calls = await page.evaluate(() => window.skimballVibrateCalls);
    assert.strictEqual(calls.length, after.vibrations, `each vibration one call: ${JSON.stringify(calls)}`);
    for (const c of calls) assert.ok(typeof c === "number" && c > 0 && c <= 100, `not a short pulse: ${JSON.stringify(c)}`);
    console.log(`web vibration test: passed (${calls.length} pulse(s) of ${calls.join(", ")} ms)`);
  } catch (e) {
    failed = true;
    console.error(`web vibration test: ${e.stack || e}`);
  } finally {
    await chromium.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
})();
