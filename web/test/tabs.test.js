// Two tabs of the page in one browser engine (chromium, firefox or webkit; the argument after the
// build folder): the tab the player looks at plays, and nothing either one stored is lost or
// written over. The first tab takes the day's gold; a second one opened in front takes the game
// with that gold and switches 震动 on; reloaded, the front tab gets the game back (the hidden one
// neither takes it nor queues ahead); the front tab navigates away and the first one, shown again,
// plays with the second one's switch, which it turns off again; the second tab comes back (the
// browser's back) and plays with that. In WebKit every tab is a window of its own and a hidden
// tab a minimised window, so a new one opens beside a visible player and waits until that one is
// hidden. Last, a tab whose browser refuses to store keeps the game until it can store again,
// and (in Chromium) a browser without BroadcastChannel hands the game over too.
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const h = require("./harness");
const engines = require("./engines");

const dir = h.buildDir("web tabs test");
const engineName = process.argv[3] || "chromium";
const shots = process.env.SKIMBALL_WEB_SHOTS || "";
const SHOCK = "Canvas/MenuUI/SettingPage/Setting/ShockSwitch";

const waitingShown = () => getComputedStyle(document.getElementById("other-tab")).display !== "none";
// A page of this document (not one loaded since) that plays.
const plays = () => !!(window.Module && Module.skimballFirstMenuMs) &&
  getComputedStyle(document.getElementById("other-tab")).display === "none";

async function keep(tab, name) {
  if (shots) fs.writeFileSync(path.join(shots, `${engineName}-tabs-${name}.png`), Buffer.from(await tab.screenshot(), "base64"));
}

// A document that has started must not be the one that plays later: each is marked.
const mark = (tab, name) => tab.eval((n) => { window.skimballDocument = n; }, name);
const marked = (tab) => tab.eval(() => window.skimballDocument || "");

// The page plays here and the other waits, its game stopped for good.
async function playsHere(tab, waits, what) {
  await h.untilPage(tab, `${what}: the game here`, plays, 120);
  await h.untilPage(waits, `${what}: the waiting screen in the other tab`, waitingShown, 30);
  assert.ok(await waits.eval(() => getComputedStyle(document.getElementById("canvas")).display === "none"),
            `${what}: the waiting tab still shows its game`);
  await h.clearMenu(tab);
  return h.state(tab);
}

async function setShock(tab, on) {
  await h.tapUntil(tab, "设置", async () => !!(await h.where(tab, SHOCK)), "the settings page");
  return h.tapUntil(tab, SHOCK, (t) => t.shock === (on ? 1 : 0), `震动 ${on ? "on" : "off"}`);
}

const problems = (tab) => tab.eval(() => window.skimballProblems.slice());

// A browser without BroadcastChannel: the word that a tab in front wants the game goes through
// a storage event, and the hidden player hands over as well. In a context of its own.
async function withoutChannel(engine, url) {
  const context = await engine.browser.createBrowserContext();
  try {
    const open = async () => {
      const page = await context.newPage();
      await page.setViewport(engines.PHONE);
      await page.evaluateOnNewDocument(() => { delete window.BroadcastChannel; });
      return new engines.PuppeteerTab(page, true);
    };
    const first = await open();
    await first.goto(url);
    await h.started(first);
    await h.pastFirstLaunch(first);
    const second = await open();
    await second.front();
    await second.goto(url);
    await playsHere(second, first, "no BroadcastChannel");
    assert.deepStrictEqual([...await problems(first), ...await problems(second)], [], "the pages reported errors");
  } finally {
    await context.close();
  }
}

