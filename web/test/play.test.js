// The page played in Debian's chromium in phone emulation, through touch: the first launch, the
// login confirmed, a run started with 开始 and steered by the pilot's touches to a win, the
// collect, then a reload that still shows the gold and the name. Screenshots of the menu, the
// race and the win panel must hold a picture and their labels; the console must stay clean.
// Prints the page's figures (bytes of a first load, first menu frame, logic frame) at the end.
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const h = require("./harness");

const dir = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
const shots = process.env.SKIMBALL_WEB_SHOTS || "";  // a folder to keep the screenshots in
if (!fs.existsSync(path.join(dir, "index.html"))) {
  console.log(`web test: ${dir} has no index.html; run make web first (skipped)`);
  process.exit(77);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.ccall("skimball_state", "string", [], [])));
}

// Canvas pixels to the page's CSS pixels.
async function toCss(page, p) {
  return page.evaluate(({ x, y }) => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
  }, p);
}

async function until(page, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page);
    if (test(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
    await sleep(100);
  }
}

async function tap(page, p) {
  const at = await toCss(page, p);
  await page.touchscreen.tap(at.x, at.y);
}

// Closes the simulated channel's interstitial when it covers the game, as a player would.
async function closeOverlay(page) {
  const s = await state(page);
  if (!s.modal) return false;
  await tap(page, s.overlayButton);
  await until(page, "the overlay to close", (t) => !t.modal, 5);
  return true;
}

// Taps what `locate` finds until the game shows the effect; an interstitial that comes up
// meanwhile is closed first.
async function tapUntil(page, locate, effect, what) {
  const end = Date.now() + 20000;
  for (;;) {
    await closeOverlay(page);
    const now = await state(page);
    if (effect(now)) return now;
    const found = await locate();
    if (found) {
      await tap(page, JSON.parse(found));
      try {
        return await until(page, what, effect, 2);
      } catch (e) { /* covered meanwhile: again */ }
    }
    if (Date.now() > end) throw new Error(`no tap led to ${what}; ${JSON.stringify(await state(page))}`);
    await sleep(100);
  }
}

const tapButton = (page, caption, effect, what) =>
  tapUntil(page, () => page.evaluate((c) => Module.ccall("skimball_find_button", "string", ["string"], [c]), caption), effect, what);
const tapObject = (page, objectPath, effect, what) =>
  tapUntil(page, () => page.evaluate((p) => Module.ccall("skimball_where", "string", ["string"], [p]), objectPath), effect, what);

// A screenshot must hold a picture (many colours) and, inside a label's rectangle, pixels of the
// label's colour for about the glyphs it draws, without being filled.
async function checkScreen(page, name, labelPath) {
  let png;
  for (let tries = 0; ; ++tries) {
    await closeOverlay(page);
    png = await page.screenshot({ encoding: "base64" });
    if (!(await state(page)).modal) break;
    if (tries > 5) throw new Error(`${name}: an overlay keeps covering the game`);
  }
  if (shots) fs.writeFileSync(path.join(shots, `${name}.png`), Buffer.from(png, "base64"));
  const label = JSON.parse(await page.evaluate((p) => Module.ccall("skimball_label", "string", ["string"], [p]), labelPath) || "null");
  assert.ok(label, `${name}: no visible label ${labelPath}`);
  const a = await toCss(page, { x: label.rect[0], y: label.rect[1] });
  const b = await toCss(page, { x: label.rect[2], y: label.rect[3] });
  const result = await page.evaluate(async ({ png, a, b, color }) => {
    const img = new Image();
    img.src = "data:image/png;base64," + png;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const ctx = c.getContext("2d");
    ctx.drawImage(img, 0, 0);
    const scale = img.width / window.innerWidth;
    const all = ctx.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    for (let i = 0; i < all.length; i += 4 * 7) colours.add((all[i] >> 3) << 10 | (all[i + 1] >> 3) << 5 | all[i + 2] >> 3);
    const x0 = Math.max(0, Math.floor(a.x * scale)), y0 = Math.max(0, Math.floor(a.y * scale));
    const x1 = Math.min(c.width, Math.ceil(b.x * scale)), y1 = Math.min(c.height, Math.ceil(b.y * scale));
    const box = ctx.getImageData(x0, y0, Math.max(1, x1 - x0), Math.max(1, y1 - y0)).data;
    const near = (v, want) => Math.abs(v - want * 255) < 40;
    let lettered = 0;
    for (let i = 0; i < box.length; i += 4)
      if (near(box[i], color[0]) && near(box[i + 1], color[1]) && near(box[i + 2], color[2])) ++lettered;
    return { colours: colours.size, lettered, area: (x1 - x0) * (y1 - y0), scale };
  }, { png, a, b, color: label.color });
  // Bold glyphs cover about half their em square, regular ones about a quarter; Latin letters and
  // digits are half as wide.
  let glyphs = 0;
  for (const ch of label.text) glyphs += ch.charCodeAt(0) < 0x80 ? 0.55 : 1;
  const em = label.em / (await page.evaluate(() => document.getElementById("canvas").width / document.getElementById("canvas").getBoundingClientRect().width)) * result.scale;
  const ink = glyphs * em * em * (label.bold ? 1 : 0.5);
  assert.ok(result.colours > 40, `${name}: the frame is nearly one colour (${result.colours} colours)`);
  assert.ok(result.lettered > ink * 0.2, `${name}: too few pixels of "${label.text}" in its colour (${result.lettered} of ~${Math.round(ink)})`);
  assert.ok(result.lettered < result.area * 0.6, `${name}: "${label.text}" is filled, not lettered`);
}

