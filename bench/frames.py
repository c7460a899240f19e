#!/usr/bin/env python3
"""Frame times over a whole pilot run in a real window, for one or more builds taking turns in the
same session so each sees the same machine.

  bench/frames.py --game build/bench/app/skimball [--game before=other/skimball] [--runs 5] \
      [--size 720x1280] [--returning]

Each run starts its own Xvfb (xvfb-run) and plays one seeded pilot run with --frame-stats, from a
fresh store (a first launch: consent, login, the first sign-in) or, with --returning, from a copy
of the store one unmeasured run of the same build left (a player's second launch). Prints every
run's median, 99th percentile and worst frame with the worst's ratio to the median (and the frames
over 3x the median with where their time went), then per build the median of those figures and
the range of the ratios.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import tempfile

HITCHES = re.compile(r"frame-stats: over 3x the median \(frame: ms, events/logic/draw/present\): (.*)")
STATS = re.compile(r"frame-stats: (\d+) frames, median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms, "
                   r"worst ([0-9.]+) ms \(frame (\d+)")


def run(path, size, prefs):
    width, height = (int(v) for v in size.split("x"))
    command = ["xvfb-run", "-a", "-s", f"-screen 0 {width + 64}x{height + 64}x24", path, "--frame-stats",
               "--size", size, "--autoplay", "1", "--seed", "7", "--sdk", "sim", "--prefs", prefs,
               "--log", prefs + ".log"]
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    out = subprocess.run(command, env=env, capture_output=True, text=True, timeout=600)
    m = STATS.search(out.stdout)
    if not m:
        raise SystemExit(f"no frame-stats from {path} (exit {out.returncode}):\n{(out.stdout + out.stderr)[-2000:]}")
    frames, median, p99, worst, at = int(m[1]), float(m[2]), float(m[3]), float(m[4]), int(m[5])
    hitches = HITCHES.search(out.stdout)
    return {"frames": frames, "median": median, "p99": p99, "worst": worst, "at": at, "ratio": worst / median,
            "hitches": hitches[1] if hitches else ""}


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", action="append", required=True, help="[name=]path of a game executable")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--size", default="720x1280")
    ap.add_argument("--returning", action="store_true")
    a = ap.parse_args()
    games = [g.split("=", 1) if "=" in g else (g, g) for g in a.game]
    results = {name: [] for name, _ in games}
    with tempfile.TemporaryDirectory() as tmp:
        template = {}
        if a.returning:
            for k, (name, path) in enumerate(games):
                template[name] = os.path.join(tmp, f"returning-{k}.db")
                run(path, a.size, template[name])
        for i in range(a.runs):
            for k, (name, path) in enumerate(games):
                prefs = os.path.join(tmp, f"{i}-{k}.db")
                if name in template:
                    shutil.copyfile(template[name], prefs)
                r = run(path, a.size, prefs)
                results[name].append(r)
                print(f"{name} run {i + 1}: median {r['median']:.2f} ms, 99th {r['p99']:.2f} ms, "
                      f"worst {r['worst']:.2f} ms (frame {r['at']}), worst/median {r['ratio']:.2f}", flush=True)
                if r["hitches"]:
                    print(f"  over 3x the median (frame: ms, events/logic/draw/present): {r['hitches']}", flush=True)
    for name, rs in results.items():
        med = statistics.median(r["median"] for r in rs)
        p99 = statistics.median(r["p99"] for r in rs)
        worst = statistics.median(r["worst"] for r in rs)
        print(f"{name}: median of medians {med:.2f} ms, of 99th {p99:.2f} ms, of worst {worst:.2f} ms; "
              f"worst/median {min(r['ratio'] for r in rs):.2f}-{max(r['ratio'] for r in rs):.2f}")


if __name__ == "__main__":
    main()
