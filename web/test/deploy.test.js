// A deploy that lands during a first visit: the page and its script of one build, the .data of
// the next. The page never runs the mix: it starts again once, as the next build's page; a file
// that is never this build's ends on the page's message, not on a game with holes. And a damaged
// offline copy of the code is dropped and fetched again. In Chromium, the server's answers
// replaced by the test.
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const h = require("./harness");
const engines = require("./engines");

const dir = h.buildDir("web deploy test");

// The next build's package: the same size, other bytes.
function nextBuild(bytes) {
  const other = Buffer.from(bytes);
  for (let i = 0; i < other.length; i += 4096) other[i] ^= 0x5a;
  return other;
}

// The game's first frame, or the page's message, in the page as it ends up: a second load (the
// start again) may still be on its way after the first one's answer.
async function startedOrSaid(page) {
  for (let load = 0; load < 2; ++load)
    await page.waitForFunction(() => (window.Module && Module.skimballFirstMenuMs) ||
                               getComputedStyle(document.getElementById("message")).display !== "none",
                               { timeout: 120000, polling: 100 });
}

async function visit(engine, url, mixedAnswers) {
  const context = await engine.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(engines.PHONE);
    const data = fs.readFileSync(path.join(dir, "skimball.data"));
    let mixed = 0, loads = 0;
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("load", () => ++loads);
    await page.setRequestInterception(true);
    page.on("request", (req) => {
      if (/\/skimball\.data(\?|$)/.test(new URL(req.url()).pathname + new URL(req.url()).search) && mixed < mixedAnswers) {
        ++mixed;
        req.respond({ status: 200, contentType: "application/octet-stream", body: nextBuild(data) });
      } else {
        req.continue();
      }
    });
    await page.goto(url, { waitUntil: "load" });
    await startedOrSaid(page);
    const started = await page.evaluate(() => !!(window.Module && Module.skimballFirstMenuMs));
    const message = await page.evaluate(() => document.getElementById("message").textContent);
    return { started, message, mixed, loads, errors };
  } finally {
    await context.close();
  }
}

// A second visit whose offline copy of the code was damaged (a disk, an interrupted write): the
// page drops the damaged copy, starts again once and fetches it afresh, instead of never starting.
async function damagedCache(engine, url) {
  const context = await engine.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(engines.PHONE);
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: 120000, polling: 100 });
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 120000, polling: 100 });
    await page.evaluate(async () => {
      const cache = await caches.open("skimball-" + Module.skimballVersion);
      const name = "skimball.wasm?v=" + Module.skimballVersion;
      const key = (await cache.keys()).find((r) => r.url.endsWith(name));
      const bytes = new Uint8Array(await (await cache.match(key)).arrayBuffer());
      for (let i = 100; i < bytes.length; i += 997) bytes[i] ^= 0xff;
      await cache.put(key, new Response(bytes, { headers: { "Content-Type": "application/wasm" } }));
    });
    let loads = 0;
    page.on("load", () => ++loads);
    await page.reload({ waitUntil: "load" });
    await startedOrSaid(page);
    const started = await page.evaluate(() => !!(window.Module && Module.skimballFirstMenuMs));
    return { started, loads, errors };
  } finally {
    await context.close();
  }
}

h.runTest("web deploy test", dir, async ({ server, engine }) => {
  const once = await visit(engine, `${server.url}?seed=7`, 1);
  assert.strictEqual(once.mixed, 1);
  assert.ok(once.started, `the page did not start after a deploy mid-load: ${JSON.stringify(once)}`);
  assert.strictEqual(once.loads, 2, "the page started again once");
  assert.deepStrictEqual(once.errors, [], "the mixed files ran");
  const always = await visit(engine, `${server.url}?seed=7`, 1000);
  assert.ok(!always.started, "a package of another build never runs");
  assert.strictEqual(always.message, "游戏文件加载失败，请检查网络后刷新页面。");
  assert.strictEqual(always.loads, 2, "the page starts again once, not for ever");
  const healed = await damagedCache(engine, `${server.url}?seed=7`);
  assert.ok(healed.started, `a damaged offline copy of the code keeps the page from starting: ${JSON.stringify(healed)}`);
  assert.strictEqual(healed.loads, 2, "the page started again once, with the code fetched afresh");
});
