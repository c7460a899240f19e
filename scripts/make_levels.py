#!/usr/bin/env python3
"""Writes the race's levels: assets/resources/track/Levels.json (the tiers in order, each with its
race levels and its look), and per tier its track file (pieces, finish, borders) and its
arrangement file (the orders of its pieces).

Every piece is laid out by hand below, from a few building blocks (walls with gaps, hanging bars,
arches, towers, moving obstacles, low zones, rings). Nothing is random: the files are the same on
every run. `--check` also flies every steady deflection from the start through each tier and
order (the ball's own rules, no steering after the first drag) and prints which ones get through,
a quick look before the game's own measurements.

usage: scripts/make_levels.py [--check] [--assets DIR]
"""
import argparse
import itertools
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(ROOT, "assets", "resources")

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


def mover(name, points, size, speed, paint=4, repeat=40):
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


def ring(name, x, y, z, r=7):
    return {"name": name, "position": [x, y, z], "radius": r}


def hint(z, text, length=60):
    """A lesson shown on the race display from z on (piece coordinates) for `length` units."""
    return {"z": z, "length": length, "text": text}


def piece(name, length, obstacles=(), zones=(), rings=(), movers=(), hints=()):
    flat = []
    for group in obstacles:
        flat.extend([group] if isinstance(group, dict) else group)
    return {"name": name, "length": length, "obstacles": flat,
            "zones": list(zones), "rings": list(rings), "movers": list(movers), "hints": list(hints)}


# ---- the tiers ----
# A piece runs from -length/2 to +length/2 along z. The camera sees about 35 units either side of
# the ball a hundred units ahead, so the way (gaps, rings) keeps within about 60 of the middle;
# the walls reach across the whole track and past the ceiling so nothing gets round them.
# Paints: 0 walls, 1 bars, 2 towers, 3 arches, 4 moving obstacles.


# Gap sizes (across, up) per tier: the main lever on how hard a tier is.
GW2, GH2 = 60, 36
GW3, GH3 = 54, 32
GW4, GH4 = 48, 30
GW5, GH5 = 42, 28
GW6, GH6 = 38, 26
# One gap a piece is a slit from the fourth tier on, narrower each tier: a steady thumb keeps to it.
SLIT4, SLIT5, SLIT6 = 20, 16, 12
# A low bar across a gold strip, from this height to the ceiling: the only way on is to skim the
# strip under it. The lower it hangs, the steadier the thumb it asks for.
LOW2, LOW3, LOW4, LOW5, LOW6 = 7.5, 7.2, 7.0, 7.0, 6.7


def tier1():
    """The meadow teaches, one idea a piece: rings and low strips pay, walls have a way through,
    the sky is closed. Gaps are wide and rings big; the low rings hang at 4.5, still affixed
    (under 5) with room over the ground for an unsteady thumb."""
    a = piece("MeadowStrips", 460,
              # a long strip to skim right at the start, with low rings over it
              zones=[zone("AffixM1", 0, -130, 44, 120), zone("AffixM2", 30, 90, 40, 90)],
              rings=[ring("PointM1", 0, 4.5, -150, 7), ring("PointM2", 0, 4.5, -70, 7), ring("PointM3", 15, 12, -20, 7),
                     ring("PointM4", 30, 4.5, 70, 7), ring("PointM5", 30, 4.5, 110, 7)],
              obstacles=[tower("PostM1", -40, -20, 10, 30), tower("PostM2", 60, -20, 10, 30), tower("PostM0", 0, 30, 10, 64),
                         bar("SkyBarM1", 170, 70, WALL_TOP)],
              hints=[hint(-215, "压低，贴地飞过蓝色地带，赚贴地金币", 75), hint(-130, "穿过金环：多得金币，还能加速", 70),
                     hint(110, "前方有横梁，别飞太高", 55)])
    b = piece("MeadowGates", 460,
              obstacles=[wall("GateM1", -120, [(-30, 22, 90, 40)]),
                         wall("GateM2", 40, [(40, 30, 90, 44)]),
                         tower("PostM3", 0, 130, 12, 40)],
              zones=[zone("AffixM3", 0, -40, 50, 90)],
              rings=[ring("PointM6", -30, 22, -125, 7), ring("PointM7", 0, 4.5, -30, 7), ring("PointM8", 40, 30, 35, 7),
                     ring("PointM9", 30, 14, 130, 7)],
              hints=[hint(-195, "对准墙上的缺口，从金环穿过去", 70)])
    c = piece("MeadowHedges", 460,
              obstacles=[block("HedgeM1", -60, 60, 0, 8, -120, 6, 2),
                         arch("ArchM1", 0, 0, 70, 40),
                         bar("SkyBarM2", 60, 55, WALL_TOP),
                         wall("GateM3", 150, [(-20, 18, 90, 34)])],
              zones=[zone("AffixM4", 0, -60, 44, 80), zone("AffixM5", -20, 100, 44, 70)],
              rings=[ring("PointM10", 0, 16, -125, 7), ring("PointM11", 0, 4.5, -40, 7), ring("PointM12", 0, 20, 0, 7),
                     ring("PointM13", -20, 4.5, 110, 7), ring("PointM14", -20, 18, 146, 7)],
              hints=[hint(-190, "先抬高越过矮篱，再压低贴地", 70), hint(-55, "从拱门下的金环穿过", 50)])
    return [a, b, c]


