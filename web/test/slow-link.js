// Measures the first game frame of first visits over Chromium's emulated slow links, several
// times each, with where the time went (when each file ended, the start's performance marks):
//   node web/test/slow-link.js [build/web] [visits per link]
"use strict";
const path = require("path");
const h = require("./harness");
const engines = require("./engines");

const dir = path.resolve(process.argv[2] || path.join(__dirname, "..", "..", "build", "web"));
const visits = Math.max(1, Number(process.argv[3] || 5));

(async () => {
  const server = await h.serve(dir);
  const engine = await engines.chromium();
  try {
    for (const { name, ...link } of Object.values(h.LINKS)) {
      const all = [];
      for (let i = 0; i < visits; ++i) {
        const v = await h.firstVisitOverLink(engine, `${server.url}?autopilot=1&seed=7`, link, engines.PHONE, 180);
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
