// Serves build/web through scripts/serve-web (precompressed files, cache lifetimes) on a free
// port of 127.0.0.1, counting the bytes it sends.
"use strict";
const path = require("path");
const { spawn } = require("child_process");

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

module.exports = { serve, LINKS, startSteps, firstVisitOverLink };