def tier2():
    """The canyon: walls with gaps that swing side to side and up and down, a first slider."""
    a = piece("CanyonGates", 460,
              obstacles=[wall("GateA1", -140, [(-40, 26, GW2, GH2)]),
                         wall("GateA2", 0, [(40, 50, GW2, GH2)]),
                         bar("LowBarA1", 80, LOW2, WALL_TOP, d=20),
                         wall("GateA3", 140, [(-10, 22, GW2, GH2)])],
              zones=[zone("AffixA1", -10, -90, 40, 60), zone("AffixA2", -10, 80, 40, 70)],
              movers=[mover("SliderA1", [(-60, 34, -70), (60, 34, -70)], (24, 14, 6), 30)],
              rings=[ring("PointA1", -40, 26, -145), ring("PointA2", -10, 4, -95), ring("PointA3", 40, 50, -5),
                     ring("PointA4", -10, 4, 90), ring("PointA5", -10, 22, 135)])
    b = piece("CanyonBars", 460,
              obstacles=[bar("BarB1", -150, 45, WALL_TOP),
                         tower("TowerB1", -30, -70, 14, 44), tower("TowerB2", 35, -50, 14, 44),
                         wall("GateB2", 40, [(0, 60, GW2, GH2)]),
                         bar("BarB3", 160, 0, 24), bar("BarB4", 160, 64, WALL_TOP)],
              zones=[zone("AffixB1", 0, -110, 50, 70)],
              rings=[ring("PointB1", 0, 4, -110), ring("PointB2", 0, 30, -60), ring("PointB3", 0, 60, 35),
                     ring("PointB4", 0, 44, 155)],
              movers=[mover("SliderB1", [(-90, 40, 110), (90, 40, 110)], (24, 14, 6), 30)])
    c = piece("CanyonArches", 460,
              obstacles=[wall("GateC1", -150, [(50, 34, GW2, GH2)]),
                         arch("ArchC1", 30, -60, 40, 28),
                         wall("GateC2", 40, [(-30, 26, GW2, GH2)]),
                         wall("GateC3", 160, [(20, 60, GW2, GH2)])],
              zones=[zone("AffixC1", 30, -60, 36, 60)],
              rings=[ring("PointC1", 50, 34, -155), ring("PointC2", 30, 10, -60), ring("PointC3", -30, 26, 35),
                     ring("PointC4", 20, 60, 155)])
    return [a, b, c]