function firstLoadBytes() {
  const files = ["index.html", "skimball.js", "skimball.wasm", "skimball.data"];
  let raw = 0, gz = 0;
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(dir, f));
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, { level: 6 }).length;
  }
  return { raw, gz };
}

// Without WebGL the page says so in words instead of a blank canvas.
async function checkWithoutWebGL(port) {
  const { browser, profile } = await h.launch(["--disable-3d-apis"]);
  try {
    const { page } = await h.openPhonePage(browser, `http://127.0.0.1:${port}/`);
    await page.waitForFunction(() => getComputedStyle(document.getElementById("message")).display !== "none", { timeout: 10000 });
    const text = await page.evaluate(() => document.getElementById("message").textContent);
    assert.match(text, /WebGL/, "the message names what is missing");
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

(async () => {
  const server = await h.serve(dir);
  const { browser, profile } = await h.launch();
  const url = `http://127.0.0.1:${server.address().port}/?autopilot=1&seed=7`;
  let failed = false;
  try {
    const { page, problems } = await h.openPhonePage(browser, url);
    await page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: 30000 });
    const firstMenuMs = await page.evaluate(() => Module.skimballFirstMenuMs);
    // A first launch asks for consent before the channel starts; the player agrees.
    const asked = await until(page, "the consent step of a first launch", (t) => t.consent, 10);
    await tap(page, asked.overlayButton);
    await until(page, "the consent to be given", (t) => !t.consent, 5);
    const s0 = await state(page);
    assert.strictEqual(s0.width, 720, "the drawing buffer follows the device pixels");
    assert.strictEqual(s0.height, 1280);
    assert.strictEqual(s0.coin, 0, "a first launch starts without gold");

    // The name field types through the page's hidden input, the path of a phone's keyboard and
    // its input methods: a tap focuses it, deletions and committed text reach the field.
    const offered = await tapObject(page, "Canvas/LoginPanel/Dialog/NameField", (t) => t.field !== "", "the name field to take the focus");
    assert.ok(await page.evaluate(() => document.activeElement && document.activeElement.id === "skimball-text"),
              "a tap on the name field focuses the page's text input");
    for (const _ of Array.from(offered.field)) await page.keyboard.press("Backspace");
    await page.keyboard.sendCharacter("飞球手");
    await until(page, "the typed name in the field", (t) => t.field === "飞球手", 5);
    await tapButton(page, "开始游戏", (t) => t.name !== "", "the login to be confirmed");
    await closeOverlay(page);
    // A first day: the sign-in offer comes up over the menu; 关闭 leaves it for later.
    const signInClose = () => page.evaluate(() => Module.ccall("skimball_where", "string", ["string"], ["Canvas/SignInPanel/Dialog/SignInCloseBtn"]));
    await page.waitForFunction((p) => !!Module.ccall("skimball_where", "string", ["string"], [p]), { timeout: 10000 },
                               "Canvas/SignInPanel/Dialog/SignInCloseBtn");
    await checkScreen(page, "signin", "Canvas/SignInPanel/Dialog/Title");
    for (let i = 0; i < 50 && (await signInClose()); ++i) {
      await tap(page, JSON.parse(await signInClose()));
      await sleep(200);
    }
    assert.ok(!(await signInClose()), "the sign-in offer does not close");
    // Another tab in front hides the page: the game pauses as a phone's app going to the
    // background, and goes on when the page is shown again.
    const other = await browser.newPage();
    await other.bringToFront();
    const hidden = await until(page, "the game to pause in the background", (t) => t.paused, 5);
    await sleep(300);
    assert.strictEqual((await state(page)).frames, hidden.frames, "no game frame runs while the page is hidden");
    await page.bringToFront();
    await other.close();
    await until(page, "the page to be shown", (t) => !t.paused, 5);
    // Coming back may bring an interstitial (one the sign-in held back, or the return's own).
    await closeOverlay(page);
    await until(page, "the game to resume", (t) => !t.paused && t.frames > hidden.frames, 5);
    await checkScreen(page, "menu", "Canvas/MenuUI/PlayBtn/Text");

    await tapButton(page, "开始", (t) => t.state === 1, "the run to start");
    await sleep(1500);
    await checkScreen(page, "race", "Canvas/GamingUI/CoinsRow/Coins");
    // The player's pause holds through a trip to another tab, and P goes on.
    await page.keyboard.press("p");
    const held = await until(page, "the player's pause", (t) => t.playerPaused, 5);
    const away = await browser.newPage();
    await away.bringToFront();
    await until(page, "the page to be hidden", (t) => t.paused, 5);
    await page.bringToFront();
    await away.close();
    await until(page, "the page to be shown", (t) => !t.paused, 5);
    await sleep(500);
    const still = await state(page);
    assert.ok(still.playerPaused, "back from another tab, the run is still paused");
    assert.strictEqual(still.run, held.run, "no gold while paused");
    await page.keyboard.press("p");
    await until(page, "the run to go on", (t) => !t.playerPaused, 5);
    // The first touches unlocked Web Audio; the music loop plays while the game wants it.
    const audio = await page.evaluate(() => {
      const a = Module.skimballAudio;
      return a && { context: a.ctx ? a.ctx.state : "none", decoded: !!a.buffer, want: a.want, playing: !!a.source };
    });
    assert.ok(audio && audio.context !== "none" && audio.decoded, `no music after the first touch: ${JSON.stringify(audio)}`);
    assert.strictEqual(audio.playing, audio.want, `the music does not follow the game: ${JSON.stringify(audio)}`);
    // The effects came after the first frame and are decoded once; the run's events start them.
    const names = fs.readdirSync(path.join(dir, "sounds")).filter((n) => /^sfx_.*\.mp3$/.test(n));
    await page.waitForFunction((n) => Module.skimballEffects && Object.keys(Module.skimballEffects.buffers).length === n,
                               { timeout: 20000 }, names.length);
    const won = await until(page, "the run to end", (t) => t.state !== 1, 240);
    const started = await page.evaluate(() => Module.skimballEffects.started);
    assert.ok(started > 0, "the run's rings, the finish and the taps started no sound effect");
    assert.ok(won.won, `the pilot's touches did not win the run: ${JSON.stringify(won)}`);
    await sleep(1500);  // the collect buttons appear a second after the panel
    await checkScreen(page, "win", "Canvas/GameWinUI/WinTitle");
    const prize = won.run;
    assert.ok(prize > 0, "a win earns gold");
    const collected = await tapButton(page, "领取", (t) => t.coin > 0, "the gold to be collected");
    assert.strictEqual(collected.coin, prize, "the collect adds the run's gold");

    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: 30000 });
    const reloadMenuMs = await page.evaluate(() => Module.skimballFirstMenuMs);
    const again = await state(page);
    assert.strictEqual(again.coin, collected.coin, "the gold survives a reload");
    assert.strictEqual(again.name, collected.name, "the name survives a reload");
    assert.ok(!again.consent, "the consent is kept too: a reload does not ask again");
    assert.deepStrictEqual(problems, [], "the page's console reported errors");

    const bytes = firstLoadBytes();
    const effectBytes = names.reduce((sum, n) => sum + zlib.gzipSync(fs.readFileSync(path.join(dir, "sounds", n)), { level: 6 }).length, 0);
    assert.ok(effectBytes <= 60e3, `the sound effects take ${effectBytes} bytes compressed, more than 60 kB`);
    console.log(`web figures: first load ${(bytes.gz / 1e6).toFixed(2)} MB gzip (${(bytes.raw / 1e6).toFixed(2)} MB raw); ` +
                `${names.length} sound effects ${(effectBytes / 1e3).toFixed(1)} kB gzip after the first frame, ${started} started in the run; ` +
                `first menu frame ${Math.round(firstMenuMs)} ms after the first navigation of a fresh browser, ` +
                `${Math.round(reloadMenuMs)} ms after the reload; ` +
                `game logic ${won.logicMeanMs.toFixed(3)} ms per frame (mean of the ${won.logicFrames} frames up to the end of the run)`);
    await checkWithoutWebGL(server.address().port);
    console.log("web test: passed");
  } catch (e) {
    failed = true;
    console.error(`web test: ${e.stack || e}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})();
