// "震动" in the browser: the player switches it on in the settings, starts a run and lets the
// ball fall; the fall's vibration must reach navigator.vibrate as one short pulse, every
// vibration of the game one call. The page's navigator.vibrate is replaced by a counter before
// the game starts (headless chromium has no vibrator to watch).
"use strict";
const assert = require("assert");
const h = require("./harness");

const dir = h.buildDir("web vibration test");

const SHOCK = "Canvas/MenuUI/SettingPage/Setting/ShockSwitch";

h.runTest("web vibration test", dir, async ({ server, engine: chromium }) => {
  const tab = await chromium.newTab();
  const page = tab.page;
  await page.evaluateOnNewDocument(() => {
    window.skimballVibrateCalls = [];
    navigator.vibrate = (pattern) => { window.skimballVibrateCalls.push(pattern); return true; };
  });
  await tab.goto(`${server.url}?seed=7`);
  await h.started(tab, 60);
  // A first day: the sign-in offer comes up over the menu; 关闭 leaves it for later.
  await h.pastFirstLaunch(tab);
  await h.tapUntil(tab, "设置", async () => !!(await h.where(tab, SHOCK)), "the settings page");
  const before = await h.tapUntil(tab, SHOCK, (t) => t.shock === 1, "震动 to be switched on");
  assert.strictEqual(before.vibrations, 0, "nothing vibrates in the menu");
  await h.tapUntil(tab, "开始", (t) => t.state === 1, "the run to start");
  // Nobody steers: the ball sinks and falls; the run ends as a loss.
  const lost = await h.tapUntil(tab, "", (t) => t.state !== 1, "the fall to end the run", 120);
  assert.ok(!lost.won, `the run was won: ${JSON.stringify(lost)}`);
  const after = await h.until(tab, "the fall's vibration", (t) => t.vibrations > 0, 10);
  const calls = await page.evaluate(() => window.skimballVibrateCalls);
  assert.strictEqual(calls.length, after.vibrations, `each vibration one call: ${JSON.stringify(calls)}`);
  for (const c of calls) assert.ok(typeof c === "number" && c > 0 && c <= 100, `not a short pulse: ${JSON.stringify(c)}`);
  return `${calls.length} pulse(s) of ${calls.join(", ")} ms`;
});