h.runTest(`web tabs test (${engineName})`, dir, async ({ server, engine }) => {
  const url = `${server.url}?seed=7`;
  const first = await engine.newTab();
  await first.goto(url);
  await h.started(first);
  const paid = await h.pastFirstLaunch(first, { signIn: "领取" });
  assert.ok(paid.coin > 0, `the day's sign-in paid nothing: ${JSON.stringify(paid)}`);
  await mark(first, "first");
  const seen = [];

  // A second tab in front takes the game, with the first one's gold.
  const second = await engine.newTab();
  await second.goto(url);
  if (engineName === "webkit") {
    // Beside a visible tab that plays, a new one waits (a minimised window's screenshot would
    // hang the driver: the waiting screen is kept now).
    await h.untilPage(second, "the new window to wait beside the one that plays", waitingShown, 30);
    assert.ok(await first.eval(plays), "the visible tab gave the game away");
    await keep(second, "waiting");
  }
  await second.front();
  const took = await playsHere(second, first, "a second tab in front");
  assert.strictEqual(took.coin, paid.coin, "the second tab plays with the first one's gold");
  assert.strictEqual(took.name, paid.name, "the second tab plays with the first one's name");
  if (engineName !== "webkit") await keep(first, "waiting");
  await setShock(second, true);
  await mark(second, "second");

  // The front tab reloaded gets the game back: the hidden tab neither took it nor queued ahead.
  seen.push(...await problems(second));
  await second.reload();
  const back = await playsHere(second, first, "the front tab reloaded");
  assert.strictEqual(await marked(second), "", "the front tab plays an old document");
  assert.strictEqual(await marked(first), "first", "the hidden tab started again");
  assert.deepStrictEqual([back.coin, back.shock], [paid.coin, 1], "the reloaded tab lost progress");
  await mark(second, "second reloaded");

  // The front tab navigates away; the first one, shown, plays with what the second stored.
  seen.push(...await problems(second), ...await problems(first));
  await second.goto(`${server.url}elsewhere`);
  await first.front();
  const again = await h.untilPage(first, "the first tab to start again", async () => !window.skimballDocument, 60)
    .then(() => h.untilPage(first, "the first tab to play", plays, 120)).then(() => h.clearMenu(first))
    .then(() => h.state(first));
  assert.deepStrictEqual([again.coin, again.shock], [paid.coin, 1], "the first tab does not play with the second one's progress");
  await setShock(first, false);
  await keep(first, "playing-again");

  // Back in the second tab, which plays again with the first one's switch.
  seen.push(...await problems(first));
  await mark(first, "first again");
  await second.front();
  await second.eval(() => { setTimeout(() => history.back(), 0); });
  const last = await playsHere(second, first, "the second tab back");
  assert.notStrictEqual(await marked(second), "second reloaded", "the page put away played on without starting again");
  assert.deepStrictEqual([last.coin, last.shock], [paid.coin, 0], "the second tab lost the first one's progress");
  seen.push(...await problems(second), ...await problems(first));
  assert.deepStrictEqual(seen, [], "the pages reported errors");

  // A tab whose browser refuses to store keeps the game, hidden or not: what it holds lives only
  // there. Once the browser stores again, it hands over, and nothing it held is lost.
  await second.eval(() => {
    window.skimballSetItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
  });
  await setShock(second, true);
  await mark(first, "first before the refusal");
  await first.front();
  await h.untilPage(first, "the first tab to ask again", async () => !window.skimballDocument &&
                    getComputedStyle(document.getElementById("other-tab")).display !== "none", 60);
  await h.untilPage(second, "the second tab to keep the game", () =>
    window.skimballProblems.some((p) => p.includes("the progress cannot be stored")), 30);
  assert.ok(await second.eval(plays), "a tab that cannot store gave the game away");
  await second.eval(() => { Storage.prototype.setItem = window.skimballSetItem; });
  const kept = await playsHere(first, second, "the store writable again");
  assert.deepStrictEqual([kept.coin, kept.shock], [paid.coin, 1], "what only the refused tab held was lost");
  const late = await problems(first);
  assert.deepStrictEqual(late, [], "the page reported errors");
  if (engineName === "chromium") await withoutChannel(engine, url);
}, { engine: engineName });