def tier3():
    """The snowfield: bars hang at every height, arches and sliding blocks."""
    a = piece("SnowBars", 460,
              obstacles=[bar("BarS1", -160, 0, 30), bar("BarS2", -160, 66, WALL_TOP),
                         bar("BarS3", -60, 0, 60), bar("BarS4", -60, 96, WALL_TOP),
                         bar("BarS5", 40, 0, 12), bar("BarS6", 40, 46, WALL_TOP),
                         bar("LowBarS1", 95, LOW3, WALL_TOP, d=20),
                         wall("GateS1", 150, [(20, 24, GW3, GH3)])],
              zones=[zone("AffixS1", 0, 90, 40, 70)],
              rings=[ring("PointS1", 0, 48, -165), ring("PointS2", 0, 78, -65), ring("PointS3", 0, 29, 35),
                     ring("PointS4", 0, 4, 90), ring("PointS5", 20, 24, 145)])
    b = piece("SnowArches", 460,
              obstacles=[wall("GateS2", -160, [(-30, 30, GW3, GH3)]),
                         arch("ArchS1", -30, -80, 34, 24), arch("ArchS2", 10, -10, 34, 24),
                         wall("GateS3", 60, [(20, 18, GW3, GH3)]),
                         wall("GateS4", 170, [(-20, 55, GW3, GH3)])],
              zones=[zone("AffixS2", -30, -80, 30, 50), zone("AffixS3", 10, -10, 30, 50)],
              rings=[ring("PointS6", -30, 30, -165), ring("PointS7", -30, 4, -80), ring("PointS8", 10, 4, -10),
                     ring("PointS9", 20, 18, 55), ring("PointS10", -20, 55, 165)],
              movers=[mover("SliderS1", [(-80, 36, 115), (80, 36, 115)], (30, 18, 6), 36)])
    c = piece("SnowSlalom", 460,
              obstacles=[wall("GateS5", -160, [(40, 24, GW3, GH3)]),
                         tower("PineS1", 0, -90, 16, 70), tower("PineS2", 60, -40, 16, 70),
                         tower("PineS3", -40, 0, 16, 70),
                         wall("GateS6", 70, [(-30, 30, GW3, GH3)]),
                         wall("GateS7", 170, [(10, 24, GW3, GH3)])],
              zones=[zone("AffixS4", 10, 120, 40, 60)],
              rings=[ring("PointS11", 40, 24, -165), ring("PointS12", 30, 20, -90), ring("PointS13", -10, 24, -20),
                     ring("PointS14", -30, 30, 65), ring("PointS15", 10, 4, 120), ring("PointS16", 10, 24, 165)],
              movers=[mover("BobS1", [(-50, 10, 30), (-50, 70, 30)], (20, 12, 6), 24)])
    return [a, b, c]


def tier4():
    """The forest at dusk: close-set trunks, gates in between and blocks that rise and fall."""
    a = piece("ForestTrunks", 470,
              obstacles=[wall("GateF1", -180, [(0, 30, GW4, GH4)]),
                         tower("TrunkF1", -35, -120, 18, 90), tower("TrunkF2", 25, -110, 18, 90),
                         tower("TrunkF3", 5, -60, 18, 90), tower("TrunkF4", 45, -40, 18, 90),
                         tower("TrunkF5", -45, -20, 18, 90),
                         wall("GateF2", 60, [(15, 45, GW4, GH4)]),
                         wall("GateF3", 180, [(-35, 20, GW4, SLIT4)])],
              zones=[zone("AffixF1", -20, 125, 36, 60)],
              rings=[ring("PointF1", 0, 30, -185), ring("PointF2", -30, 30, -90), ring("PointF3", 10, 40, 5),
                     ring("PointF4", 15, 45, 55), ring("PointF5", -20, 4, 125), ring("PointF6", -35, 20, 175)])
    b = piece("ForestLifts", 470,
              obstacles=[wall("GateF4", -170, [(-30, 40, GW4, GH4)]),
                         wall("GateF5", -40, [(30, 28, GW4, GH4)]),
                         bar("LowBarF1", 30, LOW4, WALL_TOP, d=20),
                         wall("GateF6", 100, [(0, 24, GW4, SLIT4)]),
                         bar("BarF1", 190, 0, 40), bar("BarF2", 190, 80, WALL_TOP)],
              zones=[zone("AffixF2", 0, 30, 40, 70)],
              rings=[ring("PointF7", -30, 40, -175), ring("PointF8", 30, 28, -45), ring("PointF9", 0, 4, 30),
                     ring("PointF10", 0, 24, 85), ring("PointF11", 0, 60, 185)],
              movers=[mover("LiftF1", [(0, 8, -105), (0, 80, -105)], (40, 10, 6), 30),
                      mover("LiftF2", [(0, 80, 140), (0, 8, 140)], (56, 10, 6), 40)])
    c = piece("ForestHollow", 470,
              obstacles=[block("LogF1", -80, 80, 0, 5, -150, 4, 2),
                         bar("BarF3", -150, 30, WALL_TOP),
                         arch("ArchF1", -20, -60, 30, 22), arch("ArchF2", 30, 20, 30, 22),
                         wall("GateF7", 110, [(40, 50, GW4, GH4)]),
                         wall("GateF8", 200, [(20, 36, GW4, SLIT4)])],
              zones=[zone("AffixF3", 0, -150, 60, 60), zone("AffixF4", -20, -60, 26, 40),
                     zone("AffixF5", 30, 20, 26, 40)],
              rings=[ring("PointF12", 0, 16, -150), ring("PointF13", -20, 4, -60), ring("PointF14", 30, 4, 20),
                     ring("PointF15", 40, 50, 105), ring("PointF16", 20, 36, 195)],
              movers=[mover("SwingF1", [(-70, 30, 160), (70, 30, 160)], (36, 20, 6), 58)])
    return [a, b, c]


