// Where a browser game frame's time goes: one run of the pilot in Chromium under the DevTools
// protocol's sampling profiler. Prints the page's own logic figures, then the functions by their
// share of the samples inside the game step (self time), and the step's callees by inclusive share.
// rows 0: the page's logic figures alone, without the profiler; "back-to-back": the run's frames
// back to back inside one call, as the native benchmark runs them. Names need a build linked with
// --profiling-funcs:
//   emcmake cmake -S . -B build/web-prof -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
//   node web/test/profile.js build/web-prof [rows] [back-to-back]
"use strict";
const fs = require("fs");
const path = require("path");
const h = require("./harness");
const engines = require("./engines");

const dir = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
const backToBack = process.argv.includes("back-to-back");
const rows = Number(process.argv.slice(3).find((a) => /^\d+$/.test(a)) ?? (backToBack ? 0 : 30));

async function main() {
  if (!fs.existsSync(path.join(dir, "index.html"))) throw new Error(`${dir} has no index.html`);
  const server = await h.serve(dir);
  const engine = await engines.chromium((process.env.SKIMBALL_CHROMIUM_ARGS || "").split(" ").filter(Boolean));
  try {
    const tab = await engine.newTab();
    const page = tab.page;
    const lines = new Map();
    page.on("console", (m) => lines.set(m.text(), (lines.get(m.text()) || 0) + 1));
    const state = () => h.state(tab);
    const closeOverlay = () => h.closeOverlay(tab);
    const press = (caption, test) => h.tapUntil(tab, caption, test, `a tap on ${caption} to take`);

    await tab.goto(`${server.url}?autopilot=1&seed=7`);
    await h.started(tab);
    await h.pastFirstLaunch(tab);

    const cdp = await page.createCDPSession();
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 50 });
    await press("开始", (t) => t.state === 1);
    const before = await state();
    if (rows) await cdp.send("Profiler.start");
    if (backToBack) {
      const before = (await state()).logicFrames;
      const { ms, wall } = await tab.eval(() => {
        const start = performance.now();
        const ms = Module.ccall("skimball_play_back_to_back", "number", [], []);
        return { ms, wall: performance.now() - start };
      });
      const frames = (await state()).logicFrames - before;
      console.log(`back to back: ${(1000 * ms).toFixed(1)} us per frame by the page's clock, ` +
                  `${(1000 * wall / frames).toFixed(1)} us by the whole call over its ${frames} frames`);
    }
    for (;;) {
      await closeOverlay();
      const s = await state();
      if (s.state !== 1) break;
      await h.sleep(250);
    }
    const end = await state();
    console.log(`logic per run frame: mean ${end.logicMeanMs.toFixed(4)} ms, median ${end.logicMedianMs.toFixed(4)} ms ` +
                `over ${end.logicFrames} frames; won ${end.won}`);
    if (process.env.SKIMBALL_LOG_LINES)
      for (const [t, n] of [...lines].sort((a, b) => b[1] - a[1]).slice(0, 15)) console.log(`  ${n}x ${t.slice(0, 100)}`);
    if (rows) report((await cdp.send("Profiler.stop")).profile, end.frames - before.frames);
  } finally {
    await engine.close();  // the server ends with this process
  }
}

function report(profile, frames) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const name = (n) => n.callFrame.functionName || `(${n.callFrame.url.replace(/.*\//, "") || "program"})`;
  const stepName = /Session::Step|app::Session::Step/;
  const counts = new Map();
  for (const id of profile.samples) counts.set(id, (counts.get(id) || 0) + 1);
  // Samples inside the step: self by function, inclusive by the step's direct callees and by function.
  let inStep = 0, stepUs = 0;
  const delta = new Map();
  profile.samples.forEach((id, i) => delta.set(id, (delta.get(id) || 0) + profile.timeDeltas[i]));
  const self = new Map(), inclusive = new Map();
  for (const [id, count] of counts) {
    const chain = [];
    for (let at = id; at !== undefined; at = parent.get(at)) chain.push(byId.get(at));
    const stepAt = chain.findIndex((n) => stepName.test(name(n)));
    if (stepAt < 0) continue;
    inStep += count;
    stepUs += delta.get(id);
    self.set(name(chain[0]), (self.get(name(chain[0])) || 0) + count);
    const seen = new Set();
    for (let i = 0; i < stepAt; ++i) {
      const f = name(chain[i]);
      if (seen.has(f)) continue;
      seen.add(f);
      inclusive.set(f, (inclusive.get(f) || 0) + count);
    }
  }
  const total = profile.samples.length;
  const us = (profile.endTime - profile.startTime) / total;
  console.log(`samples ${total} (${us.toFixed(0)} us apart), in the game step ${inStep} ` +
              `(${(100 * inStep / total).toFixed(1)} %): ${(stepUs / frames).toFixed(1)} us per step over ${frames} frames`);
  const table = (title, m) => {
    console.log(title);
    for (const [f, c] of [...m].sort((a, b) => b[1] - a[1]).slice(0, rows))
      console.log(`  ${(100 * c / inStep).toFixed(1).padStart(5)} %  ${f.slice(0, 110)}`);
  };
  table("self time, share of the step:", self);
  table("inclusive time, share of the step:", inclusive);
}

main().then(() => process.exit(0), (e) => {
  console.error(e.stack || e);
  process.exit(1);
});
