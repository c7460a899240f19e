#!/usr/bin/env python3
"""Medians of the benchmark programs' JSON output, each beside its reference of the same run.

    bench/ratios.py build/bench/game_bench.json build/bench/filter_bench.json

The ratio is the reference's time over the figure's (for the filter scans: the figure's chars/s
over the reference's), so above 1 means faster than the reference."""
import json
import re
import sys

# (figure, reference, what the reference is)
PAIRS = [
    ("BM_GameFrame", "BM_GameFrameMemoryStore", "same run, memory store"),
    ("BM_GameFrameObstacles/2400", "BM_GameFrameObstacles/21", "same run, the shipped track's 21 obstacles"),
    ("BM_ReloadAfterCollect", "BM_ReloadAfterCollectMemoryStore", "same reload, memory store"),
    ("BM_NameKeystroke", "BM_NameKeystrokeReloadEveryChange", "list read at every change"),
    ("BM_Filter/5000", "BM_FilterReference/5000", "first filter"),
    ("BM_Filter/60000", "BM_FilterReference/60000", "first filter"),
    ("BM_Filter/200000", "BM_FilterReference/200000", "first filter"),
    ("BM_LoadList/60000", "BM_LoadListReference/60000", "first filter's load"),
    ("BM_Keystroke", "BM_KeystrokeReference", "first filter, list read at the call"),
]
UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def medians(paths):
    rows = {}
    for path in paths:
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("aggregate_name", "median") != "median":
                    continue
                name = re.sub(r"/(iterations:\d+|manual_time|real_time)", "", b.get("run_name", b["name"]))
                name = re.sub(r"_median$", "", name)
                rows[name] = b
    return rows


def seconds(b):
    return b["real_time"] * UNIT[b["time_unit"]]


def show(b):
    if "chars" in b:
        return "%.1f M chars/s" % (b["chars"] / 1e6)
    t = seconds(b)
    return "%.3g ms" % (t * 1e3) if t >= 1e-3 else "%.3g µs" % (t * 1e6)


def main(paths):
    rows = medians(paths)
    print("| benchmark | median | reference | reference median | ratio |")
    print("|---|---|---|---|---|")
    for figure, ref, what in PAIRS:
        if figure not in rows or ref not in rows:
            continue
        a, b = rows[figure], rows[ref]
        ratio = a["chars"] / b["chars"] if "chars" in a else seconds(b) / seconds(a)
        shown = "{:,.0f}".format(ratio) if ratio >= 100 else "%.2f" % ratio
        print("| %s | %s | %s | %s | %s× |" % (figure, show(a), what, show(b), shown))
    scans = [rows.get("BM_Filter/5000"), rows.get("BM_Filter/200000")]
    refs = [rows.get("BM_FilterReference/5000"), rows.get("BM_FilterReference/200000")]
    if all(scans) and all(refs):
        print()
        print("filter cost, 200,000 words against 5,000: %.2f× (first filter: %.1f×)"
              % (scans[0]["chars"] / scans[1]["chars"], refs[0]["chars"] / refs[1]["chars"]))


if __name__ == "__main__":
    main(sys.argv[1:])