def tier5():
    """The volcano: narrow gaps, hurdles in the hot strips, two sliders at a time."""
    a = piece("LavaHurdles", 470,
              obstacles=[wall("GateL1", -180, [(-20, 20, GW5, GH5)]),
                         block("HurdleL1", -40, 40, 0, 3.5, -120, 4, 2),
                         block("HurdleL2", -40, 40, 0, 3.5, -70, 4, 2),
                         block("HurdleL3", -40, 40, 0, 3.5, -20, 4, 2),
                         wall("GateL2", 50, [(30, 36, GW5, GH5)]),
                         wall("GateL3", 180, [(-10, 44, GW5, SLIT5)])],
              zones=[zone("AffixL1", 0, -70, 60, 140)],
              rings=[ring("PointL1", -20, 20, -185), ring("PointL2", 0, 6, -95), ring("PointL3", 0, 6, -45),
                     ring("PointL4", 30, 36, 45), ring("PointL5", -10, 44, 175)],
              movers=[mover("SliderL1", [(-80, 48, 120), (80, 48, 120)], (36, 20, 6), 60)])
    b = piece("LavaVents", 470,
              obstacles=[wall("GateL4", -180, [(20, 30, GW5, GH5)]),
                         tower("VentL1", -30, -100, 20, 60), tower("VentL2", 40, -80, 20, 60),
                         bar("BarL1", -40, 0, 20), bar("BarL2", -40, 56, WALL_TOP),
                         wall("GateL5", 70, [(-30, 24, GW5, SLIT5)]),
                         bar("LowBarL1", 130, LOW5, WALL_TOP, d=20),
                         wall("GateL6", 195, [(-10, 24, GW5, GH5)])],
              zones=[zone("AffixL2", -30, 125, 40, 80)],
              rings=[ring("PointL6", 20, 30, -185), ring("PointL7", 5, 30, -95), ring("PointL8", 0, 38, -45),
                     ring("PointL9", -30, 24, 65), ring("PointL11", -10, 24, 190)],
              movers=[mover("RiseL1", [(0, 6, 10), (0, 70, 10)], (60, 8, 6), 36),
                      mover("SliderL2", [(70, 40, 165), (-70, 40, 165)], (24, 20, 6), 40)])
    c = piece("LavaCaldera", 470,
              obstacles=[arch("ArchL1", 0, -170, 30, 20),
                         bar("BarL3", -170, 36, WALL_TOP),
                         wall("GateL7", -80, [(-40, 40, GW5, GH5)]),
                         wall("GateL8", 20, [(40, 20, GW5, GH5)]),
                         wall("GateL9", 120, [(-10, 50, GW5, GH5)]),
                         wall("GateL10", 200, [(20, 20, GW5, SLIT5)])],
              zones=[zone("AffixL3", 0, -170, 26, 50), zone("AffixL4", 20, 160, 44, 60)],
              rings=[ring("PointL12", 0, 4, -170), ring("PointL13", -40, 40, -85), ring("PointL14", 40, 20, 15),
                     ring("PointL15", -10, 50, 115), ring("PointL17", 20, 20, 195)],
              movers=[mover("SliderL3", [(-80, 30, 70), (80, 30, 70)], (32, 18, 6), 54)])
    return [a, b, c]


