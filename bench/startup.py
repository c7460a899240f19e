#!/usr/bin/env python3
"""Cold start to the first frame shown: the game beside the empty SDL + OpenGL ES 2 program
(empty_gl_start), run in turn in the same session so both see the same machine.

  bench/startup.py --empty build/bench/bench/empty_gl_start --game build/run/app/skimball \
      [--game other=path/to/skimball] [--runs 9] [--size 540x960]

Each program prints (or logs) the moment its first frame was shown on the steady clock; the time
from just before it was started to that moment is its start-up. With --no-shader-cache Mesa's
shader cache is off, so shaders are compiled afresh each run as on a first launch after an
install; otherwise the cache is as the machine keeps it. Prints each program's median and its
ratio to the empty program's median.
"""
import argparse
import os
import re
import statistics
import subprocess
import tempfile
import time

SHOWN = re.compile(r"first frame shown at ([0-9.]+) ms")


def run(command, env, log=None):
    start = time.monotonic() * 1000
    out = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    text = out.stdout + out.stderr
    if log and os.path.exists(log):
        with open(log, encoding="utf-8", errors="replace") as f:
            text += f.read()
    m = SHOWN.search(text)
    if not m:
        raise SystemExit(f"no first frame from {' '.join(command)} (exit {out.returncode}):\n{text[-2000:]}")
    return float(m.group(1)) - start


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--empty", required=True)
    ap.add_argument("--game", action="append", required=True, help="[name=]path of a game executable")
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--size", default="540x960")
    ap.add_argument("--no-shader-cache", action="store_true")
    a = ap.parse_args()
    env = dict(os.environ, SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"), SDL_AUDIODRIVER="dummy")
    if a.no_shader_cache:
        env["MESA_SHADER_CACHE_DISABLE"] = "true"
    games = [g.split("=", 1) if "=" in g else (g, g) for g in a.game]
    times = {"empty": []} | {name: [] for name, _ in games}
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(a.runs):
            times["empty"].append(run([a.empty, "--size", a.size], env))
            for name, path in games:
                prefs, log = os.path.join(tmp, f"{i}-{len(times[name])}.db"), os.path.join(tmp, "game.log")
                if os.path.exists(log):
                    os.remove(log)
                command = [path, "--frames", "1", "--size", a.size, "--sdk", "default", "--seed", "7",
                           "--prefs", prefs, "--log", log]
                times[name].append(run(command, env, log))
    empty = statistics.median(times["empty"])
    for name, samples in times.items():
        m = statistics.median(samples)
        print(f"{name}: median {m:.1f} ms (min {min(samples):.1f}, max {max(samples):.1f}, {len(samples)} runs),"
              f" {m / empty:.2f}x the empty program")


if __name__ == "__main__":
    main()
