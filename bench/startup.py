#!/usr/bin/env python3
"""Cold start to the first frame shown and to the first frame that takes the player's input: the
game beside the empty SDL + OpenGL ES 2 program (empty_gl_start), run in turn in the same session
so both see the same machine.

  bench/startup.py --empty build/bench/bench/empty_gl_start --game build/run/app/skimball \
      [--game other=path/to/skimball] [--runs 9] [--size 540x960] [--returning] [--window] \
      [--no-shader-cache]

Each program prints (or logs) on the steady clock the moment its first frame was shown, and the
game also the moment its first frame that took input was over; the time from just before the
program was started to each moment is what is measured. --returning starts each game run from a
copy of the store one unmeasured launch left (a player's second launch; otherwise a first
launch). --window runs every program in its own Xvfb window (xvfb-run) instead of SDL's offscreen
driver. With --no-shader-cache Mesa's shader cache is off, so shaders are compiled afresh each
run as on a first launch after an install. Prints each program's medians and their ratios to the
empty program's median first frame.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile
import time

SHOWN = re.compile(r"first frame shown at ([0-9.]+) ms")
ANSWERS = re.compile(r"first frame taking input done at ([0-9.]+) ms")


def run(command, env, window, size, log=None):
    if window:
        width, height = (int(v) for v in size.split("x"))
        command = ["xvfb-run", "-a", "-s", f"-screen 0 {width + 64}x{height + 64}x24"] + command
    start = time.monotonic() * 1000
    out = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    text = out.stdout + out.stderr
    if log and os.path.exists(log):
        with open(log, encoding="utf-8", errors="replace") as f:
            text += f.read()
    m = SHOWN.search(text)
    if not m:
        raise SystemExit(f"no first frame from {' '.join(command)} (exit {out.returncode}):\n{text[-2000:]}")
    answers = ANSWERS.search(text)
    return float(m.group(1)) - start, (float(answers.group(1)) - start) if answers else None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--empty", required=True)
    ap.add_argument("--game", action="append", required=True, help="[name=]path of a game executable")
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--size", default="540x960")
    ap.add_argument("--returning", action="store_true")
    ap.add_argument("--window", action="store_true")
    ap.add_argument("--no-shader-cache", action="store_true")
    a = ap.parse_args()
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if a.window:
        env.pop("SDL_VIDEODRIVER", None)
    else:
        env["SDL_VIDEODRIVER"] = os.environ.get("SDL_VIDEODRIVER", "offscreen")
    if a.no_shader_cache:
        env["MESA_SHADER_CACHE_DISABLE"] = "true"
    games = [g.split("=", 1) if "=" in g else (g, g) for g in a.game]
    shown = {"empty": []} | {name: [] for name, _ in games}
    answers = {name: [] for name, _ in games}
    with tempfile.TemporaryDirectory() as tmp:
        log = os.path.join(tmp, "game.log")

        def game(path, prefs):
            if os.path.exists(log):
                os.remove(log)
            command = [path, "--frames", "1", "--size", a.size, "--sdk", "default", "--seed", "7", "--prefs", prefs,
                       "--log", log]
            return run(command, env, a.window, a.size, log)

        template = {}
        if a.returning:
            for k, (name, path) in enumerate(games):
                template[name] = os.path.join(tmp, f"returning-{k}.db")
                game(path, template[name])
        for i in range(a.runs):
            shown["empty"].append(run([a.empty, "--size", a.size], env, a.window, a.size)[0])
            for k, (name, path) in enumerate(games):
                prefs = os.path.join(tmp, f"{i}-{k}.db")
                if name in template:
                    shutil.copyfile(template[name], prefs)
                first, answering = game(path, prefs)
                shown[name].append(first)
                if answering is not None:
                    answers[name].append(answering)
    empty = statistics.median(shown["empty"])
    where = ("in a window" if a.window else "offscreen") + (", returning launch" if a.returning else ", first launch")
    rows = []
    for name, samples in shown.items():
        m = statistics.median(samples)
        line = (f"{name} ({where}): first frame median {m:.1f} ms (min {min(samples):.1f}, max {max(samples):.1f},"
                f" {len(samples)} runs), {m / empty:.2f}x the empty program")
        if answers.get(name):
            t = statistics.median(answers[name])
            line += f"; first frame taking input median {t:.1f} ms, {t / empty:.2f}x the empty program's first frame"
            rows.append(f"| cold start to the first frame taking input, {where} ({name}, bench/startup.py, "
                        f"{len(samples)} runs) | {t:.1f} ms (first frame shown {m:.1f} ms) | the empty SDL + GLES 2 "
                        f"program's first frame | {empty:.1f} ms | {t / empty:.2f}× the floor (at most 2×: "
                        f"{'met' if t <= 2 * empty else 'not met'}) |")
        print(line)
    # The rows of the README's benchmark table.
    for row in rows:
        print(row)


if __name__ == "__main__":
    main()
