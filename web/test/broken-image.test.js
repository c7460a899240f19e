// A packed image the browser cannot decode does not hold the game's start: the page says which
// one, and the first frame comes without it. The test copies the browser build, spoils images in
// the copy's package (one drawn on the first screen, one drawn later) and opens it in chromium.
"use strict";
const assert = require("assert");
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const h = require("./harness");

const dir = h.buildDir("web broken image test");
const SPOILED = ["/assets/textures/ui_panel.png", "/assets/textures/ring.png"];

// The copy: the page's files as they are, the package with the images' bytes after the PNG
// signature overwritten, and no precompressed package beside it; the page holds the package's new
// hash, as a build of such images would.
function spoiledCopy() {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), "skimball-broken-image-"));
  for (const f of fs.readdirSync(dir)) {
    if (/^(index\.html|sw\.js|manifest\.webmanifest|skimball\.(js|wasm))(\.br|\.gz)?$|^skimball\.data$|^(sounds|icons)$/.test(f))
      fs.cpSync(path.join(dir, f), path.join(copy, f), { recursive: true });
  }
  const js = fs.readFileSync(path.join(copy, "skimball.js"), "utf8");
  const data = fs.readFileSync(path.join(copy, "skimball.data"));
  for (const name of SPOILED) {
    const m = new RegExp(`"filename":\\s*"${name.replace(/\./g, "\\.")}",\\s*"start":\\s*(\\d+),\\s*"end":\\s*(\\d+)`).exec(js);
    assert.ok(m, `${name} is not in the package's table`);
    data.fill(0xff, Number(m[1]) + 8, Math.min(Number(m[2]), Number(m[1]) + 200));
  }
  const original = crypto.createHash("sha256").update(fs.readFileSync(path.join(dir, "skimball.data"))).digest("hex");
  fs.writeFileSync(path.join(copy, "skimball.data"), data);
  const page = fs.readFileSync(path.join(copy, "index.html"), "utf8");
  assert.ok(page.includes(original), "the page names its package's hash");
  fs.writeFileSync(path.join(copy, "index.html"),
                   page.replace(original, crypto.createHash("sha256").update(data).digest("hex")));
  for (const ext of [".br", ".gz"]) fs.rmSync(path.join(copy, `index.html${ext}`), { force: true });
  return copy;
}

const copy = spoiledCopy();
h.runTest("web broken image test", copy, async ({ server, engine: chromium }) => {
  const tab = await chromium.newTab();
  const said = [];
  tab.page.on("console", (m) => said.push(m.text()));
  await tab.goto(`${server.url}?seed=7`);
  await tab.page.waitForFunction(() => window.Module && Module.skimballFirstMenuMs, { timeout: 120000 });
  for (const name of SPOILED)
    assert.ok(said.some((t) => t.includes(`${name} is not an image this browser decodes`)),
              `the page did not say that ${name} does not decode: ${JSON.stringify(said)}`);
}, { after: () => fs.rmSync(copy, { recursive: true, force: true }) });