def tier6():
    """The night city: everything at once, the narrowest gaps, the fastest movers. The ring line
    runs through every gap and window, never more than a short swing from the one before, so a
    sure thumb keeps it even with the fastest skin."""
    a = piece("CityTowers", 470,
              obstacles=[wall("GateN1", -190, [(0, 28, GW6, GH6)]),
                         tower("TowerN1", -35, -135, 22, 150), tower("TowerN2", 32, -110, 22, 150),
                         tower("TowerN3", -30, -80, 22, 150),
                         bar("BarN1", -40, 0, 12), bar("BarN2", -40, 66, WALL_TOP),
                         wall("GateN2", 40, [(-18, 38, GW6, GH6)]),
                         wall("GateN3", 160, [(8, 24, GW6, SLIT6)])],
              zones=[zone("AffixN1", 8, 188, 36, 40)],
              rings=[ring("PointN1", 0, 28, -195), ring("PointN2", 0, 30, -122), ring("PointN3", 8, 38, -40),
                     ring("PointN4", -18, 38, 35), ring("PointN5", 8, 24, 155)],
              movers=[mover("DroneN1", [(-70, 30, 100), (70, 30, 100)], (36, 20, 6), 63)])
    b = piece("CityBridges", 470,
              obstacles=[wall("GateN4", -190, [(15, 28, GW6, GH6)]),
                         bar("BridgeN1", -80, 0, 24), bar("BridgeN2", -80, 60, WALL_TOP),
                         bar("BridgeN3", 0, 0, 44), bar("BridgeN4", 0, 80, WALL_TOP),
                         wall("GateN5", 100, [(-10, 22, GW6, GH6)]),
                         bar("LowBarN1", 150, LOW6, WALL_TOP, d=20),
                         wall("GateN6", 220, [(5, 18, GW6, SLIT6)])],
              zones=[zone("AffixN2", -10, 140, 40, 70)],
              rings=[ring("PointN7", 15, 28, -195), ring("PointN8", 15, 42, -80), ring("PointN9", 8, 62, 0),
                     ring("PointN10", -10, 22, 95), ring("PointN11", -10, 4, 150), ring("PointN12", 5, 18, 215)],
              movers=[mover("LiftN1", [(-12, 6, -140), (-12, 90, -140)], (44, 10, 6), 41),
                      mover("DroneN2", [(80, 44, 50), (-80, 44, 50)], (30, 20, 6), 40)])
    c = piece("CityNeon", 470,
              obstacles=[arch("ArchN1", 10, -185, 28, 20),
                         bar("BarN3", -185, 34, WALL_TOP),
                         wall("GateN7", -90, [(-10, 26, GW6, GH6)]),
                         wall("GateN8", -10, [(12, 46, GW6, GH6)]),
                         wall("GateN9", 90, [(-8, 20, GW6, SLIT6)]),
                         wall("GateN10", 200, [(10, 26, GW6, GH6)])],
              zones=[zone("AffixN3", 10, -185, 24, 50), zone("AffixN4", -8, 120, 36, 40)],
              rings=[ring("PointN14", -10, 26, -95), ring("PointN15", 12, 46, -15),
                     ring("PointN16", -8, 20, 85), ring("PointN18", 10, 26, 195)],
              movers=[mover("LiftN2", [(30, 80, 35), (30, 8, 35)], (50, 8, 6), 49),
                      mover("DroneN3", [(-80, 44, 140), (80, 44, 140)], (30, 16, 6), 60)])
    return [a, b, c]


def look(ground, lane, sky, walls, bars, towers, arches, movers):
    return {"ground": rgb(*ground), "track": rgb(*lane), "sky": rgb(*sky),
            "obstacles": [rgb(*walls), rgb(*bars), rgb(*towers), rgb(*arches), rgb(*movers)]}


