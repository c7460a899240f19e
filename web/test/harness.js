// What the browser tests share: the server of the build (scripts/serve-web on a free port of
// 127.0.0.1, counting the bytes it sends), the game's probes (app/PageProbes.cpp) and the taps of
// a player. A tab is one of web/test/engines.js: eval(fn, ...args) and tap(x, y) in CSS pixels.
// Every wait is for a state, never for a fixed time; every tap is tried again until the game shows
// its effect.
"use strict";
const fs = require("fs");
const path = require("path");
const { spawn } = require("child_process");
const engines = require("./engines");

// The browser build a test opens (its first argument, else build/web); a test without one
// reports itself skipped (77), as ctest is told.
function buildDir(test, arg = process.argv[2]) {
  const dir = path.resolve(arg || path.join(__dirname, "..", "..", "build", "web"));
  if (!fs.existsSync(path.join(dir, "index.html"))) {
    console.log(`${test}: ${dir} has no index.html; run make web first (skipped)`);
    process.exit(77);
  }
  return dir;
}

function serve(root) {
  const script = path.join(__dirname, "..", "..", "scripts", "serve-web");
  const child = spawn("python3", [script, "--port", "0", "--dir", path.resolve(root), "--log-bytes"],
                      { stdio: ["ignore", "pipe", "inherit"] });
  process.on("exit", () => { if (child.exitCode === null) process.kill(child.pid, "SIGTERM"); });
  let sent = 0, buffered = "", sends = {};
  return new Promise((resolve, reject) => {
    child.on("exit", (code) => reject(new Error(`serve-web ended (${code})`)));
    child.stdout.on("data", (d) => {
      buffered += d;
      let nl;
      while ((nl = buffered.indexOf("\n")) >= 0) {
        const line = buffered.slice(0, nl);
        buffered = buffered.slice(nl + 1);
        const m = /^sent (\S+) (\d+)/.exec(line);
        if (m) {
          sent += Number(m[2]);
          sends[m[1]] = (sends[m[1]] || 0) + 1;
        }
        if (m && process.env.SKIMBALL_WEB_VERBOSE) console.log(`[server] ${line}`);
        const up = /^serve-web: http:\/\/[^:]+:(\d+)\//.exec(line);
        if (up) {
          const port = Number(up[1]);
          resolve({
            port,
            url: `http://127.0.0.1:${port}/`,
            resetBytes: () => { sent = 0; sends = {}; },
            bytes: () => sent,
            // How often each path was sent since the last resetBytes().
            sends: () => ({ ...sends }),
            close: () => { if (child.exitCode === null) process.kill(child.pid, "SIGTERM"); },
          });
        }
      }
    });
  });
}

// Chromium's emulated slow links.
const LINKS = {
  fourG: { name: "slow 4G (200 kB/s, 300 ms)", download: 200e3, upload: 200e3, latency: 300 },
  threeG: { name: "3G (50 kB/s, 400 ms)", download: 50e3, upload: 50e3, latency: 400 },
};

// In the page: where the time to the first frame went, the files, then each step of the start.
function startSteps() {
  const out = [];
  for (const r of performance.getEntriesByType("resource"))
    if (/skimball\.(js|wasm|data)/.test(r.name)) out.push(`${r.name.replace(/.*\/|\?.*/g, "")} ${Math.round(r.responseEnd)}`);
  for (const m of performance.getEntriesByType("mark"))
    if (m.name.startsWith("skimball-")) out.push(`${m.name.slice(9)} ${Math.round(m.startTime)}`);
  return out.join(", ");
}

// A first visit over a slow link in a fresh Chromium context: when the first game frame came,
// and the start's steps.
async function firstVisitOverLink(engine, url, link, viewport, seconds) {
  const context = await engine.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(viewport);
    await page.emulateNetworkConditions({ download: link.download, upload: link.upload, latency: link.latency });
    await page.goto(url, { waitUntil: "load", timeout: seconds * 1000 });
    await page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: seconds * 1000 });
    return { ms: await page.evaluate(() => Module.skimballFirstMenuMs), steps: await page.evaluate(startSteps) };
  } finally {
    await context.close();
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A probe of the game, by name.
const call = (tab, name, ret, types, args) =>
  tab.eval((n, r, t, a) => Module.ccall(n, r, t, a), name, ret, types, args);
const probe = async (tab, name, arg) => {
  const s = await call(tab, name, "string", ["string"], [arg]);
  return s ? JSON.parse(s) : null;
};
async function state(tab) {
  return JSON.parse(await call(tab, "skimball_state", "string", [], []));
}
// Where an object of the scene is on the canvas (null while it is not shown), a button by its caption,
// a label's text, colour and rectangle, an object's rectangle.
const where = (tab, objectPath) => probe(tab, "skimball_where", objectPath);
const findButton = (tab, caption) => probe(tab, "skimball_find_button", caption);
const label = (tab, labelPath) => probe(tab, "skimball_label", labelPath);
const rect = (tab, objectPath) => probe(tab, "skimball_rect", objectPath);

// Canvas pixels to the page's CSS pixels, where a finger lands.
function toCss(tab, p) {
  return tab.eval(({ x, y }) => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { x: r.left + x * r.width / c.width, y: r.top + y * r.height / c.height };
  }, p);
}

