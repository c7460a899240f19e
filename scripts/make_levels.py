#!/usr/bin/env python3
"""Writes the race's levels: assets/resources/track/Levels.json (the tiers in order, each with its
race levels and its look), and per tier its track file (pieces, finish, borders) and its
arrangement file (the orders of its pieces).

Every piece is laid out by hand below, from a few building blocks (walls with gaps, hanging bars,
arches, towers, moving obstacles, low zones, rings). Nothing is random: the files are the same on
every run. `--check` also flies every steady deflection from the start through each tier and
order (the ball's own rules, no steering after the first drag) and prints which ones get through,
a quick look before the game's own measurements.

usage: scripts/make_levels.py [--check]
"""
import argparse
import itertools
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TRACK_DIR = os.path.join(ROOT, "assets", "resources", "track")

CEILING = 200  # the ball never flies higher
WALL_X0, WALL_X1 = -262, 284  # past both side bounds of the ball (-248, 270) and its radius
WALL_TOP = 214  # past the ceiling and the ball's radius
BALL_R = 1.2


def rgb(*c):
    return [round(v, 3) for v in c]


# ---- building blocks (piece coordinates: x across, y up, z along the piece from its centre) ----

def box(name, x, y, z, w, h, d, paint=0):
    """A solid block by its centre and size."""
    return {"name": name, "position": [x, y, z], "size": [w, h, d], "paint": paint}


def block(name, x0, x1, y0, y1, z, d=4, paint=0):
    """A solid block by its extent across and up."""
    return box(name, (x0 + x1) / 2, (y0 + y1) / 2, z, x1 - x0, y1 - y0, d, paint)


def wall(name, z, gaps, paint=0, d=4):
    """A wall across the whole track, ground to past the ceiling, with rectangular gaps given by
    centre and size (x, y, w, h); the gaps may not overlap across."""
    out = []
    x = WALL_X0
    gaps = sorted(gaps)
    for i, (gx, gy, gw, gh) in enumerate(gaps):
        left, right = gx - gw / 2, gx + gw / 2
        if left > x:
            out.append(block(f"{name}Side{i}", x, left, 0, WALL_TOP, z, d, paint))
        if gy - gh / 2 > 0:
            out.append(block(f"{name}Sill{i}", left, right, 0, gy - gh / 2, z, d, paint))
        out.append(block(f"{name}Head{i}", left, right, gy + gh / 2, WALL_TOP, z, d, paint))
        x = right
    out.append(block(f"{name}Side{len(gaps)}", x, WALL_X1, 0, WALL_TOP, z, d, paint))
    return out


def bar(name, z, y0, y1, x0=WALL_X0, x1=WALL_X1, paint=1, d=6):
    """A bar hanging across the track between two heights."""
    return [block(name, x0, x1, y0, y1, z, d, paint)]


def tower(name, x, z, w, h, paint=2):
    return [box(name, x, h / 2, z, w, h, w, paint)]


def arch(name, x, z, inner_w, inner_h, leg=8, lintel=8, paint=3, d=8):
    """Two legs and a lintel; the opening is inner_w wide and inner_h high."""
    lx = x - inner_w / 2 - leg / 2
    rx = x + inner_w / 2 + leg / 2
    h = inner_h + lintel
    return [box(f"{name}Left", lx, h / 2, z, leg, h, d, paint), box(f"{name}Right", rx, h / 2, z, leg, h, d, paint),
            box(f"{name}Top", x, inner_h + lintel / 2, z, inner_w + 2 * leg, lintel, d, paint)]


def mover(name, points, size, speed, paint=1, repeat=40):
    """A block going back and forth along its points (piece coordinates) for the whole run: the
    path is laid out and back `repeat` times, so it never reaches its end while a run lasts."""
    legs = []
    way = points + points[-2::-1]
    for _ in range(repeat):
        legs.extend(way[:-1])
    legs.append(way[-1])
    path = []
    for i, p in enumerate(legs):
        nxt = legs[i + 1] if i + 1 < len(legs) else legs[i - 1]
        # Straight legs: handles a third of the way along, so the block moves at even speed.
        h = [(nxt[k] - p[k]) / 3 for k in range(3)] if i + 1 < len(legs) else [-(nxt[k] - p[k]) / 3 for k in range(3)]
        path.append({"p1": list(p), "h1": [round(v, 3) for v in h]})
    return {"name": name, "size": list(size), "speed": speed, "paint": paint, "points": path}


def zone(name, x, z, w, length):
    return {"name": name, "position": [x, 0, z], "size": [w, length]}


def ring(name, x, y, z, r=6):
    return {"name": name, "position": [x, y, z], "radius": r}


def piece(name, length, obstacles=(), zones=(), rings=(), movers=()):
    return {"name": name, "length": length, "obstacles": [o for group in obstacles for o in group],
            "zones": list(zones), "rings": list(rings), "movers": list(movers)}


# ---- the tiers ----

