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

const dir = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
const exe = process.argv[3];
if (!fs.existsSync(path.join(dir, "index.html")) || !exe || !fs.existsSync(exe)) {
  console.log(`web save code test: needs ${dir}/index.html (make web) and the desktop build (skipped)`);
  process.exit(77);
}

const PANEL = "Canvas/SavePanel/Dialog";
const shown = async (tab, objectPath) => !!(await h.where(tab, objectPath));
const text = async (tab, labelPath) => {
  const l = await h.label(tab, labelPath);
  return l ? l.text : null;
};

// SKIMBALL_WEB_SHOTS=DIR keeps screenshots of the panel.
async function keep(page, name) {
  if (!process.env.SKIMBALL_WEB_SHOTS) return;
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.screenshot({ path: path.join(process.env.SKIMBALL_WEB_SHOTS, `chromium-${name}.png`) });
}

const desktop = (args) => execFileSync(exe, args, { encoding: "utf8", env: { ...process.env, SDL_AUDIODRIVER: "dummy" } });

const work = fs.mkdtempSync(path.join(os.tmpdir(), "skimball-save-"));
const played = path.join(work, "played.db"), fresh = path.join(work, "fresh.db");
// The desktop's pilot plays a run from a development store (gold to shop with): levels, a skin.
desktop(["--headless", "--dev", "--sdk", "default", "--autoplay", "1", "--autoplay-shop", "--prefs", played,
         "--log", path.join(work, "played.log")]);
const desktopCode = desktop(["--export-save", "--prefs", played, "--log", path.join(work, "export.log")]).trim();
assert.match(desktopCode, /^[2-9A-HJ-NP-Z-]+$/, `not a save code: ${desktopCode}`);
h.runTest("web save code test", dir, async ({ server, engine: chromium }) => {
  const origin = server.url.replace(/\/$/, "");
  await chromium.browser.defaultBrowserContext().overridePermissions(origin, ["clipboard-read", "clipboard-write",
                                                                              "clipboard-sanitized-write"]);
  const tab = await chromium.newTab();
  const page = tab.page;
  await tab.goto(`${server.url}?seed=7`);
  await h.started(tab, 60);
  await h.pastFirstLaunch(tab);

  // The desktop's code on the browser's clipboard, as a chat app leaves it; 粘贴 takes it.
  await page.evaluate((code) => navigator.clipboard.writeText(`${code}\n`), desktopCode);
  await h.tapUntil(tab, "设置", async () => shown(tab, "Canvas/MenuUI/SettingPage/Setting/SaveBtn"), "the settings page");
  await h.tapUntil(tab, "Canvas/MenuUI/SettingPage/Setting/SaveBtn", async () => shown(tab, `${PANEL}/ImportBtn`),
                 "the 存档 panel");
  await h.tapUntil(tab, `${PANEL}/ImportBtn`, async () => shown(tab, `${PANEL}/ImportView/PasteBtn`), "the import");
  const confirm = `${PANEL}/ImportView/ConfirmImportBtn`;
  await h.tapUntil(tab, `${PANEL}/ImportView/PasteBtn`, async () => shown(tab, confirm), "the pasted code to be read");
  await keep(page, "save-import");
  const before = await h.state(tab);
  assert.strictEqual(before.coin, 0, "nothing is replaced before the confirm");
  const undo = `${PANEL}/ImportView/UndoBtn`;
  await h.tapUntil(tab, confirm, async () => shown(tab, undo), "the import to be confirmed");
  const desktopCoin = Number(/^Coin \(int\) = (-?\d+)$/m.exec(desktop(["--dump-prefs", "--prefs", played]))[1]);
  await h.until(tab, "the desktop's gold in the page", (t) => t.coin === desktopCoin, 10);

  // The page's export, in the same panel: on the clipboard and on screen, the desktop's progress.
  await h.tapUntil(tab, `${PANEL}/ExportBtn`, async () => {
    const t = await text(tab, `${PANEL}/ExportView/CopyText`);
    return t !== null && t !== "";
  }, "the export to be copied");
  await keep(page, "save-export");
  const copied = (await page.evaluate(() => navigator.clipboard.readText())).trim();
  const onScreen = await text(tab, `${PANEL}/ExportView/CodeText`);
  assert.strictEqual(await text(tab, `${PANEL}/ExportView/CopyText`), "已复制到剪贴板");
  assert.strictEqual(onScreen.replace(/\n/g, "-"), copied, "the code on screen is the code copied");
  assert.strictEqual(copied, desktopCode, "the page reads the desktop's progress as the desktop does");
  // Where the page may not write the clipboard and the browser's copy command fails too, the
  // code waits in a field of the page, selected, for the player to copy.
  await page.evaluate(() => {
    navigator.clipboard.writeText = () => Promise.reject(new DOMException("not allowed", "NotAllowedError"));
    document.execCommand = () => false;
  });
  await h.tapUntil(tab, `${PANEL}/ExportView/CopyBtn`, async () => {
    return await text(tab, `${PANEL}/ExportView/CopyText`) === "请手动复制上面的存档码";
  }, "the copy by hand");
  const shownNow = (await text(tab, `${PANEL}/ExportView/CodeText`)).replace(/\n/g, "-");
  const byHand = await page.evaluate(() => {
    const f = document.getElementById("skimball-copy");
    return f && { value: f.value, from: f.selectionStart, to: f.selectionEnd, focused: document.activeElement === f };
  });
  assert.deepStrictEqual(byHand, { value: shownNow, from: 0, to: shownNow.length, focused: true },
                         `the code is selected in a field of the page: ${JSON.stringify(byHand)}`);
  await keep(page, "save-by-hand");
  await page.evaluate(() => document.getElementById("skimball-copy").blur());

  // Closed, the menu plays on with the imported progress.
  await h.tapUntil(tab, `${PANEL}/SaveCloseBtn`, async () => !(await shown(tab, `${PANEL}/SaveCloseBtn`)), "the panel to close");
  await h.until(tab, "the menu of the imported progress", (t) => t.coin === desktopCoin && t.state === 0, 20);

  // And back: the desktop build imports the page's code into a fresh store.
  const imported = desktop(["--import-save", copied, "--prefs", fresh, "--log", path.join(work, "import.log")]);
  assert.match(imported, /^imported: /m, imported);
  const again = desktop(["--export-save", "--prefs", fresh, "--log", path.join(work, "again.log")]).trim();
  assert.strictEqual(again, desktopCode, "the desktop reads the page's code as the page does");
  return `${desktopCode.replace(/-/g, "").length} characters, ${desktopCoin} gold, desktop -> page -> desktop`;
}, { after: () => fs.rmSync(work, { recursive: true, force: true }) });
