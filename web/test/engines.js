// The three browser engines the page is played in, behind one small tab interface:
//   chromium  Debian's chromium, headless, over the DevTools protocol (puppeteer-core);
//   firefox   Debian's firefox-esr in a window of our own Xvfb, over WebDriver BiDi (puppeteer-core;
//             headless Firefox has no WebGL here);
//   webkit    WebKitGTK's MiniBrowser (the engine of Safari) through WebKitWebDriver, W3C WebDriver
//             over HTTP, also in the Xvfb.
// A tab offers: eval(fn, ...args), tap(x, y) in CSS pixels, typeText(text), erase(count),
// screenshot() (base64 PNG of the viewport), goto(url), reload(), close(), and front(): the tab
// the player looks at, every other tab of the engine hidden (Chromium's and Firefox's tabs of one
// window; in WebKit each tab is a window of its own, and the others are minimised).
"use strict";
const fs = require("fs");
const http = require("http");
const net = require("net");
const os = require("os");
const path = require("path");
const { spawn, execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");

// Every helper process this test starts ends with it, also when it is stopped (a timeout's
// SIGTERM, Ctrl-C): they are ended by their process ids.
const children = new Set();
function own(child) {
  children.add(child);
  child.on("exit", () => children.delete(child));
  return child;
}
process.on("exit", () => {
  for (const c of children) if (c.exitCode === null) try { process.kill(c.pid, "SIGTERM"); } catch (e) { /* gone */ }
});
for (const signal of ["SIGTERM", "SIGINT"]) process.on(signal, () => process.exit(128 + (signal === "SIGTERM" ? 15 : 2)));

function which(names) {
  for (const name of names) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  return null;
}

// An X server of our own on a display it picks free; stopped by its process id.
async function startXvfb() {
  const xvfb = which(["Xvfb"]);
  if (!xvfb) throw new Error("Xvfb is not installed (scripts/setup installs xvfb)");
  const child = own(spawn(xvfb, ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                      { stdio: ["ignore", "ignore", "pipe", "pipe"] }));
  let errors = "";
  child.stderr.on("data", (d) => { errors += d; });
  const display = await new Promise((resolve, reject) => {
    let got = "";
    child.stdio[3].on("data", (d) => {
      got += d;
      if (got.includes("\n")) resolve(`:${got.trim()}`);
    });
    child.on("exit", (code) => reject(new Error(`Xvfb ended (${code}): ${errors.trim()}`)));
  });
  return {
    display,
    stop() {
      if (child.exitCode === null) process.kill(child.pid, "SIGTERM");
    },
  };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// 360 x 640 CSS pixels at a density of 2: a 720 x 1280 phone screen with touch.
const PHONE = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

class PuppeteerTab {
  constructor(page, touch) {
    this.page = page;
    this.touch = touch;
  }
  eval(fn, ...args) { return this.page.evaluate(fn, ...args); }
  async tap(x, y) {
    if (this.touch) await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
  }
  async typeText(text) {
    if (this.touch) return this.page.keyboard.sendCharacter(text);
    return typeByScript(this, text);
  }
  async erase(count) {
    if (!this.touch) return eraseByScript(this, count);
    for (let i = 0; i < count; ++i) await this.page.keyboard.press("Backspace");
  }
  screenshot() { return this.page.screenshot({ encoding: "base64" }); }
  goto(url) { return this.page.goto(url, { waitUntil: "load" }); }
  reload() { return this.page.reload({ waitUntil: "load" }); }
  close() { return this.page.close(); }
  front() { return this.page.bringToFront(); }
}

// Where an engine's driver cannot type Chinese, the text arrives as an input method commits it:
// the hidden input's value changes and it fires "input".
function typeByScript(tab, text) {
  return tab.eval((t) => {
    const input = document.getElementById("skimball-text");
    input.value += t;
    input.dispatchEvent(new InputEvent("input", { data: t, inputType: "insertText" }));
  }, text);
}
function eraseByScript(tab, count) {
  return tab.eval((n) => {
    const input = document.getElementById("skimball-text");
    input.value = Array.from(input.value).slice(0, Math.max(0, Array.from(input.value).length - n)).join("");
    input.dispatchEvent(new InputEvent("input", { inputType: "deleteContentBackward" }));
  }, count);
}

async function chromium(extraArgs) {
  extraArgs = Array.isArray(extraArgs) ? extraArgs : [];
  const exe = which(["chromium", "chromium-browser"]);
  if (!exe) throw new Error("chromium is not on PATH (scripts/setup installs the Debian package)");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "skimball-chromium-"));
  const args = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-quic", "--disable-default-apps", "--mute-audio", `--user-data-dir=${profile}`,
    ...extraArgs,
  ];
  // Chromium's sandbox refuses to start as root; an ordinary user keeps it.
  if (typeof process.getuid === "function" && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: exe, headless: true, args, userDataDir: profile,
                                           protocolTimeout: 180000 });
  return {
    name: "chromium",
    browser,
    version: await browser.version(),
    async newTab() {
      const page = await browser.newPage();
      await page.setViewport(PHONE);
      return new PuppeteerTab(page, true);
    },
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function firefox(display) {
  const exe = which(["firefox-esr", "firefox"]);
  if (!exe) throw new Error("firefox-esr is not installed (scripts/setup installs it)");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "skimball-firefox-"));
  const browser = await puppeteer.launch({
    browser: "firefox", protocol: "webDriverBiDi", executablePath: exe, headless: false, userDataDir: profile,
    env: { ...process.env, DISPLAY: display, MOZ_HEADLESS: "" }, protocolTimeout: 180000,
    extraPrefsFirefox: { "media.autoplay.default": 0, "media.volume_scale": "0.0", "dom.vibrator.enabled": false },
  });
  return {
    name: "firefox",
    browser,
    version: await browser.version(),
    async newTab() {
      const page = await browser.newPage();
      await page.setViewport({ width: PHONE.width, height: PHONE.height, deviceScaleFactor: PHONE.deviceScaleFactor });
      return new PuppeteerTab(page, false);
    },
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A W3C WebDriver client of the few commands the test needs.
function request(port, method, route, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? undefined : Buffer.from(JSON.stringify(body));
    const req = http.request({ host: "127.0.0.1", port, method, path: route,
                               headers: data ? { "Content-Type": "application/json", "Content-Length": data.length } : {} },
                             (res) => {
                               const chunks = [];
                               res.on("data", (c) => chunks.push(c));
                               res.on("end", () => {
                                 let parsed;
                                 try {
                                   parsed = JSON.parse(Buffer.concat(chunks).toString() || "{}");
                                 } catch (e) {
                                   reject(new Error(`webdriver ${method} ${route}: ${e.message}`));
                                   return;
                                 }
                                 const v = parsed.value;
                                 if (res.statusCode >= 400 || (v && v.error))
                                   reject(new Error(`webdriver ${method} ${route}: ${v && v.error}: ${v && v.message}`));
                                 else resolve(v);
                               });
                             });
    req.on("error", reject);
    if (data) req.write(data);
    req.end();
  });
}

