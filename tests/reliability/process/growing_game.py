#!/usr/bin/env python3
"""Stands in for the game in a soak: every run settles cleanly, but resident memory grows 4 MB a
run. A soak that lets this pass does not hold memory flat."""
import sys


def value(flag, default):
    args = sys.argv[1:]
    return args[args.index(flag) + 1] if flag in args else default


runs, every, log = int(value("--autoplay", "1")), int(value("--rss-every", "0")), value("--log", None)
for run in range(1, runs + 1):
    print("run %d: win   affixed 1.0  free 1.0  rings 0  gold 10  place 1  gold total %d" % (run, 10 * run))
    if every and run % every == 0:
        print("rss: run %d %d kB" % (run, 8000 + 4096 * run))
print("autoplay: %d of %d runs, %d won, 0 lost" % (runs, runs, runs))
if log:
    with open(log, "w") as f:
        f.write("[debug] a clean run\n")