async function until(tab, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(tab);
    if (await test(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(s)}`);
    await sleep(100);
  }
}

// Until a test in the page holds; the page may be between two documents meanwhile.
async function untilPage(tab, what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    try {
      const v = await tab.eval(test);
      if (v) return v;
    } catch (e) { /* navigating */ }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// The game's first frame is on the page.
const started = (tab, seconds = 120) =>
  untilPage(tab, "the first game frame", () => !!(window.Module && Module.skimballFirstMenuMs), seconds);

async function tap(tab, p) {
  const at = await toCss(tab, p);
  await tab.tap(at.x, at.y);
}

// Closes the simulated channel's interstitial or video when it covers the game, as a player
// would; an advert that keeps coming back is closed each time.
async function closeOverlay(tab) {
  const covered = (t) => t.modal && !t.consent;
  let s = await state(tab);
  if (!covered(s)) return false;
  const end = Date.now() + 30000;
  for (;;) {
    await tap(tab, s.overlayButton);
    try {
      await until(tab, "the overlay to close", (t) => !covered(t), 3);
      return true;
    } catch (e) { /* not taken yet: again */ }
    s = await state(tab);
    if (!covered(s)) return true;
    if (Date.now() > end) throw new Error(`no tap closed the overlay; ${JSON.stringify(s)}`);
  }
}

// Taps the target until the game shows the effect. The target is a function that finds a point
// of the canvas (null while there is none), an object's path ("Canvas/..."), a button's caption,
// or nothing ("": the adverts alone are closed while the effect is awaited). An advert that comes
// up meanwhile is closed first (unless the overlay is what is tapped). A tap that lands while the
// game is busy is simply tried again.
async function tapUntil(tab, target, effect, what, seconds = 60, closeAdverts = true) {
  const locate = typeof target === "function" ? target
    : !target ? async () => null
    : target.includes("/") ? () => where(tab, target) : () => findButton(tab, target);
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (closeAdverts) await closeOverlay(tab);
    const now = await state(tab);
    if (await effect(now)) return now;
    const found = await locate();
    if (found) {
      await tap(tab, found);
      try {
        return await until(tab, what, effect, 3);
      } catch (e) { /* covered or not taken yet: again */ }
    }
    if (Date.now() > end) throw new Error(`no tap led to ${what}; ${JSON.stringify(await state(tab))}`);
    await sleep(100);
  }
}

// 同意 on the consent step, tapped until the consent is given.
async function agree(tab) {
  await until(tab, "the consent step of a first launch", (t) => t.consent && t.modal, 30);
  return tapUntil(tab, async () => {
    const s = await state(tab);
    return s.consent && s.modal ? s.overlayButton : null;
  }, (t) => !t.consent, "the consent to be given", 60, false);
}

const SIGN_IN_CLOSE = "Canvas/SignInPanel/Dialog/SignInCloseBtn";

// A first launch up to its menu: the consent given, the offered name confirmed, and the day's
// sign-in closed for later (or its gold taken: { signIn: "领取" }, the panel opened again from the
// menu's 签到 should a late tap of the login have closed it).
async function pastFirstLaunch(tab, { signIn = "关闭" } = {}) {
  await agree(tab);
  await tapUntil(tab, "开始游戏", (t) => t.name !== "", "the login to be confirmed");
  await until(tab, "the day's sign-in offer", async () => !!(await where(tab, SIGN_IN_CLOSE)), 30);
  const closed = async () => !(await where(tab, SIGN_IN_CLOSE));
  if (signIn === "关闭") return tapUntil(tab, SIGN_IN_CLOSE, closed, "the sign-in offer to close");
  const before = (await state(tab)).coin;
  return tapUntil(tab, async () => await where(tab, "Canvas/SignInPanel/Dialog/SignInClaimBtn") || findButton(tab, "签到"),
                  async (t) => t.coin > before && await closed(), "the day's gold to be taken");
}

// A later launch may open with the login and the offline earnings over the menu: a player
// confirms the one and collects the other.
async function clearMenu(tab) {
  const login = "Canvas/LoginPanel/Dialog";
  if (await where(tab, login)) await tapUntil(tab, "开始游戏", async () => !(await where(tab, login)), "the login to close");
  const offline = "Canvas/OfflineEarningBar";
  if (await where(tab, offline)) await tapUntil(tab, "领取", async () => !(await where(tab, offline)), "the offline earnings to be collected");
}

// A browser test from start to end: the build served, the engine started (in an Xvfb of its own
// where it needs one), the body run with both, then everything stopped and `after` done; prints
// "<test>: passed" with what the body returned, or the failure, and ends the process 0 or 1.
async function runTest(test, dir, body, { engine: engineName = "chromium", after = () => {} } = {}) {
  let server = null, xvfb = null, engine = null, failed = false;
  try {
    server = await serve(dir);
    if (engineName !== "chromium") xvfb = await engines.startXvfb();
    engine = await engines[engineName](xvfb && xvfb.display);
    const said = await body({ server, engine });
    console.log(`${test}: passed${said ? ` (${said})` : ""}`);
  } catch (e) {
    failed = true;
    console.error(`${test}: ${e.stack || e}`);
  } finally {
    if (engine) await engine.close().catch((e) => console.error(`closing ${engineName}: ${e}`));
    if (xvfb) xvfb.stop();
    if (server) server.close();
    await after();
  }
  process.exit(failed ? 1 : 0);
}

module.exports = {
  buildDir, serve, LINKS, startSteps, firstVisitOverLink,
  sleep, call, state, where, findButton, label, rect, toCss, until, untilPage, started, tap, closeOverlay, tapUntil,
  agree, pastFirstLaunch, clearMenu, SIGN_IN_CLOSE, runTest,
};