// Each tab is a window of the one session; the driver's commands go to the session's current
// window, so a tab's commands switch to its own first, one command at a time.
class WebDriverTab {
  constructor(port, session, handle, windows) {
    this.port = port;
    this.session = session;
    this.handle = handle;
    this.windows = windows;  // { all: tabs, current: handle, queue: promise }
  }
  cmd(method, route, body) {
    const run = async () => {
      const to = (r, m, b) => request(this.port, m, `/session/${this.session}${r}`, b);
      if (this.windows.current !== this.handle) {
        await to("/window", "POST", { handle: this.handle });
        this.windows.current = this.handle;
      }
      return to(route, method, body);
    };
    const done = this.windows.queue.then(run, run);
    this.windows.queue = done.catch(() => {});
    return done;
  }
  eval(fn, ...args) {
    const script = `return Promise.resolve((${fn.toString()}).apply(null, arguments))`;
    return this.cmd("POST", "/execute/sync", { script, args });
  }
  async tap(x, y) {
    const at = { type: "pointerMove", duration: 0, origin: "viewport", x: Math.round(x), y: Math.round(y) };
    await this.cmd("POST", "/actions", {
      actions: [{ type: "pointer", id: "finger", parameters: { pointerType: "mouse" },
                  actions: [at, { type: "pointerDown", button: 0 }, { type: "pause", duration: 50 },
                            { type: "pointerUp", button: 0 }] }],
    });
    await this.cmd("DELETE", "/actions");
  }
  typeText(text) { return typeByScript(this, text); }
  erase(count) { return eraseByScript(this, count); }
  screenshot() { return this.cmd("GET", "/screenshot"); }
  goto(url) { return this.cmd("POST", "/url", { url }); }
  reload() { return this.cmd("POST", "/refresh", {}); }
  async close() {
    this.windows.all = this.windows.all.filter((t) => t !== this);
    // The last window closed ends the session.
    return this.cmd("DELETE", this.windows.all.length ? "/window" : "");
  }
  async front() {
    for (const t of this.windows.all) if (t !== this) await t.cmd("POST", "/window/minimize", {});
    await this.cmd("POST", "/window/rect", { width: PHONE.width, height: PHONE.height + 40 });
  }
}

