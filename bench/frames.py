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

With --floor build/bench/bench/quad_floor the one-quad floor program runs in an Xvfb of its own
before each round, so every game run has a floor run beside it; each run is then also given as a
ratio to the floor of its round (median to median, worst to worst), with the machine's load.
--one-thread puts Mesa's software driver on one core (LP_NUM_THREADS=1) for the floor and the
game alike: the drawing's own cost, less blurred by a busy machine's other threads.

  bench/frames.py --menu --game build/bench/app/skimball [--runs 3]

The menu's panel changes instead (bench/menu_panels.txt: the tabs, the sign-in and the help
panel), on one thread of Mesa's software driver at 540x960, each run beside one drawn afresh
every frame (SKIMBALL_DRAW=plain), in processor time per frame, which a busy machine's waits do
not blur: the steady menu frame, the fresh frame, each change's frame against the fresh one, and
the frames over 1.5x the steady one that are not a change's own.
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


CPU = re.compile(r"processor time after the first second: median ([0-9.]+) ms, worst ([0-9.]+) ms \(frame (\d+)\); "
                 r"over 1.5x the median \(frame: ms\):(.*)")
MENU_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "menu_panels.txt")


def menu_run(path, plain):
    with tempfile.TemporaryDirectory() as tmp:
        prefs = os.path.join(tmp, "menu.db")
        command = ["xvfb-run", "-a", "-s", "-screen 0 604x1024x24", path, "--frame-stats", "--size", "540x960",
                   "--script", MENU_SCRIPT, "--seed", "7", "--sdk", "sim", "--prefs", prefs, "--log", prefs + ".log"]
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="1")
        env.pop("SDL_VIDEODRIVER", None)
        if plain:
            env["SKIMBALL_DRAW"] = "plain"
        out = subprocess.run(command, env=env, capture_output=True, text=True, timeout=600)
    m = CPU.search(out.stdout)
    if not m:
        raise SystemExit(f"no processor times from {path} (exit {out.returncode}):\n{(out.stdout + out.stderr)[-2000:]}")
    over = [(int(f), float(ms)) for f, ms in re.findall(r" (\d+): ([0-9.]+)", m[4])]
    return float(m[1]), over


def menu(games, runs):
    # A change is a frame over 1.5x the steady one after one that was not; the frames over it right
    # after a change are the frames around it. Each change's frame is set beside the same frame
    # drawn afresh (the plain run plays the same script: the same screen at the same frame), or
    # beside the plain run's median where that frame is not listed (at most 1.5x it).
    for name, path in games:
        steady, fresh, changes, around = [], [], [], []
        for i in range(runs):
            median, over = menu_run(path, False)
            plain, plain_over = menu_run(path, True)
            plain_at = dict(plain_over)
            listed = {f for f, _ in over}
            steady.append(median)
            fresh.append(plain)
            changes += [(f, ms / plain_at.get(f, plain)) for f, ms in over if f - 1 not in listed]
            around += [(f, ms / median) for f, ms in over if f - 1 in listed]
            print(f"{name} menu run {i + 1}: steady {median:.2f} ms, fresh {plain:.2f} ms; over 1.5x steady: "
                  + (" ".join(f"{f}: {ms:.1f} ({ms / plain_at.get(f, plain):.2f}x fresh)" for f, ms in over)
                     or "none"), flush=True)
        ratios = sorted(r for _, r in changes)
        worst_around = max((r for _, r in around), default=0)
        # The rows of the README's benchmark table: each change beside a fresh frame, the frames
        # after it beside the steady one.
        table = [f"| a panel change, processor time ({name}, bench/frames.py --menu, {runs} runs, {len(changes)} "
                 f"changes) | each one frame {ratios[0] if ratios else 0:.2f}-{ratios[-1] if ratios else 0:.2f}x "
                 f"(median {statistics.median(ratios) if ratios else 0:.2f}x) the same frame drawn afresh | a frame "
                 f"drawn afresh (SKIMBALL_DRAW=plain) | {statistics.median(fresh):.2f} ms | worst "
                 f"{ratios[-1] if ratios else 0:.2f}× the floor (at most 1×: "
                 f"{'met' if not ratios or ratios[-1] <= 1 else 'not met'}) |",
                 f"| the frames right after a panel change ({name}) | {len(around)} over 1.5x the steady frame"
                 f"{f' (worst {worst_around:.2f}x)' if around else ''} | the steady menu frame | "
                 f"{statistics.median(steady):.2f} ms | at most 1.5×: {'met' if not around else 'not met'} |"]
        print(f"{name}: steady menu frame {statistics.median(steady):.2f} ms, a frame drawn afresh "
              f"{statistics.median(fresh):.2f} ms; {len(changes)} changes, each one frame "
              f"{ratios[0] if ratios else 0:.2f}-{ratios[-1] if ratios else 0:.2f}x (median "
              f"{statistics.median(ratios) if ratios else 0:.2f}x) the same frame drawn afresh; frames right after "
              f"a change over 1.5x steady: {len(around)}"
              + (" (" + ", ".join(f"{f}: {r:.1f}x" for f, r in around[:12]) + ")" if around else ""))
        for row in table:
            print(row)


