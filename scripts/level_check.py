"""A quick flight of steady deflections through a tier, by the ball's rules (1/60 s frames, 40 units
per second at full deflection, a sink of 0.06 a frame, bounds -248..270 across and 200 up, +10
speed for 1.5 s per ring). For designing levels only: the game's own tests and reports measure.
"""
import math

GAIN, SINK, H = 40.0, 0.06, 1.0 / 60
MIN_X, MAX_X, MAX_Y = -248.0, 270.0, 200.0
R = 1.2


def boxes_of(track, pos):
    solid, rings, movers = [], [], []
    for piece, zc in zip(track["terrain"], pos):
        for o in piece["obstacles"]:
            (x, y, z), (w, h, d) = o["position"], o["size"]
            solid.append((x - w / 2, x + w / 2, y - h / 2, y + h / 2, zc + z - d / 2, zc + z + d / 2))
        for r in piece["rings"]:
            (x, y, z), rad = r["position"], r["radius"]
            hole = 0.34 * 2 * rad
            half = max(0.2, 2 * (hole - R) / (1 + math.sqrt(2)))
            rings.append((x - half, x + half, y - half, y + half, zc + z - 1, zc + z + 1))
        for m in piece.get("movers", []):
            pts = [(p["p1"][0], p["p1"][1], p["p1"][2] + zc) for p in m["points"]]
            movers.append((pts, m["size"], m["speed"]))
    return solid, rings, movers


def meets(b, x, y, z):
    cx = min(max(x, b[0]), b[1])
    cy = min(max(y, b[2]), b[3])
    cz = min(max(z, b[4]), b[5])
    return (cx - x) ** 2 + (cy - y) ** 2 + (cz - z) ** 2 <= R * R


def mover_box(m, t):
    pts, size, speed = m
    dist = speed * t
    for a, b in zip(pts, pts[1:]):
        seg = math.dist(a, b)
        if dist <= seg and seg > 0:
            f = dist / seg
            c = [a[k] + (b[k] - a[k]) * f for k in range(3)]
            break
        dist -= seg
    else:
        c = pts[-1]
    w, h, d = size
    return (c[0] - w / 2, c[0] + w / 2, c[1] - h / 2, c[1] + h / 2, c[2] - d / 2, c[2] + d / 2)


def fly(track, pos, tx, ty, speed=25.0, delay=0.0):
    """'win', 'crash', 'fall' and the rings passed."""
    solid, rings, movers = boxes_of(track, pos)
    finish = track["finish"]["z"] - 3
    x, y, z = track["player"]["position"]
    boosts, taken, t = [], set(), 0.0
    while True:
        t += H
        if x <= MIN_X:
            x = MIN_X
        if x >= MAX_X:
            x = MAX_X
        if y >= MAX_Y:
            y = MAX_Y
        dx, dy = (tx, ty) if t >= delay else (0, 0)
        v = speed + 10 * len(boosts)
        x += dx * H * GAIN
        y += dy * H * GAIN - SINK
        z += v * H
        boosts = [b - H for b in boosts if b - H > 0]
        if y < 0:
            return "fall", len(taken), z
        for i, b in enumerate(rings):
            if i not in taken and meets(b, x, y, z):
                taken.add(i)
                boosts.append(1.5)
        if z >= finish:
            return "win", len(taken), z
        near = [b for b in solid if b[4] - 2 < z < b[5] + 2]
        if any(meets(b, x, y, z) for b in near):
            return "crash", len(taken), z
        if any(meets(mover_box(m, t), x, y, z) for m in movers):
            return "crash", len(taken), z


def grid():
    yield 0.0, 0.0
    for mag in (0.05, 0.1, 0.15, 0.2, 0.3, 0.5, 0.75, 1.0):
        for deg in range(0, 360, 15):
            a = math.radians(deg)
            yield mag * math.cos(a), mag * math.sin(a)


def report(name, track, orders, delays=(0.0, 1.0, 2.5)):
    for k, rec in enumerate(orders["infos"], 1):
        wins, best = [], 0.0
        for d in delays:
            for tx, ty in grid():
                end, rings, z = fly(track, rec["POS"], tx, ty, delay=d)
                best = max(best, z + 40 + 40 * rings)
                if end == "win":
                    wins.append((d, round(tx, 2), round(ty, 2)))
        print(f"{name} order {k}: {len(wins)} steady deflections win" + (f": {wins[:6]}" if wins else "") +
              f"; the best goes {best:.0f} units (rings 40 each)")
