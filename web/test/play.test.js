// The page played through its whole path in one browser engine (chromium, firefox or webkit; the
// argument after the build folder): the first launch's consent step refused (the page's own
// screen at once, whose button asks again), then its documents read from its links and a tap on
// 同意 as the step comes back, a name typed and confirmed,
// the privacy policy and the user agreement read at their top and their end, 开始, a run steered
// by the pilot's touches to a win, the collect, and a reload that still shows the gold and the
// name. Screenshots must hold a picture and the labels' letters; the page must report no errors.
// In chromium also: a hidden page pauses, a phone turned sideways is asked to turn back, an idle
// menu draws nothing and stops asking for animation frames, and a browser without WebGL gets the
// page's message.
// Waits only for states, never for fixed times: adverts may come at any moment and are closed as
// a player closes them. Prints the engine's figures at the end.
"use strict";
const assert = require("assert");
const fs = require("fs");
const zlib = require("zlib");
const path = require("path");
const h = require("./harness");
const engines = require("./engines");

const dir = h.buildDir("web test");
const engineName = process.argv[3] || "chromium";
const shots = process.env.SKIMBALL_WEB_SHOTS || "";  // a folder to keep the screenshots in

// Slow engines under load take long to start; nothing here waits longer than it must.
const START_SECONDS = 120;
const { sleep, call, state, where, toCss, until, untilPage, tap, closeOverlay, tapUntil, clearMenu } = h;

