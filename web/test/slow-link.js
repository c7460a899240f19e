// Measures the first game frame of first visits over Chromium's emulated slow links, several
// times each, with where the time went (when each file ended, the start's performance marks):
//   node web/test/slow-link.js [build/web] [visits per link]
"use strict";
const path = require("path");
const h = require("./harness");
const engines = require("./engines");

const dir = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
const visits = Math.max(1, Number(process.argv[3] || 5));
const LINKS = {
  "slow 4G (200 kB/s, 300 ms)": { download: 200e3, upload: 200e3, latency: 300 },
  "3G (50 kB/s, 400 ms)": { download: 50e3, upload: 50e3, latency: 400 },
};

async function firstVisit(engine, url, link) {
  const context = await engine.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(engines.PHONE);
    await page.emulateNetworkConditions(link);
    await page.goto(url, { waitUntil: "load", timeout: 180000 });
    await page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: 180000 });
    return page.evaluate(() => {
      const steps = [];
      for (const r of performance.getEntriesByType("resource"))
        if (/skimball\.(js|wasm|data)/.test(r.name)) steps.push(`${r.name.replace(/.*\/|\?.*/g, "")} ${Math.round(r.responseEnd)}`);
      for (const m of performance.getEntriesByType("mark"))
        if (m.name.startsWith("skimball-")) steps.push(`${m.name.slice(9)} ${Math.round(m.startTime)}`);
      return { ms: Module.skimballFirstMenuMs, steps: steps.join(", ") };
    });
  } finally {
    await context.close();
  }
}

(async () => {
  const server = await h.serve(dir);
  const engine = await engines.chromium();
  try {
    for (const [name, link] of Object.entries(LINKS)) {
      const all = [];
      for (let i = 0; i < visits; ++i) {
        const v = await firstVisit(engine, `${server.url}?autopilot=1&seed=7`, link);
        all.push(v.ms);
        console.log(`${name}: ${Math.round(v.ms)} ms (${v.steps})`);
      }
      all.sort((a, b) => a - b);
      console.log(`${name}: first game frame ${all.map(Math.round).join(" / ")} ms over ${visits} first visits, ` +
                  `median ${Math.round(all[Math.floor(all.length / 2)])} ms`);
    }
  } finally {
    await engine.close();
    server.close();
  }
  process.exit(0);
})();