async function webkit(display) {
  const exe = which(["WebKitWebDriver"]);
  if (!exe) throw new Error("WebKitWebDriver is not installed (scripts/setup installs webkit2gtk-driver)");
  const env = { ...process.env, DISPLAY: display };
  let driver, port;
  // The port is picked free and then taken by the driver: another process may take it between;
  // then another.
  for (let attempt = 0; ; ++attempt) {
    port = await freePort();
    driver = own(spawn(exe, [`--port=${port}`], { env, stdio: ["ignore", "ignore", "pipe"] }));
    let up = false;
    for (let i = 0; i < 100 && driver.exitCode === null; ++i) {
      try {
        await request(port, "GET", "/status");
        up = true;
        break;
      } catch (e) {
        await new Promise((r) => setTimeout(r, 100));
      }
    }
    if (up) break;
    if (driver.exitCode === null) process.kill(driver.pid, "SIGTERM");
    if (attempt >= 3) throw new Error("WebKitWebDriver did not start");
  }
  const sessions = [];
  const stopDriver = () => { if (driver.exitCode === null) process.kill(driver.pid, "SIGTERM"); };
  try {
    const probe = await request(port, "POST", "/session", { capabilities: { alwaysMatch: {
      "webkitgtk:browserOptions": { args: ["--automation"] } } } });
    sessions.push(probe.sessionId);
    const windows = { all: [], current: null, queue: Promise.resolve() };
    return {
      name: "webkit",
      version: `MiniBrowser ${probe.capabilities.browserVersion}`,
      // WebKitWebDriver drives one session at a time: the first tab is that session's window,
      // each later one a new window.
      async newTab() {
        let handle;
        if (!windows.all.length) handle = windows.current = (await request(port, "GET", `/session/${sessions[0]}/window`));
        else handle = (await windows.all[0].cmd("POST", "/window/new", { type: "window" })).handle;
        const tab = new WebDriverTab(port, sessions[0], handle, windows);
        windows.all.push(tab);
        await tab.cmd("POST", "/window/rect", { width: PHONE.width, height: PHONE.height + 40 });
        return tab;
      },
      async close() {
        for (const s of sessions) await request(port, "DELETE", `/session/${s}`).catch(() => {});
        stopDriver();
      },
    };
  } catch (e) {
    stopDriver();
    throw e;
  }
}

module.exports = { startXvfb, chromium, firefox, webkit, PHONE, PuppeteerTab };
