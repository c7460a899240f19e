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
const engines = require("./engines");

const dir = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
if (!fs.existsSync(path.join(dir, "index.html"))) {
  console.log(`web screens test: ${dir} has no index.html; run make web first (skipped)`);
  process.exit(77);
}
const shots = process.env.SKIMBALL_WEB_SHOTS;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const call = (page, fn, args = []) =>
  page.evaluate((f, a) => Module.ccall(f, "string", a.map(() => "string"), a), fn, args);
const state = async (page) => JSON.parse(await call(page, "skimball_state"));
const STRIP = "Canvas/MenuUI/SkinShop/SkinView/SkinStrip";

async function until(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page);
    if (await test(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
    await sleep(100);
  }
}

// Canvas pixels to the page's CSS pixels, where a finger lands.
async function toPage(page, p) {
  return page.evaluate(({ x, y }) => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
  }, p);
}

// Touches what `where` finds (a caption or an object path) until the game shows the effect; an
// advert over the game is closed first, as a player would.
async function touchUntil(page, where, effect, what, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const now = await state(page);
    if (await effect(now)) return now;
    let at = null;
    if (now.modal) at = now.overlayButton;
    else if (where) {
      const found = await call(page, where.includes("/") ? "skimball_where" : "skimball_find_button", [where]);
      if (found) at = JSON.parse(found);
    }
    if (at) {
      const p = await toPage(page, at);
      await page.touchscreen.tap(p.x, p.y);
    }
    try {
      return await until(page, what, effect, 2);
    } catch (e) { /* covered or missed: again */ }
    if (Date.now() > end) throw new Error(`no touch led to ${what}; ${JSON.stringify(await state(page))}`);
  }
}

async function shot(page, name) {
  if (!shots) return;
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `screens-${name}.png`) });
}

const turnShown = (page) => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");

(async () => {
  const server = await h.serve(dir);
  const chromium = await engines.chromium();
  let failed = false;
  try {
    const page = await chromium.browser.newPage();
    // SKIMBALL_WEB_DEBUG=1 shows the page's log lines.
    if (process.env.SKIMBALL_WEB_DEBUG) page.on("console", (m) => console.log("page:", m.text().slice(0, 160)));
    await page.setViewport(engines.PHONE);
    // A notch of 24 CSS px above, a home indicator of 20 below.
    await page.goto(`${server.url}?seed=7&dev=1&autopilot=1&insets=24,0,20,0`, { waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: 60000 });
    await until(page, "the consent step of a first launch", (t) => t.consent, 20);
    await touchUntil(page, "", (t) => !t.consent, "the consent to be given");
    await touchUntil(page, "开始游戏", (t) => t.name !== "", "the login to be confirmed");
    const SIGN_IN = "Canvas/SignInPanel/Dialog/SignInCloseBtn";
    const signInUp = async () => !!(await call(page, "skimball_where", [SIGN_IN]));
    await page.waitForFunction((p) => !!Module.ccall("skimball_where", "string", ["string"], [p]), { timeout: 10000 }, SIGN_IN);
    await touchUntil(page, SIGN_IN, async () => !(await signInUp()), "the sign-in offer to close");

    // The safe area: the insets reach the game in canvas pixels, and the top bar and the tabs stay inside.
    const phone = await state(page);
    assert.deepStrictEqual(phone.insets, [48, 0, 40, 0], `insets: ${JSON.stringify(phone.insets)}`);
    const top = JSON.parse(await call(page, "skimball_rect", ["Canvas/MenuUI/TopBar"]));
    const tabs = JSON.parse(await call(page, "skimball_rect", ["Canvas/MenuUI/Tabs"]));
    assert.ok(top[1] >= 48, `the top bar reaches under the notch: ${top}`);
    assert.ok(tabs[3] <= phone.height - 40, `the tabs reach under the home indicator: ${tabs}`);

    // A bought skin is worn by a touch on its card: its caption, then where its price was.
    // (The development gold is the store's default until the first purchase writes it.)
    const bought = async (i) => !(await call(page, "skimball_where", [`${STRIP}/super${i}/light`]));
    await touchUntil(page, `${STRIP}/super0/light`, () => bought(0), "the first skin to be bought");
    assert.strictEqual((await state(page)).skin, -1, "buying does not wear");
    await touchUntil(page, `${STRIP}/super0/awardCaption`, (t) => t.skin === 0, "a touch on the card's caption to wear it");
    await touchUntil(page, `${STRIP}/super1/light`, () => bought(1), "the second skin to be bought");
    await touchUntil(page, `${STRIP}/super1/wear`, (t) => t.skin === 1, "a touch where the price was to wear it");
    await shot(page, "phone-360x640-insets");

    // The player's reduced motion reaches the game, and leaves it again.
    await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "reduce" }]);
    await until(page, "reduced motion", (t) => t.reducedMotion, 10);
    await page.emulateMediaFeatures([{ name: "prefers-reduced-motion", value: "no-preference" }]);
    await until(page, "full motion", (t) => !t.reducedMotion, 10);

    // A tablet held sideways plays in the column; a phone held sideways is asked to turn back.
    await page.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await until(page, "the tablet's size", (t) => t.width === 1280 && t.height === 800, 10);
    assert.ok(!(await turnShown(page)), "a tablet sideways is asked to turn");
    assert.ok(!(await state(page)).paused, "a tablet sideways pauses the game");
    await shot(page, "tablet-1280x800");
    await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await page.waitForFunction(() => getComputedStyle(document.getElementById("turn")).display !== "none", { timeout: 10000 });

    // A run, and the window resized under it: the run goes on, laid out afresh each time. (The
    // viewport keeps its touch: changing that reloads the page in this driver.)
    await page.setViewport({ width: 800, height: 1280, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await until(page, "the page to play again upright", (t) => !t.paused, 10);
    await touchUntil(page, "开始", (t) => t.state === 1, "the run to start");
    for (const [w, hgt] of [[1280, 800], [2208, 1768], [800, 1280]]) {
      await page.setViewport({ width: w, height: hgt, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
      const resized = await until(page, `${w}x${hgt}`, (t) => t.width === w && t.height === hgt, 10);
      const later = await until(page, `frames at ${w}x${hgt}`, (t) => t.frames > resized.frames + 20, 20);
      if (later.state !== 1) break;  // the pilot's run may end on its own; it was not lost to the resize
      assert.ok(!(await turnShown(page)), `${w}x${hgt} is asked to turn`);
      const css = await page.evaluate(() => [document.getElementById("canvas").clientWidth, window.innerWidth]);
      assert.strictEqual(css[0], css[1], "the canvas fills the window; the game draws the margins");
      const pause = JSON.parse(await call(page, "skimball_rect", ["Canvas/GamingUI/PauseBtn"]));
      assert.ok(pause[2] <= w && pause[0] >= 0, `the pause button is off the screen at ${w}x${hgt}: ${pause}`);
      await shot(page, `run-${w}x${hgt}`);
    }
    const end = await until(page, "the run to end", (t) => t.state !== 1, 180);
    assert.ok(end.won, `the run was lost across the resizes: ${JSON.stringify(end)}`);
    const problems = await page.evaluate(() => window.skimballProblems);
    assert.deepStrictEqual(problems, [], `the page reported problems: ${problems}`);
    console.log("web screens test: passed");
  } catch (e) {
    failed = true;
    console.error(`web screens test: ${e.stack || e}`);
  } finally {
    await chromium.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
})();