# Each tier: its name, how many race levels it serves (the last one serves every level past it),
# its files, its pieces and its look. The first keeps the original file names.
# `rings_in_gaps`: a ring just before a wall moves into its gap, so the ring line is the way through;
# `low_rings_last`: low rings at their strip's far end.
TIERS = [
    {"name": "草地", "levels": 3, "file": "Track", "orders": "TerrainInfo", "pieces": tier1,
     "look": look((0.42, 0.74, 0.36), (0.5, 0.8, 0.42), (0.55, 0.8, 0.98), (0.85, 0.4, 0.32), (0.95, 0.75, 0.2),
                  (0.55, 0.45, 0.38), (0.6, 0.6, 0.7), (0.95, 0.5, 0.2))},
    {"name": "峡谷", "rings_in_gaps": True, "low_rings_last": True, "levels": 3, "file": "Tier2", "pieces": tier2,
     "look": look((0.78, 0.56, 0.36), (0.84, 0.65, 0.44), (0.98, 0.8, 0.58), (0.62, 0.32, 0.22), (0.46, 0.26, 0.2),
                  (0.88, 0.6, 0.26), (0.7, 0.45, 0.3), (0.3, 0.55, 0.8))},
    {"name": "雪原", "rings_in_gaps": True, "low_rings_last": True, "levels": 4, "file": "Tier3", "pieces": tier3,
     "look": look((0.88, 0.92, 0.96), (0.8, 0.87, 0.95), (0.7, 0.82, 0.95), (0.35, 0.5, 0.72), (0.8, 0.35, 0.42),
                  (0.2, 0.45, 0.35), (0.55, 0.6, 0.75), (0.9, 0.35, 0.45))},
    {"name": "森林", "rings_in_gaps": True, "low_rings_last": True, "levels": 5, "file": "Tier4", "pieces": tier4,
     "look": look((0.2, 0.42, 0.22), (0.3, 0.5, 0.26), (0.98, 0.62, 0.42), (0.4, 0.28, 0.18), (0.55, 0.38, 0.22),
                  (0.32, 0.22, 0.14), (0.45, 0.5, 0.3), (0.95, 0.8, 0.3))},
    {"name": "火山", "pace": 1.2, "rings_in_gaps": True, "low_rings_last": True, "levels": 6, "file": "Tier5", "pieces": tier5,
     "look": look((0.22, 0.18, 0.18), (0.32, 0.24, 0.22), (0.42, 0.22, 0.3), (0.55, 0.18, 0.12), (0.75, 0.3, 0.1),
                  (0.3, 0.26, 0.26), (0.45, 0.3, 0.28), (1.0, 0.6, 0.15))},
    {"name": "夜城", "rings_in_gaps": True, "low_rings_last": True, "levels": 1, "file": "Tier6", "pieces": tier6,
     "look": look((0.1, 0.12, 0.24), (0.16, 0.18, 0.34), (0.05, 0.06, 0.16), (0.25, 0.3, 0.6), (0.8, 0.25, 0.7),
                  (0.2, 0.6, 0.7), (0.55, 0.3, 0.8), (0.95, 0.9, 0.3))},
]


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
        for key in ("movers", "hints"):
            if p[key]:
                t[key] = p[key]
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


# The fastest ball: the best skin's 40 units a second and a ring's boost. A thumb counts on about
# three quarters of the steering (40 across, 36 up and 44 down at full deflection) and needs a
# third of a second to settle on a new aim.
FASTEST, ACROSS, UP, DOWN, SETTLE = 50.0, 30.0, 27.0, 33.0, 0.3


def waypoints(piece):
    """Where the line must go: a ring (its middle) or a gap with no ring in it (its middle and how
    far off it may be)."""
    out = []
    for r in piece["rings"]:
        out.append((r["position"][2], r["position"][0], r["position"][1], 0.0, 0.0, r["name"]))
    ringed = {(round(r["position"][2], 3)) for r in piece["rings"]}
    for z, left, right, bottom, top in gaps_of(piece):
        if round(z, 3) in ringed:
            continue
        out.append((z, (left + right) / 2, (bottom + top) / 2, max(0.0, (right - left) / 2 - 4),
                    max(0.0, (top - bottom) / 2 - 4), f"gap at {z:g}"))
    return sorted(out)


def too_quick(pieces):
    """Waypoints one after the other that the fastest ball cannot steer between, in any order."""
    bad = []
    for order in itertools.permutations(pieces):
        pts, z0 = [], 0.0
        for p in order:
            pts += [(z0 + p["length"] / 2 + w[0],) + w[1:] for w in waypoints(p)]
            z0 += p["length"]
        for a, b in zip(pts, pts[1:]):
            t = (b[0] - a[0]) / FASTEST - SETTLE
            dx = max(0.0, abs(b[1] - a[1]) - a[3] - b[3])
            dy = b[2] - a[2]
            dy = max(0.0, dy - a[4] - b[4]) / UP if dy > 0 else max(0.0, -dy - a[4] - b[4]) / DOWN
            if (dx > 0 or dy > 0) and (dx / ACROSS > t or dy > t):
                bad.append(f"{a[5]} -> {b[5]}: {b[0] - a[0]:.0f} apart, {dx:.0f} across, {b[2] - a[2]:.0f} up")
    return sorted(set(bad))


