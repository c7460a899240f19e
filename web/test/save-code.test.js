// The save code between hosts: a code the desktop build exports (a store its pilot played) is
// pasted in the page from the browser's clipboard and imported; the page's own export, copied to
// the clipboard, is then imported by the desktop build into a fresh store. Each side must read
// the same progress: exported again, the code is the same. Where the clipboard may not be
// written, the code waits selected in a field of the page.
// Arguments: the browser build folder, the desktop executable.
"use strict";
const assert = require("assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const h = require("./harness");
const engines = require("./engines");

const dir = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
const exe = process.argv[3];
if (!fs.existsSync(path.join(dir, "index.html")) || !exe || !fs.existsSync(exe)) {
  console.log(`web save code test: needs ${dir}/index.html (make web) and the desktop build (skipped)`);
  process.exit(77);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const PANEL = "Canvas/SavePanel/Dialog";
const call = (page, name, args) =>
  page.evaluate((n, a) => Module.ccall(n, "string", a.map(() => "string"), a), name, args);
const state = async (page) => JSON.parse(await call(page, "skimball_state", []));
const shown = async (page, objectPath) => !!(await call(page, "skimball_where", [objectPath]));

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
    } else if (where) {
      const found = await call(page, where.includes("/") ? "skimball_where" : "skimball_find_button", [where]);
      if (found) await tap(page, JSON.parse(found));
    }
    try {
      return await until(page, what, effect, 2);
    } catch (e) { /* covered or missed: again */ }
    if (Date.now() > end) throw new Error(`no tap led to ${what}; ${JSON.stringify(await state(page))}`);
  }
}

// SKIMBALL_WEB_SHOTS=DIR keeps screenshots of the panel.
async function keep(page, name) {
  if (!process.env.SKIMBALL_WEB_SHOTS) return;
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.screenshot({ path: path.join(process.env.SKIMBALL_WEB_SHOTS, `chromium-${name}.png`) });
}

const desktop = (args) => execFileSync(exe, args, { encoding: "utf8", env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });

(async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "skimball-save-"));
  const played = path.join(work, "played.db"), fresh = path.join(work, "fresh.db");
  // The desktop's pilot plays a run from a development store (gold to shop with): levels, a skin.
  desktop(["--headless", "--dev", "--sdk", "default", "--autoplay", "1", "--autoplay-shop", "--prefs", played,
           "--log", path.join(work, "played.log")]);
  const desktopCode = desktop(["--export-save", "--prefs", played, "--log", path.join(work, "export.log")]).trim();
  assert.match(desktopCode, /^[2-9A-HJ-NP-Z-]+$/, `not a save code: ${desktopCode}`);

  const server = await h.serve(dir);
  const chromium = await engines.chromium();
  let failed = false;
  try {
    const origin = server.url.replace(/\/$/, "");
    await chromium.browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write",
                                                                                "clipboard-sanitized-write"]);
    const page = await chromium.browser.newPage();
    await page.setViewport(engines.PHONE);
    await page.goto(`${server.url}?seed=7`, { waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: 60000 });
    await until(page, "the consent step of a first launch", (t) => t.consent, 30);
    await tapUntil(page, "", (t) => !t.consent, "the consent to be given");
    await tapUntil(page, "开始游戏", (t) => t.name !== "", "the login to be confirmed");
    const SIGN_IN = "Canvas/SignInPanel/Dialog/SignInCloseBtn";
    await page.waitForFunction((p) => !!Module.ccall("skimball_where", "string", ["string"], [p]), { timeout: 20000 }, SIGN_IN);
    await tapUntil(page, SIGN_IN, async () => !(await shown(page, SIGN_IN)), "the sign-in offer to close");

    // The desktop's code on the browser's clipboard, as a chat app leaves it; 粘贴 takes it.
    await page.evaluate((code) => navigator.clipboard.writeText(`${code}\n`), desktopCode);
    await tapUntil(page, "设置", async () => shown(page, "Canvas/MenuUI/SettingPage/Setting/SaveBtn"), "the settings page");
    await tapUntil(page, "Canvas/MenuUI/SettingPage/Setting/SaveBtn", async () => shown(page, `${PANEL}/ImportBtn`),
                   "the 存档 panel");
    await tapUntil(page, `${PANEL}/ImportBtn`, async () => shown(page, `${PANEL}/ImportView/PasteBtn`), "the import");
    const confirm = `${PANEL}/ImportView/ConfirmImportBtn`;
    await tapUntil(page, `${PANEL}/ImportView/PasteBtn`, async () => shown(page, confirm), "the pasted code to be read");
    await keep(page, "save-import");
    const before = await state(page);
    assert.strictEqual(before.coin, 0, "nothing is replaced before the confirm");
    const undo = `${PANEL}/ImportView/UndoBtn`;
    await tapUntil(page, confirm, async () => shown(page, undo), "the import to be confirmed");
    const desktopCoin = Number(/^Coin \(int\) = (-?\d+)$/m.exec(desktop(["--dump-prefs", "--prefs", played]))[1]);
    await until(page, "the desktop's gold in the page", (t) => t.coin === desktopCoin, 10);

    // The page's export, in the same panel: on the clipboard and on screen, the desktop's progress.
    await tapUntil(page, `${PANEL}/ExportBtn`, async () => {
      const l = await call(page, "skimball_label", [`${PANEL}/ExportView/CopyText`]);
      return l && JSON.parse(l).text !== "";
    }, "the export to be copied");
    await keep(page, "save-export");
    const copied = (await page.evaluate(() => navigator.clipboard.readText())).trim();
    const onScreen = JSON.parse(await call(page, "skimball_label", [`${PANEL}/ExportView/CodeText`])).text;
    assert.strictEqual(JSON.parse(await call(page, "skimball_label", [`${PANEL}/ExportView/CopyText`])).text, "已复制到剪贴板");
    assert.strictEqual(onScreen.replace(/\n/g, "-"), copied, "the code on screen is the code copied");
    assert.strictEqual(copied, desktopCode, "the page reads the desktop's progress as the desktop does");
    // Where the page may not write the clipboard and the browser's copy command fails too, the
    // code waits in a field of the page, selected, for the player to copy.
    await page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException("not allowed", "NotAllowedError"));
      document.execCommand = () => false;
    });
    await tapUntil(page, `${PANEL}/ExportView/CopyBtn`, async () => {
      const l = await call(page, "skimball_label", [`${PANEL}/ExportView/CopyText`]);
      return l && JSON.parse(l).text === "请手动复制上面的存档码";
    }, "the copy by hand");
    const shownNow = JSON.parse(await call(page, "skimball_label", [`${PANEL}/ExportView/CodeText`])).text.replace(/\n/g, "-");
    const byHand = await page.evaluate(() => {
      const f = document.getElementById("skimball-copy");
      return f && { value: f.value, from: f.selectionStart, to: f.selectionEnd, focused: document.activeElement === f };
    });
    assert.deepStrictEqual(byHand, { value: shownNow, from: 0, to: shownNow.length, focused: true },
                           `the code is selected in a field of the page: ${JSON.stringify(byHand)}`);
    await keep(page, "save-by-hand");
    await page.evaluate(() => document.getElementById("skimball-copy").blur());

    // Closed, the menu plays on with the imported progress.
    await tapUntil(page, `${PANEL}/SaveCloseBtn`, async () => !(await shown(page, `${PANEL}/SaveCloseBtn`)), "the panel to close");
    await until(page, "the menu of the imported progress", (t) => t.coin === desktopCoin && t.state === 0, 20);

    // And back: the desktop build imports the page's code into a fresh store.
    const imported = desktop(["--import-save", copied, "--prefs", fresh, "--log", path.join(work, "import.log")]);
    assert.match(imported, /^imported: /m, imported);
    const again = desktop(["--export-save", "--prefs", fresh, "--log", path.join(work, "again.log")]).trim();
    assert.strictEqual(again, desktopCode, "the desktop reads the page's code as the page does");
    console.log(`web save code test: passed (${desktopCode.replace(/-/g, "").length} characters, ${desktopCoin} gold, desktop -> page -> desktop)`);
  } catch (e) {
    failed = true;
    console.error(`web save code test: ${e.stack || e}`);
  } finally {
    await chromium.close();
    server.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})();