FLOOR = re.compile(r"quad-floor: \d+ frames at \S+, median ([0-9.]+) ms, 99th percentile ([0-9.]+) ms, "
                   r"worst ([0-9.]+) ms")


def drawing_env(one_thread):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    if one_thread:
        env["LP_NUM_THREADS"] = "1"
    return env


def floor_run(path, size, one_thread):
    width, height = (int(v) for v in size.split("x"))
    command = ["xvfb-run", "-a", "-s", f"-screen 0 {width + 64}x{height + 64}x24", path, "--size", size]
    out = subprocess.run(command, env=drawing_env(one_thread), capture_output=True, text=True, timeout=600)
    m = FLOOR.search(out.stdout)
    if not m:
        raise SystemExit(f"no figures from {path} (exit {out.returncode}):\n{(out.stdout + out.stderr)[-2000:]}")
    return {"median": float(m[1]), "p99": float(m[2]), "worst": float(m[3])}


def run(path, size, prefs, one_thread=False):
    width, height = (int(v) for v in size.split("x"))
    command = ["xvfb-run", "-a", "-s", f"-screen 0 {width + 64}x{height + 64}x24", path, "--frame-stats",
               "--size", size, "--autoplay", "1", "--seed", "7", "--sdk", "sim", "--prefs", prefs,
               "--log", prefs + ".log"]
    env = drawing_env(one_thread)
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
    ap.add_argument("--menu", action="store_true")
    ap.add_argument("--floor", help="path of the one-quad floor program, run before each round")
    ap.add_argument("--one-thread", action="store_true", help="LP_NUM_THREADS=1 for the floor and the game")
    a = ap.parse_args()
    games = [g.split("=", 1) if "=" in g else (g, g) for g in a.game]
    if a.menu:
        menu(games, a.runs)
        return
    results = {name: [] for name, _ in games}
    floors = []
    with tempfile.TemporaryDirectory() as tmp:
        template = {}
        if a.returning:
            for k, (name, path) in enumerate(games):
                template[name] = os.path.join(tmp, f"returning-{k}.db")
                run(path, a.size, template[name], a.one_thread)
        for i in range(a.runs):
            floor = None
            if a.floor:
                floor = floor_run(a.floor, a.size, a.one_thread)
                floors.append(floor)
                print(f"floor round {i + 1} (load {os.getloadavg()[0]:.0f}): median {floor['median']:.2f} ms, "
                      f"99th {floor['p99']:.2f} ms, worst {floor['worst']:.2f} ms", flush=True)
            for k, (name, path) in enumerate(games):
                prefs = os.path.join(tmp, f"{i}-{k}.db")
                if name in template:
                    shutil.copyfile(template[name], prefs)
                r = run(path, a.size, prefs, a.one_thread)
                if floor:
                    r["floor_median"] = r["median"] / floor["median"]
                    r["floor_worst"] = r["worst"] / floor["worst"]
                results[name].append(r)
                beside = (f"; {r['floor_median']:.2f}x the floor's median, worst {r['floor_worst']:.2f}x the floor's"
                          if floor else "")
                print(f"{name} run {i + 1}: median {r['median']:.2f} ms, 99th {r['p99']:.2f} ms, "
                      f"worst {r['worst']:.2f} ms (frame {r['at']}), worst/median {r['ratio']:.2f}{beside}", flush=True)
                if r["hitches"]:
                    print(f"  over 3x the median (frame: ms, events/logic/draw/present): {r['hitches']}", flush=True)
    for name, rs in results.items():
        med = statistics.median(r["median"] for r in rs)
        p99 = statistics.median(r["p99"] for r in rs)
        worst = statistics.median(r["worst"] for r in rs)
        print(f"{name}: median of medians {med:.2f} ms, of 99th {p99:.2f} ms, of worst {worst:.2f} ms; "
              f"worst/median {min(r['ratio'] for r in rs):.2f}-{max(r['ratio'] for r in rs):.2f}"
              + (f"; against the floor beside it: median {min(r['floor_median'] for r in rs):.2f}-"
                 f"{max(r['floor_median'] for r in rs):.2f}x, worst {min(r['floor_worst'] for r in rs):.2f}-"
                 f"{max(r['floor_worst'] for r in rs):.2f}x" if floors else ""))
    if floors:
        print(f"floor: median {statistics.median(f['median'] for f in floors):.2f} ms "
              f"({min(f['median'] for f in floors):.2f}-{max(f['median'] for f in floors):.2f}), worst "
              f"{statistics.median(f['worst'] for f in floors):.2f} ms "
              f"({min(f['worst'] for f in floors):.2f}-{max(f['worst'] for f in floors):.2f})")


if __name__ == "__main__":
    main()