// A screenshot with nothing of the channel over the game.
async function clearShot(tab, name) {
  for (let tries = 0; ; ++tries) {
    await closeOverlay(tab);
    // A loaded machine may still show the frame before, kept while new text is made.
    await until(tab, `${name} to be drawn whole`, (t) => t.showsAll || t.modal, 60);
    await tab.eval(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const png = await tab.screenshot();
    const after = await state(tab);
    if (!after.modal && after.showsAll) {
      if (shots) fs.writeFileSync(path.join(shots, `${engineName}-${name}.png`), Buffer.from(png, "base64"));
      return png;
    }
    if (tries > 20) throw new Error(`${name}: an overlay keeps covering the game`);
  }
}

// Inside a box of the screenshot (CSS pixels): how many colours the whole picture has, and how
// many pixels of the box are near a colour.
function inkIn(tab, png, a, b, color) {
  return tab.eval(async ({ png, a, b, color }) => {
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
    return { colours: colours.size, lettered, area: Math.max(1, (x1 - x0) * (y1 - y0)), scale };
  }, { png, a, b, color });
}

async function labelAt(tab, labelPath) {
  const label = await h.label(tab, labelPath);
  assert.ok(label, `no visible label ${labelPath}`);
  return label;
}

// A screenshot must hold a picture (many colours) and, inside a label's rectangle, pixels of the
// label's colour for about the glyphs it draws, without being filled.
async function checkScreen(tab, name, labelPath) {
  const png = await clearShot(tab, name);
  const label = await labelAt(tab, labelPath);
  const a = await toCss(tab, { x: label.rect[0], y: label.rect[1] });
  const b = await toCss(tab, { x: label.rect[2], y: label.rect[3] });
  const result = await inkIn(tab, png, a, b, label.color);
  // Bold glyphs cover about half their em square, regular ones about a quarter; Latin letters and
  // digits are half as wide.
  let glyphs = 0;
  for (const ch of label.text) glyphs += ch.charCodeAt(0) < 0x80 ? 0.55 : 1;
  const cssPerPixel = (await toCss(tab, { x: 1000, y: 0 })).x - (await toCss(tab, { x: 0, y: 0 })).x;
  const em = label.em * cssPerPixel / 1000 * result.scale;
  const ink = glyphs * em * em * (label.bold ? 1 : 0.5);
  assert.ok(result.colours > 40, `${name}: the frame is nearly one colour (${result.colours} colours)`);
  assert.ok(result.lettered > ink * 0.2, `${name}: too few pixels of "${label.text}" in its colour (${result.lettered} of ~${Math.round(ink)})`);
  assert.ok(result.lettered < result.area * 0.6, `${name}: "${label.text}" is filled, not lettered`);
}

// A tall text seen through its scroll view: the part on screen must carry letters, at the top
// and once scrolled to the end.
async function checkTallText(tab, name, viewPath, labelPath) {
  const fractions = [];
  for (const end of [false, true]) {
    if (end) assert.ok(await call(tab, "skimball_scroll_to", "number", ["string", "number"], [viewPath, -1]) > 0,
                       `${name}: the text does not scroll`);
    await until(tab, `${name} to be drawn`, async () => !!(await where(tab, labelPath)), 10);
    const png = await clearShot(tab, `${name}-${end ? "end" : "top"}`);
    const label = await labelAt(tab, labelPath);
    const view = await h.rect(tab, viewPath);
    // A font may wrap the text below its nominal rectangle: it runs on to the view's bottom.
    const box = [Math.max(label.rect[0], view[0]), Math.max(label.rect[1], view[1]),
                 Math.min(label.rect[2], view[2]), view[3]];
    assert.ok(box[2] > box[0] && box[3] > box[1], `${name}: no part of the text is in its view`);
    const result = await inkIn(tab, png, await toCss(tab, { x: box[0], y: box[1] }),
                               await toCss(tab, { x: box[2], y: box[3] }), label.color);
    const fraction = result.lettered / result.area;
    fractions.push(fraction);
    // Lines of regular Chinese text ink about a tenth of their box; blank text inks nothing.
    assert.ok(fraction > 0.02, `${name} ${end ? "at its end" : "at its top"}: blank (${(100 * fraction).toFixed(2)} % lettered)`);
    assert.ok(fraction < 0.6, `${name}: filled, not lettered`);
    if (end) {
      // The last line is in view: under it the view ends on the blank margin the text keeps.
      const strip = [view[0], view[3] - TEXT_MARGIN * label.scale * 0.6, view[2], view[3] - 2];
      const under = await inkIn(tab, png, await toCss(tab, { x: strip[0], y: strip[1] }),
                                await toCss(tab, { x: strip[2], y: strip[3] }), label.color);
      assert.ok(under.lettered / under.area < 0.002,
                `${name}: the text goes on below the end of its view (${(100 * under.lettered / under.area).toFixed(2)} % lettered)`);
    }
  }
  return fractions;
}

// Canvas units the scroll view keeps below a text's last line.
const TEXT_MARGIN = 60;

const POLICIES = [
  ["隐私政策", "PrivacyPolicyPanel", "UserContent_PrivacyPolicy", "CloseButton_PrivacyPolicy"],
  ["用户协议", "UserAgreementPanel", "UserContent_UserAgreement", "CloseButton_UserAgreement"]];

// Opens each document by what `open` taps, reads it at its top and its end, and closes it until
// `closed` holds.
async function readEach(tab, prefix, open, closed) {
  const read = {};
  for (const [caption, panel, content, close] of POLICIES) {
    const dialog = `Canvas/${panel}/Dialog`;
    await open(caption, async () => !!(await where(tab, dialog)));
    read[caption] = await checkTallText(tab, `${prefix}${caption}`, `${dialog}/Viewport`, `${dialog}/Viewport/Content/${content}`);
    await tapUntil(tab, `${dialog}/${close}`, async (t) => !(await where(tab, dialog)) && await closed(t),
                    `the ${caption} panel to close`);
  }
  return read;
}

function readPolicies(tab) {
  return tapUntil(tab, "设置", async () => !!(await where(tab, "Canvas/MenuUI/SettingPage/Setting/PrivacyPolicyButton")),
                   "the settings page to open")
    .then(() => readEach(tab, "", (caption, opened) => tapUntil(tab, caption, opened, `the ${caption} panel to open`),
                         async () => true));
}

// The consent step's own links open the documents over it; closing one brings back the answers.
function readFromConsent(tab) {
  const asking = (t) => t.consent && t.modal && !!t.overlaySecondButton;
  return readEach(tab, "consent-",
                  (caption, opened) => tapUntil(tab, async () => {
                    const s = await state(tab);
                    return asking(s) ? s.overlayLinks[`阅读《${caption}》`] : null;
                  }, opened, `the ${caption} to open from the consent step`),
                  asking);
}

// A player's tap on 同意 in the very first moment the consent step is back over a closed document
// is taken: the page answers the picture it shows. The tap comes from the page's own task between
// two animation frames, the first one after the frame that laid the step again.
async function agreeAsConsentReturns(tab) {
  const [caption, panel, , close] = POLICIES[0];
  const dialog = `Canvas/${panel}/Dialog`;
  await tapUntil(tab, async () => {
    const s = await state(tab);
    return s.consent && s.modal ? s.overlayLinks[`阅读《${caption}》`] : null;
  }, async () => !!(await where(tab, dialog)), `the ${caption} to open again from the consent step`);
  await tab.eval(() => {
    window.skimballQuickTap = new Promise((done) => {
      const end = performance.now() + 60000;
      const look = () => {
        const s = JSON.parse(Module.ccall("skimball_state", "string", [], []));
        if (!(s.consent && s.modal && s.overlaySecondButton)) {
          if (performance.now() > end) done(false);
          else setTimeout(look, 0);
          return;
        }
        const c = document.getElementById("canvas");
        const r = c.getBoundingClientRect();
        const x = r.left + s.overlayButton.x * r.width / c.width, y = r.top + s.overlayButton.y * r.height / c.height;
        try {
          const touch = new Touch({ identifier: 7, target: c, clientX: x, clientY: y, pageX: x, pageY: y });
          for (const type of ["touchstart", "touchend"])
            c.dispatchEvent(new TouchEvent(type, { touches: type === "touchend" ? [] : [touch], changedTouches: [touch],
                                                   targetTouches: type === "touchend" ? [] : [touch],
                                                   bubbles: true, cancelable: true }));
        } catch (e) {
          for (const type of ["mousedown", "mouseup"])
            c.dispatchEvent(new MouseEvent(type, { clientX: x, clientY: y, button: 0, buttons: type === "mouseup" ? 0 : 1,
                                                   bubbles: true, cancelable: true }));
        }
        done(true);
      };
      look();
    });
  });
  await tapUntil(tab, `${dialog}/${close}`, async () => !(await where(tab, dialog)), `the ${caption} panel to close`);
  assert.ok(await tab.eval(() => window.skimballQuickTap), "the consent step never came back after its document");
  await until(tab, "the consent to be given by the tap as the step came back", (t) => !t.consent, 10);
}

// Frame intervals of the page's animation frames while a run plays, in milliseconds.
function startIntervals(tab) {
  return tab.eval(() => {
    const intervals = window.skimballIntervals = [];
    let last = 0;
    const tick = (t) => {
      if (last) intervals.push(t - last);
      last = t;
      if (window.skimballIntervals === intervals) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}
async function stopIntervals(tab) {
  const all = await tab.eval(() => {
    const v = window.skimballIntervals || [];
    window.skimballIntervals = null;
    return v;
  });
  all.sort((x, y) => x - y);
  const at = (p) => all.length ? all[Math.min(all.length - 1, Math.floor(p * all.length))] : 0;
  return { median: at(0.5), p99: at(0.99), count: all.length };
}

// Once the service worker holds everything for an offline start, what a first visit had the
// server send: the bytes, and the files sent more than once (by the page and the worker's install).
async function firstVisitSends(tab, server) {
  const end = Date.now() + START_SECONDS * 1000;
  for (;;) {
    const stored = await tab.eval(() => navigator.serviceWorker.getRegistration().then((r) => !!(r && r.active)));
    if (stored) break;
    if (Date.now() > end) throw new Error("the service worker never became active");
    await sleep(100);
  }
  // The page itself is looked at afresh each time, as it should be; every other file has a version.
  const fresh = new Set(["/", "/index.html", "/sw.js", "/manifest.webmanifest", "/favicon.ico"]);
  const twice = Object.entries(server.sends()).filter(([p, n]) => n > 1 && !fresh.has(p)).map(([p, n]) => `${p} ${n} times`);
  return { twice, bytes: server.bytes() };
}

async function playPath(engine, server, url) {
  const tab = await engine.newTab();
  server.resetBytes();
  await tab.goto(url);
  await tab.eval(() => 0);
  const start = Date.now();
  for (;;) {
    const ready = await tab.eval(() => !!(window.Module && Module.skimballFirstMenuMs));
    if (ready) break;
    if (Date.now() - start > START_SECONDS * 1000) throw new Error("the first game frame never came");
    await sleep(100);
  }
  const firstFrameMs = await tab.eval(() => Module.skimballFirstMenuMs);
  const steps = await tab.eval(h.startSteps);
  const bytes = server.bytes();
  const visit = await firstVisitSends(tab, server);
  assert.deepStrictEqual(visit.twice, [], `a first visit fetched these files more than once: ${visit.twice.join(", ")}`);
  // A first launch asks for consent before the channel starts; the player refuses, chooses again,
  // and agrees.
  await refuseThenChooseAgain(tab);
  await until(tab, "the consent step asked again", (t) => t.consent && t.modal, 30);
  const consentRead = await readFromConsent(tab);
  const asked = await until(tab, "the consent step back after the documents", (t) => t.consent && t.modal, 30);
  assert.ok(asked.overlaySecondButton, "同意 and 不同意 are back after the documents");
  await agreeAsConsentReturns(tab);
  const s0 = await state(tab);
  assert.strictEqual(s0.coin, 0, "a first launch starts without gold");

  // The name field types through the page's hidden input, the path of a phone's keyboard and its
  // input methods: a tap focuses it, deletions and committed text reach the field.
  const offered = await tapUntil(tab, "Canvas/LoginPanel/Dialog/NameField", (t) => t.field !== "", "the name field to take the focus");
  assert.ok(await tab.eval(() => document.activeElement && document.activeElement.id === "skimball-text"),
            "a tap on the name field focuses the page's text input");
  await tab.erase(Array.from(offered.field).length);
  await tab.typeText("飞球手");
  await until(tab, "the typed name in the field", (t) => t.field === "飞球手", 10);
  await tapUntil(tab, "开始游戏", (t) => t.name !== "", "the login to be confirmed");
  // A first day: the sign-in offer comes up over the menu; 关闭 leaves it for later.
  const signInClose = "Canvas/SignInPanel/Dialog/SignInCloseBtn";
  await until(tab, "the day's sign-in offer", async () => !!(await where(tab, signInClose)), 30);
  await checkScreen(tab, "signin", "Canvas/SignInPanel/Dialog/Title");
  await tapUntil(tab, signInClose, async () => !(await where(tab, signInClose)), "the sign-in offer to close");
  const policies = await readPolicies(tab);
  await checkScreen(tab, "menu", "Canvas/MenuUI/PlayBtn/Text");

  await tapUntil(tab, "开始", (t) => t.state === 1, "the run to start");
  await startIntervals(tab);
  await until(tab, "the race display", async () => !!(await where(tab, "Canvas/GamingUI/CoinsRow/Coins")), 30);
  await checkScreen(tab, "race", "Canvas/GamingUI/CoinsRow/Coins");
  const audio = await tab.eval(() => {
    const a = Module.skimballAudio;
    return a && { context: a.ctx ? a.ctx.state : "none", decoded: !!a.buffer, want: a.want, playing: !!a.source };
  });
  // Chromium plays sound here: the effects came after the first frame and are decoded once the
  // first touch made the context.
  const sounding = engine.name === "chromium";
  if (sounding) {
    await checkPlayersPause(engine, tab);
    const effects = fs.readdirSync(path.join(dir, "sounds")).filter((n) => /^sfx_.*\.mp3$/.test(n)).length;
    await until(tab, "the sound effects to be decoded", async () =>
      await tab.eval(() => Module.skimballEffects ? Object.keys(Module.skimballEffects.buffers).length : 0) === effects, 30);
  }
  // A run lasts about 72 s of game time; a slow engine on a loaded machine takes longer.
  const runEnd = Date.now() + 400 * 1000;
  let won;
  for (;;) {
    await closeOverlay(tab);
    const s = await state(tab);
    if (s.state !== 1) {
      won = s;
      break;
    }
    if (Date.now() > runEnd) throw new Error(`the run never ended: ${JSON.stringify(s)}`);
    if (process.env.SKIMBALL_WEB_VERBOSE) console.log(JSON.stringify(s));
    await sleep(250);
  }
  const intervals = await stopIntervals(tab);
  const effectsStarted = await tab.eval(() => Module.skimballEffects ? Module.skimballEffects.started : 0);
  if (sounding) assert.ok(effectsStarted > 0, "the run's rings, the finish and the taps started no sound effect");
  assert.ok(won.won, `the pilot's touches did not win the run: ${JSON.stringify(won)}`);
  await until(tab, "the collect button", async () => !!(await h.findButton(tab, "领取")), 30);
  await checkScreen(tab, "win", "Canvas/GameWinUI/WinTitle");
  const prize = won.run;
  assert.ok(prize > 0, "a win earns gold");
  const collected = await tapUntil(tab, "领取", (t) => t.coin > 0, "the gold to be collected");
  assert.strictEqual(collected.coin, prize, "the collect adds the run's gold");
  const problems = await tab.eval(() => window.skimballProblems.slice());

  await tab.reload();
  await tab.eval(() => 0);
  const reloadStart = Date.now();
  while (!(await tab.eval(() => !!(window.Module && Module.skimballFirstMenuMs)))) {
    if (Date.now() - reloadStart > START_SECONDS * 1000) throw new Error("no game frame after the reload");
    await sleep(100);
  }
  const reloadMs = await tab.eval(() => Module.skimballFirstMenuMs);
  const again = await state(tab);
  assert.strictEqual(again.coin, collected.coin, "the gold survives a reload");
  assert.strictEqual(again.name, collected.name, "the name survives a reload");
  assert.ok(!again.consent, "the consent is kept too: a reload does not ask again");
  problems.push(...await tab.eval(() => window.skimballProblems.slice()));
  assert.deepStrictEqual(problems, [], "the page reported errors");
  return { tab, firstFrameMs, steps, reloadMs, bytes, visitBytes: visit.bytes, audio, won, intervals, policies, consentRead,
           effectsStarted };
}

// The player's pause holds through a trip to another tab, and P goes on.
async function checkPlayersPause(engine, tab) {
  await tab.page.keyboard.press("p");
  const held = await until(tab, "the player's pause", (t) => t.playerPaused, 10);
  const other = await engine.browser.newPage();
  await other.bringToFront();
  await until(tab, "the page to be hidden", (t) => t.paused, 10);
  await tab.page.bringToFront();
  await other.close();
  await until(tab, "the page to be shown", (t) => !t.paused, 10);
  await closeOverlay(tab);
  const still = await state(tab);
  assert.ok(still.playerPaused, "back from another tab, the run is still paused");
  assert.strictEqual(still.run, held.run, "no gold while paused");
  await tab.page.keyboard.press("p");
  await until(tab, "the run to go on", (t) => !t.playerPaused, 10);
}

// The sound effects, as the server sends them after the first frame.
function effectBytes() {
  const sounds = path.join(dir, "sounds");
  return fs.readdirSync(sounds).filter((n) => /^sfx_.*\.mp3$/.test(n))
    .reduce((sum, n) => sum + zlib.gzipSync(fs.readFileSync(path.join(sounds, n)), { level: 6 }).length, 0);
}

// A page hidden behind another tab pauses as a phone's app in the background does.
async function checkHiddenPauses(engine, tab) {
  const other = await engine.browser.newPage();
  await other.bringToFront();
  const hidden = await until(tab, "the game to pause in the background", (t) => t.paused, 10);
  const frames = hidden.frames;
  await until(tab, "a few animation frames' time", async () => {
    await sleep(100);
    return true;
  }, 5);
  assert.strictEqual((await state(tab)).frames, frames, "no game frame runs while the page is hidden");
  await tab.page.bringToFront();
  await other.close();
  await until(tab, "the game to resume", (t) => !t.paused && t.frames > frames, 10);
}

// Sideways, a phone is asked to turn back, and the game waits behind the notice.
async function checkTurned(tab) {
  await tab.page.setViewport({ ...engines.PHONE, width: engines.PHONE.height, height: engines.PHONE.width });
  await until(tab, "the notice to turn the phone", async (t) =>
    t.paused && await tab.eval(() => getComputedStyle(document.getElementById("turn")).display !== "none"), 10);
  if (shots) fs.writeFileSync(path.join(shots, "chromium-turned.png"), Buffer.from(await tab.screenshot(), "base64"));
  await tab.page.setViewport(engines.PHONE);
  await until(tab, "the game upright again", async (t) =>
    !t.paused && await tab.eval(() => getComputedStyle(document.getElementById("turn")).display === "none"), 10);
}

// Refusing the terms ends at once on a clear screen whose button asks again: the game stops with
// the refusal, not after a notice that it is about to close (a page cannot close).
async function refuseThenChooseAgain(tab) {
  await until(tab, "the consent step of a first launch", (t) => t.consent && t.modal, 30);
  const refused = await tapUntil(tab, async () => (await state(tab)).overlaySecondButton, (t) => t.modal && !t.consent,
                                 "the refusal", 60, false);
  await untilPage(tab, "the page's own screen after a refusal",
                  () => getComputedStyle(document.getElementById("ended")).display !== "none", 30);
  const after = await state(tab);
  assert.ok(after.frames - refused.frames < 30,
            `the game played ${after.frames - refused.frames} frames after the refusal before the page said so`);
  const ended = await tab.eval(() => {
    const e = document.getElementById("ended");
    const r = e.querySelector("button").getBoundingClientRect();
    return { button: e.querySelector("button").textContent, canvas: getComputedStyle(document.getElementById("canvas")).display,
             at: { x: r.left + r.width / 2, y: r.top + r.height / 2 } };
  });
  assert.strictEqual(ended.button, "重新选择", "the ended page offers to choose again");
  assert.strictEqual(ended.canvas, "none", "no frozen game stays behind the notice");
  if (shots) fs.writeFileSync(path.join(shots, `${engineName}-refused.png`), Buffer.from(await tab.screenshot(), "base64"));
  await tab.eval(() => { window.skimballBeforeChoosing = true; });
  const end = Date.now() + 60000;
  for (;;) {
    await tab.tap(ended.at.x, ended.at.y).catch(() => {});
    try {
      await untilPage(tab, "the page started again", () => !window.skimballBeforeChoosing && window.Module && Module.skimballFirstMenuMs, 5);
      break;
    } catch (e) { /* not taken yet: again */ }
    if (Date.now() > end) throw new Error("no tap on 重新选择 started the page again");
  }
}

// Without WebGL the page says so in words instead of a blank canvas.
async function checkWithoutWebGL(url) {
  const engine = await engines.chromium(["--disable-3d-apis"]);
  try {
    const tab = await engine.newTab();
    await tab.goto(url);
    await tab.page.waitForFunction(() => getComputedStyle(document.getElementById("message")).display !== "none", { timeout: 30000 });
    const text = await tab.eval(() => document.getElementById("message").textContent);
    assert.match(text, /WebGL/, "the message names what is missing");
  } finally {
    await engine.close();
  }
}

// A second visit starts with the network off: the service worker holds the versioned files.
async function checkOffline(tab) {
  await tab.eval(() => navigator.serviceWorker.ready.then(() => true));
  const before = await state(tab);
  await tab.page.setOfflineMode(true);
  try {
    await tab.reload();
    await tab.page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: START_SECONDS * 1000 });
    const offline = await until(tab, "the menu offline", (t) => t.state === 0, 30);
    assert.strictEqual(offline.coin, before.coin, "offline, the page still shows the gold");
    await clearMenu(tab);
    await checkScreen(tab, "offline-menu", "Canvas/MenuUI/PlayBtn/Text");
  } finally {
    await tab.page.setOfflineMode(false);
  }
}

// Frame intervals as a weak phone sees them (Chromium's CPU throttling): 20 s of a run, beside an
// empty WebGL page that only clears its canvas, under the same throttle.
const bringToFront = (tab) => tab.page.bringToFront();
async function throttledIntervals(engine, tab, rate) {
  const throttle = async (page, r) => (await page.createCDPSession()).send("Emulation.setCPUThrottlingRate", { rate: r });
  await bringToFront(tab);
  await clearMenu(tab);
  await tapUntil(tab, "开始", (t) => t.state === 1, "a run to start");
  await throttle(tab.page, rate);
  try {
    await startIntervals(tab);
    await sleep(20000);  // a sample of 20 s of the run, not a wait for a state
    var run = await stopIntervals(tab);
  } finally {
    await throttle(tab.page, 1);
  }
  const page = await engine.browser.newPage();
  try {
    await page.setViewport(engines.PHONE);
    await page.setContent("<canvas id=c width=720 height=1280 style='width:100%;height:100%'></canvas>");
    await throttle(page, rate);
    const empty = new engines.PuppeteerTab(page, true);
    await empty.eval(() => {
      const gl = document.getElementById("c").getContext("webgl");
      const draw = () => { gl.clearColor(Math.random(), 0.5, 0.5, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(draw); };
      requestAnimationFrame(draw);
    });
    await startIntervals(empty);
    await sleep(10000);
    return { run, empty: await stopIntervals(empty) };
  } finally {
    await page.close();
  }
}

// A browser that refuses to store (quota full, storage switched off) gets the desktop's notice on
// screen the first time progress cannot be kept.
async function checkStorageRefused(tab) {
  const notice = "存储空间不可用，进度暂时无法保存";
  await tab.eval(() => {
    window.skimballSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
  });
  try {
    await tapUntil(tab, "设置", async () => !!(await where(tab, "Canvas/MenuUI/SettingPage/Setting/MusicSwitch")),
                    "the settings page to open");
    // The music switch is a change to store.
    await tapUntil(tab, "Canvas/MenuUI/SettingPage/Setting/MusicSwitch", async () => {
      const label = await h.label(tab, "Canvas/TextPrompt");
      return label && label.text === notice;
    }, "the notice that progress cannot be saved");
    if (shots) fs.writeFileSync(path.join(shots, "chromium-cannot-save.png"), Buffer.from(await tab.screenshot(), "base64"));
  } finally {
    await tab.eval(() => { Storage.prototype.setItem = window.skimballSetItem; });
  }
}

// How many frames an idle menu draws in 5 s (the page counts what it draws), and how many
// animation frames it asks for meanwhile.
async function idleFrames(tab) {
  await tab.eval(() => {
    if (window.skimballAsked !== undefined) return;
    window.skimballAsked = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => { ++window.skimballAsked; return ask(f); };
  });
  for (let attempt = 0; ; ++attempt) {
    await closeOverlay(tab);
    await until(tab, "the menu", (t) => t.state === 0 || t.modal, 30);
    if ((await state(tab)).modal) continue;
    await sleep(1000);  // what a tap left moving settles
    const count = () => tab.eval(() => ({ drawn: globalThis.skimballFramesDrawn || 0, asked: window.skimballAsked }));
    const before = await count();
    await sleep(5000);  // the figure is frames per 5 s, not a wait for a state
    const after = await count();
    // An advert that came meanwhile draws, as it should: measure again without it.
    if (!(await state(tab)).modal || attempt >= 3) return { drawn: after.drawn - before.drawn, asked: after.asked - before.asked };
  }
}

// What the first screen loads, as the server sends it.
function firstLoadBytes() {
  const files = ["index.html", "skimball.js", "skimball.wasm", "skimball.data"];
  let raw = 0, gz = 0, br = 0;
  for (const f of files) {
    raw += fs.statSync(path.join(dir, f)).size;
    gz += fs.statSync(path.join(dir, `${f}.gz`)).size;
    br += fs.statSync(path.join(dir, `${f}.br`)).size;
  }
  return { raw, gz, br };
}

h.runTest(`web test (${engineName})`, dir, async ({ server, engine }) => {
  const url = `${server.url}?autopilot=1&seed=7`;
  const run = await playPath(engine, server, url);
  let idle = null;
  const slow = {};
  if (engineName === "chromium") {
    assert.ok(run.audio && run.audio.context !== "none" && run.audio.decoded,
              `no music after the first touch: ${JSON.stringify(run.audio)}`);
    assert.strictEqual(run.audio.playing, run.audio.want, `the music does not follow the game: ${JSON.stringify(run.audio)}`);
    await checkHiddenPauses(engine, run.tab);
    await checkTurned(run.tab);
    idle = await idleFrames(run.tab);
    // A still menu draws nothing after the first frames that show it, and soon stops asking
    // for animation frames: it wakes on a tap (the next checks tap on).
    assert.ok(idle.drawn <= 3, `an idle menu drew ${idle.drawn} frames in 5 s`);
    assert.ok(idle.asked <= 5, `an idle menu asked for ${idle.asked} animation frames in 5 s`);
    await checkStorageRefused(run.tab);
    await checkOffline(run.tab);
    for (const link of ["fourG", "threeG"])
      slow[link] = (await h.firstVisitOverLink(engine, url, h.LINKS[link], engines.PHONE, START_SECONDS)).ms;
    slow.throttled = await throttledIntervals(engine, run.tab, 4);
    await checkWithoutWebGL(url);
  }
  const files = firstLoadBytes();
  assert.ok(files.br <= 500e3 && files.gz <= 600e3,
            `the first load is too heavy: ${files.br} bytes brotli, ${files.gz} gzip`);
  const effects = effectBytes();
  assert.ok(effects <= 60e3, `the sound effects take ${effects} bytes compressed, more than 60 kB`);
  const pct = (f) => f.map((x) => (100 * x).toFixed(1)).join("/");
  console.log(`web figures (${engine.name}, ${engine.version}): ` +
              `first load ${(files.br / 1e3).toFixed(0)} kB brotli / ${(files.gz / 1e3).toFixed(0)} kB gzip / ` +
              `${(files.raw / 1e3).toFixed(0)} kB raw (${(run.bytes / 1e3).toFixed(0)} kB sent before the first frame, ` +
              `${(run.visitBytes / 1e3).toFixed(0)} kB by the time the offline start is ready, each file once); ` +
              `first game frame ${Math.round(run.firstFrameMs)} ms after navigation (${run.steps}), ` +
              `${Math.round(run.reloadMs)} ms after a reload; ` +
              `game logic ${run.won.logicMeanMs.toFixed(3)} ms per frame (mean of ${run.won.logicFrames}); ` +
              `frame interval median ${run.intervals.median.toFixed(1)} ms, 99th percentile ${run.intervals.p99.toFixed(1)} ms ` +
              `(${run.intervals.count} frames of the run); ` +
              `policy text lettered ${pct(run.policies["隐私政策"])} %, agreement ${pct(run.policies["用户协议"])} % (top/end), ` +
              `from the consent step ${pct(run.consentRead["隐私政策"])} % / ${pct(run.consentRead["用户协议"])} %` +
              (idle === null ? "" : `; an idle menu drew ${idle.drawn} frames and asked for ${idle.asked} animation frames in 5 s`) +
              (slow.fourG ? `; first game frame of a first visit ${Math.round(slow.fourG)} ms on slow 4G ` +
                            `(200 kB/s, 300 ms), ${Math.round(slow.threeG)} ms on 3G (50 kB/s, 400 ms)` : "") +
              (slow.throttled ? `; with the CPU throttled 4x a run's frame interval median ${slow.throttled.run.median.toFixed(1)} ms, ` +
                                `99th percentile ${slow.throttled.run.p99.toFixed(1)} ms, an empty WebGL page's ` +
                                `${slow.throttled.empty.median.toFixed(1)} / ${slow.throttled.empty.p99.toFixed(1)} ms` : "") +
              (run.audio ? `; music ${run.audio.decoded ? "decoded" : "not decoded"} (${run.audio.context})` : "") +
              `; sound effects ${(effects / 1e3).toFixed(1)} kB gzip after the first frame, ${run.effectsStarted} started in the run`);
}, { engine: engineName });
