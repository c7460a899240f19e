// The page on every screen, in Chromium: a phone with a notch and a home indicator (the game keeps
// its buttons inside the safe area), a bought skin worn by a touch on its card, a tablet held
// sideways and a desktop window that play in the portrait column, a phone held sideways that is
// asked to turn back, a window resized while a run goes on (the run goes on, laid out afresh),
// and the player's reduced-motion setting reaching the game.
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const h = require("./harness");

const dir = h.buildDir("web screens test");
const shots = process.env.SKIMBALL_WEB_SHOTS;

const STRIP = "Canvas/MenuUI/SkinShop/SkinView/SkinStrip";

async function shot(page, name) {
  if (!shots) return;
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `screens-${name}.png`) });
}

const turnShown = (page) => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");

h.runTest("web screens test", dir, async ({ server, engine: chromium }) => {
  const tab = await chromium.newTab();
  const page = tab.page;
  // SKIMBALL_WEB_DEBUG=1 shows the page's log lines.
  if (process.env.SKIMBALL_WEB_DEBUG) page.on("console", (m) => console.log("page:", m.text().slice(0, 160)));
  // A notch of 24 CSS px above, a home indicator of 20 below.
  await tab.goto(`${server.url}?seed=7&dev=1&autopilot=1&insets=24,0,20,0`);
  await h.started(tab, 60);
  await h.pastFirstLaunch(tab);

  // The safe area: the insets reach the game in canvas pixels, and the top bar and the tabs stay inside.
  const phone = await h.state(tab);
  assert.deepStrictEqual(phone.insets, [48, 0, 40, 0], `insets: ${JSON.stringify(phone.insets)}`);
  const top = await h.rect(tab, "Canvas/MenuUI/TopBar");
  const tabs = await h.rect(tab, "Canvas/MenuUI/Tabs");
  assert.ok(top[1] >= 48, `the top bar reaches under the notch: ${top}`);
  assert.ok(tabs[3] <= phone.height - 40, `the tabs reach under the home indicator: ${tabs}`);

  // A bought skin is worn by a touch on its card: its caption, then where its price was.
  // (The development gold is the store's default until the first purchase writes it.)
  const bought = async (i) => !(await h.where(tab, `${STRIP}/super${i}/light`));
  await h.tapUntil(tab, `${STRIP}/super0/light`, () => bought(0), "the first skin to be bought");
  assert.strictEqual((await h.state(tab)).skin, -1, "buying does not wear");
  await h.tapUntil(tab, `${STRIP}/super0/awardCaption`, (t) => t.skin === 0, "a touch on the card's caption to wear it");
  await h.tapUntil(tab, `${STRIP}/super1/light`, () => bought(1), "the second skin to be bought");
  await h.tapUntil(tab, `${STRIP}/super1/wear`, (t) => t.skin === 1, "a touch where the price was to wear it");
  await shot(page, "phone-360x640-insets");

  // The player's reduced motion reaches the game, and leaves it again.
  await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
  await h.until(tab, "reduced motion", (t) => t.reducedMotion, 10);
  await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "no-preference" }]);
  await h.until(tab, "full motion", (t) => !t.reducedMotion, 10);

  // A tablet held sideways plays in the column; a phone held sideways is asked to turn back.
  await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await h.until(tab, "the tablet's size", (t) => t.width === 1280 && t.height === 800, 10);
  assert.ok(!(await turnShown(page)), "a tablet sideways is asked to turn");
  assert.ok(!(await h.state(tab)).paused, "a tablet sideways pauses the game");
  await shot(page, "tablet-1280x800");
  await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display !== "none", { timeout: 10000 });

  // A run, and the window resized under it: the run goes on, laid out afresh each time. (The
  // viewport keeps its touch: changing that reloads the page in this driver.)
  await page.setViewport({ width: 800, height: 1280, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  await h.until(tab, "the page to play again upright", (t) => !t.paused, 10);
  await h.tapUntil(tab, "开始", (t) => t.state === 1, "the run to start");
  for (const [w, hgt] of [[1280, 800], [2208, 1768], [800, 1280]]) {
    await page.setViewport({ width: w, height: hgt, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    const resized = await h.until(tab, `${w}x${hgt}`, (t) => t.width === w && t.height === hgt, 10);
    const later = await h.until(tab, `frames at ${w}x${hgt}`, (t) => t.frames > resized.frames + 20, 20);
    if (later.state !== 1) break;  // the pilot's run may end on its own; it was not lost to the resize
    assert.ok(!(await turnShown(page)), `${w}x${hgt} is asked to turn`);
    const css = await page.evaluate(() => [document.getElementById("canvas").clientWidth, window.innerWidth]);
    assert.strictEqual(css[0], css[1], "the canvas fills the window; the game draws the margins");
    const pause = await h.rect(tab, "Canvas/GamingUI/PauseBtn");
    assert.ok(pause[2] <= w && pause[0] >= 0, `the pause button is off the screen at ${w}x${hgt}: ${pause}`);
    await shot(page, `run-${w}x${hgt}`);
  }
  const end = await h.until(tab, "the run to end", (t) => t.state !== 1, 180);
  assert.ok(end.won, `the run was lost across the resizes: ${JSON.stringify(end)}`);
  const problems = await page.evaluate(() => window.skimballProblems);
  assert.deepStrictEqual(problems, [], `the page reported problems: ${problems}`);
});