def tier2():
    a = piece("CanyonGates", 420,
              obstacles=[wall("GateA1", -140, [(-70, 30, 56, 34)], paint=0),
                         wall("GateA2", 10, [(60, 55, 56, 34)], paint=0),
                         wall("GateA3", 150, [(-20, 22, 60, 30)], paint=0)],
              zones=[zone("AffixA1", -40, -70, 40, 80)],
              rings=[ring("PointA1", -70, 30, -150), ring("PointA2", 60, 55, 0), ring("PointA3", -20, 22, 140)])
    b = piece("CanyonBars", 420,
              obstacles=[bar("BarB1", -150, 40, WALL_TOP),
                         tower("TowerB1", -30, -60, 14, 40), tower("TowerB2", 40, -40, 14, 40),
                         wall("GateB2", 60, [(0, 60, 60, 36)], paint=0),
                         bar("BarB3", 160, 0, 70, paint=1), bar("BarB4", 160, 110, WALL_TOP, paint=1)],
              zones=[zone("AffixB1", 0, -100, 50, 90)],
              rings=[ring("PointB1", 0, 20, -110), ring("PointB2", 0, 60, 50), ring("PointB3", 0, 90, 150)],
              movers=[mover("SliderB1", [(-100, 90, 120), (100, 90, 120)], (30, 14, 6), 30)])
    c = piece("CanyonArches", 420,
              obstacles=[wall("GateC1", -150, [(80, 40, 60, 40)], paint=0),
                         arch("ArchC1", 40, -60, 40, 30),
                         wall("GateC2", 40, [(-60, 26, 60, 32)], paint=0),
                         wall("GateC3", 170, [(30, 70, 60, 36)], paint=0)],
              zones=[zone("AffixC1", 40, -60, 36, 60)],
              rings=[ring("PointC1", 80, 40, -160), ring("PointC2", 40, 15, -60), ring("PointC3", 30, 70, 160)])
    return [a, b, c]


TIERS = [
    {"name": "峡谷", "levels": 3, "file": "Tier2", "pieces": tier2,
     "look": {"ground": rgb(0.78, 0.56, 0.36), "track": rgb(0.84, 0.64, 0.42), "sky": rgb(0.98, 0.78, 0.55),
              "obstacles": [rgb(0.6, 0.3, 0.2), rgb(0.45, 0.25, 0.2), rgb(0.9, 0.6, 0.25), rgb(0.35, 0.3, 0.4)]}},
]

# The first tier stays the hand-written track/Track.json with the "TerrainInfo" orders.
FIRST = {"name": "草地", "levels": 2, "track": "track/Track", "orders": "TerrainInfo",
         "look": {"ground": rgb(0.42, 0.74, 0.36), "track": rgb(0.48, 0.78, 0.4), "sky": rgb(0.55, 0.8, 0.98),
                  "obstacles": [rgb(0.55, 0.45, 0.38), rgb(0.85, 0.35, 0.3), rgb(0.95, 0.75, 0.2),
                                rgb(0.5, 0.5, 0.6)]}}

START_Z = 0  # where the first piece begins; the ball starts at z -40


def lay(pieces):
    """Track data for the pieces in their first order, and the arrangement records of every order."""
    slots, z = [], START_Z
    for p in pieces:
        slots.append(z + p["length"] / 2)
        z += p["length"]
    end = z
    lengths = {p["length"] for p in pieces}
    if len(lengths) != 1:
        raise SystemExit("make_levels: the pieces of a tier must be of one length, so every order fits")
    records = []
    names = "ABCDEF"
    for k, order in enumerate(itertools.permutations(range(len(pieces)))):
        pos = [0.0] * len(pieces)
        for slot, idx in enumerate(order):
            pos[idx] = slots[slot]
        records.append({"type": names[k] if k < len(names) else "A", "POS": pos})
    terrain = []
    for p, zc in zip(pieces, slots):
        t = {"name": p["name"], "z": zc, "size": [540, p["length"]], "zones": p["zones"], "rings": p["rings"],
             "obstacles": p["obstacles"]}
        if p["movers"]:
            t["movers"] = p["movers"]
        terrain.append(t)
    track = {
        "player": {"position": [0, 10, -40], "radius": BALL_R, "inputsmoothness": 40},
        "camera": {"offset": [0, 8, -22], "euler": [14, 0, 0], "fieldOfView": 60},
        "laneWidth": 200,
        "terrain": terrain,
        "finish": {"name": "FinishLine", "z": end - 30, "size": [540, 220, 6]},
        "borders": [{"name": "BorderLeft", "x": -236, "width": 24}, {"name": "BorderRight", "x": 258, "width": 24}],
        "bordersSpan": {"fromZ": -60, "toZ": end + 10, "height": 200},
    }
    return track, {"infos": records}


def write_json(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fly every steady deflection through each tier")
    args = ap.parse_args()
    tiers = [{"name": FIRST["name"], "levels": None, "track": FIRST["track"], "orders": FIRST["orders"],
              "look": FIRST["look"]}]
    first_levels = [FIRST["levels"]]
    laid = {}
    for t in TIERS:
        track, orders = lay(t["pieces"]())
        write_json(os.path.join(TRACK_DIR, t["file"] + ".json"), track)
        write_json(os.path.join(TRACK_DIR, t["file"] + "Orders.json"), orders)
        tiers.append({"name": t["name"], "levels": None, "track": "track/" + t["file"],
                      "orders": "track/" + t["file"] + "Orders", "look": t["look"]})
        first_levels.append(t["levels"])
        laid[t["name"]] = (track, orders)
    level = 0
    for t, n in zip(tiers, first_levels):
        t["levels"] = [level, level + n - 1]
        level += n
    with open(os.path.join(TRACK_DIR, "Levels.json"), "w", encoding="utf-8") as f:
        f.write('{\n  "tiers": [\n')
        f.write(",\n".join("    " + json.dumps(t, ensure_ascii=False) for t in tiers))
        f.write("\n  ]\n}\n")
    if args.check:
        import level_check
        for name, (track, orders) in laid.items():
            level_check.report(name, track, orders)


if __name__ == "__main__":
    main()
