// Many runs in one page, as a phone keeps a tab open for days: the pilot's finger steers each run,
// played back to back inside the page; the menu, the collect and the adverts are tapped as a
// player taps them. Every --every runs the WebAssembly memory and the bytes the game's allocations
// hold are sampled; after the first sample neither may grow more than --max-growth-kb.
//   node web/test/soak.js build/web [--runs 200] [--every 10] [--max-growth-kb 512]
"use strict";
const fs = require("fs");
const path = require("path");
const h = require("./harness");
const engines = require("./engines");

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const dir = path.resolve(args.find((a, i) => !a.startsWith("--") && (i === 0 || !args[i - 1].startsWith("--"))) ||
                         path.join(__dirname, "..", "..", "build", "web"));
const runs = option("runs", 200), every = option("every", 10), maxGrowthKb = option("max-growth-kb", 512);
if (!fs.existsSync(path.join(dir, "index.html"))) {
  console.log(`web soak: ${dir} has no index.html; run make web first (skipped)`);
  process.exit(77);
}
const mb = (bytes) => (bytes / 1048576).toFixed(2);

async function main() {
  const server = await h.serve(dir);
  const engine = await engines.chromium();
  try {
    const tab = await engine.newTab();
    const page = tab.page;
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    const state = () => h.state(tab);
    const tapAt = (p) => h.tap(tab, p);
    const button = (caption) => h.findButton(tab, caption);
    const memory = () => tab.eval(() => ({ wasm: Module.HEAPU8.length,
                                             heap: Module.ccall("skimball_heap_in_use", "number", [], []) }));

    await tab.goto(`${server.url}?autopilot=1&seed=11`);
    await h.started(tab);
    const samples = [];
    let started = 0, lastProgress = Date.now(), wasPlaying = false;
    for (;;) {
      const s = await state();
      const playing = s.state === 1;
      if (playing && !wasPlaying) {
        ++started;
        lastProgress = Date.now();
      }
      if (!playing && wasPlaying && started % every === 0) {
        samples.push({ run: started, ...await memory() });
        const m = samples.at(-1);
        console.log(`web soak: run ${started} wasm memory ${mb(m.wasm)} MB, allocations ${mb(m.heap)} MB`);
        if (started >= runs) break;
      }
      wasPlaying = playing;
      let acted = true;
      if (s.modal) {
        await tapAt(s.overlayButton);  // agree to the terms, close an advert, skip a video
      } else if (playing) {
        await tab.eval(() => Module.ccall("skimball_play_back_to_back", "number", [], []));
      } else {
        let b = null;
        for (const caption of ["领取", "开始游戏", "关闭", "继续", "开始"]) if ((b = await button(caption))) break;
        if (b) await tapAt(b);
        else acted = false;
      }
      if (Date.now() - lastProgress > 120000) throw new Error(`no run started for two minutes: ${JSON.stringify(s)}`);
      await h.sleep(acted ? 30 : 100);
    }
    const first = samples[0], last = samples.at(-1);
    const grew = (what) => (last[what] - first[what]) / 1024;
    console.log(`web soak: ${started} runs; from run ${first.run} to run ${last.run} the wasm memory ` +
                `${mb(first.wasm)} -> ${mb(last.wasm)} MB (${grew("wasm") >= 0 ? "+" : ""}${grew("wasm").toFixed(0)} kB), ` +
                `the allocations ${mb(first.heap)} -> ${mb(last.heap)} MB (${grew("heap") >= 0 ? "+" : ""}${grew("heap").toFixed(0)} kB)`);
    if (errors.length) throw new Error(`the page reported errors: ${errors.slice(0, 5).join(" | ")}`);
    for (const what of ["wasm", "heap"])
      if (grew(what) > maxGrowthKb)
        throw new Error(`the ${what === "wasm" ? "wasm memory" : "allocations"} grew ${grew(what).toFixed(0)} kB, more than ${maxGrowthKb} kB`);
    console.log("web soak: passed");
  } finally {
    await engine.close();
    server.close();
  }
}

main().then(() => process.exit(0), (e) => {
  console.error(`web soak: ${e.stack || e}`);
  process.exit(1);
});
