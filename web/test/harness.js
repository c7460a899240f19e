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

module.exports = { serve };