def gaps_of(piece):
    """Every wall gap of a piece: (z, left, right, bottom, top)."""
    out = []
    for o in piece["obstacles"]:
        if "Head" not in o["name"]:
            continue
        x, y, z = o["position"]
        w, h, _ = o["size"]
        sill = [s for s in piece["obstacles"] if s["name"] == o["name"].replace("Head", "Sill")]
        bottom = sill[0]["position"][1] + sill[0]["size"][1] / 2 if sill else 0
        out.append((z, x - w / 2, x + w / 2, bottom, y - h / 2))
    return out


def rings_in_gaps(piece):
    """A ring just before a wall goes into the wall's gap, at its middle: the ring frames the way
    through, and a line held on the ring is the line through the gap."""
    gaps = gaps_of(piece)
    for r in piece["rings"]:
        x, y, z = r["position"]
        for gz, left, right, bottom, top in gaps:
            if 0 <= gz - z <= 10 and left <= x <= right and bottom <= y <= top:
                r["position"] = [(left + right) / 2, (bottom + top) / 2, gz]
                r["radius"] = min(r.get("radius", 7), (right - left) / 2 - 1, (top - bottom) / 2 - 1)
                break
    return piece


LOW_RING_ROOM = 40


def low_rings_last(piece):
    """A low ring over a strip goes to the strip's far end: the ball skims the whole strip, then
    takes the ring, instead of dropping for the ring alone."""
    walls = [g[0] for g in gaps_of(piece)] + [r["position"][2] for r in piece["rings"] if r["position"][1] > 6]
    for r in piece["rings"]:
        x, y, z = r["position"]
        if y > 6:
            continue
        for zn in piece["zones"]:
            zx, _, zz = zn["position"]
            w, length = zn["size"]
            if abs(x - zx) <= w / 2 and abs(z - zz) <= length / 2:
                # Room after it to climb to the next gap or high ring.
                ahead = [g for g in walls if g > z]
                last = min([zz + length / 2 - 2] + [g - LOW_RING_ROOM for g in ahead])
                r["position"] = [x, y, max(z, last)]
                break
    return piece


def write_json(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="fly every steady deflection through each tier")
    ap.add_argument("--assets", help="write into this assets folder instead (to try a change with skimball --assets)")
    args = ap.parse_args()
    global RESOURCES
    if args.assets:
        RESOURCES = os.path.join(args.assets, "resources")
    tiers, laid, level, names = [], [], 0, set()
    for t in TIERS:
        pieces = t["pieces"]()
        for p in pieces:
            for m in p["movers"]:
                m["speed"] = round(m["speed"] * t.get("pace", 1.0), 2)
        if t.get("rings_in_gaps"):
            pieces = [rings_in_gaps(p) for p in pieces]
        if t.get("low_rings_last"):
            pieces = [low_rings_last(p) for p in pieces]
        for p in pieces:
            if p["name"] in names:
                raise SystemExit(f"make_levels: two pieces named {p['name']}")
            names.add(p["name"])
        for line in too_quick(pieces):
            print(f"make_levels: {t['name']}: too quick at the fastest: {line}")
        track, orders = lay(pieces)
        orders_name = t.get("orders", "track/" + t["file"] + "Orders")
        write_json(os.path.join(RESOURCES, "track", t["file"] + ".json"), track)
        write_json(os.path.join(RESOURCES, orders_name + ".json"), orders)
        tiers.append({"name": t["name"], "levels": [level, level + t["levels"] - 1], "track": "track/" + t["file"],
                      "orders": orders_name, "look": t["look"]})
        level += t["levels"]
        laid.append((t["name"], track, orders))
    with open(os.path.join(RESOURCES, "track", "Levels.json"), "w", encoding="utf-8") as f:
        f.write('{\n  "tiers": [\n')
        f.write(",\n".join("    " + json.dumps(t, ensure_ascii=False) for t in tiers))
        f.write("\n  ]\n}\n")
    print(f"make_levels: {len(tiers)} tiers, {len(names)} pieces")
    if args.check:
        import level_check
        for name, track, orders in laid:
            level_check.report(name, track, orders)


if __name__ == "__main__":
    main()
