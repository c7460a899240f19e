#!/usr/bin/env python3
"""Writes the game's small PNG textures into assets/textures/ (standard library only).

Ball textures are 128x64 equirectangular maps (u = longitude, v = latitude),
icons are 128x128 shaded balls on a transparent background, UI pieces are
white or coloured shapes with alpha; the page's home-screen icons (192 and 512 pixels) go into
web/icons/. The output is the same on every run.
"""
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "textures")
OUT_WEB = os.path.join(ROOT, "web", "icons")


def filter_rows(rows, kind):
    """PNG's row filters (0 none, 1 sub, 2 up, 3 average, 4 Paeth) on 4-byte pixels; kind None
    picks each row's filter by the smallest sum of magnitudes, the usual rule of thumb."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        candidates = []
        for f in ([kind] if kind is not None else range(5)):
            line = bytearray(len(row))
            for i, x in enumerate(row):
                a = row[i - 4] if i >= 4 else 0
                b = prev[i]
                c = prev[i - 4] if i >= 4 else 0
                if f == 0:
                    pred = 0
                elif f == 1:
                    pred = a
                elif f == 2:
                    pred = b
                elif f == 3:
                    pred = (a + b) // 2
                else:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (x - pred) & 0xFF
            candidates.append((sum(v if v < 128 else 256 - v for v in line), f, line))
        _, f, line = min(candidates)
        out.append(f)
        out += line
        prev = row
    return bytes(out)


def write_png(path, w, h, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples with 0..255 ints. Of the filter
    choices, the one that compresses smallest is written: the same pixels in fewer bytes."""
    rows = [bytes(v for px in row for v in px) for row in pixels]
    idat = min((zlib.compress(filter_rows(rows, kind), 9) for kind in (0, 1, 2, 4, None)), key=len)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", idat)
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(x):
    return max(0, min(255, int(round(x))))


def mix(c1, c2, t):
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def hsv(h, s, v):
    h = (h % 1.0) * 6
    i = int(h)
    f = h - i
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return (r * 255, g * 255, b * 255)


# Pattern functions: (u, v) in 0..1 (u longitude, v latitude from north pole) -> rgb
def p_default(u, v):
    return mix((245, 245, 250), (200, 205, 215), 0.5 + 0.5 * math.cos(v * math.pi * 2) * 0.3)


def p_stripes(u, v):
    return (255, 90, 80) if int(v * 8) % 2 == 0 else (255, 240, 225)


def p_dots(u, v):
    lat = (v - 0.5) * math.pi
    cu = u * 8 * max(0.35, math.cos(lat))
    fu, fv = cu % 1 - 0.5, (v * 6) % 1 - 0.5
    d = math.hypot(fu, fv)
    return (255, 225, 60) if d < 0.28 else (40, 120, 230)


def p_checks(u, v):
    return (30, 30, 40) if (int(u * 8) + int(v * 4)) % 2 == 0 else (90, 230, 140)


def p_gradient(u, v):
    return mix((255, 120, 200), (90, 200, 255), v)


def p_stars(u, v):
    base = mix((20, 20, 80), (70, 30, 130), v)
    cu, cv = (u * 6) % 1 - 0.5, (v * 3) % 1 - 0.5
    ang = math.atan2(cv, cu)
    r = math.hypot(cu, cv)
    star_r = 0.18 + 0.14 * math.cos(5 * ang)
    return (255, 230, 90) if r < star_r else base


def p_zigzag(u, v):
    z = abs(((u * 10) % 1) - 0.5) * 0.25
    return (255, 150, 30) if int((v + z) * 7) % 2 == 0 else (120, 40, 160)


def p_rings(u, v):
    d = abs(v - 0.5) * 2
    band = int(d * 6)
    return [(0, 190, 200), (255, 255, 255), (255, 80, 120), (255, 255, 255), (0, 190, 200), (60, 60, 90)][band % 6]


def p_rainbow(u, v):
    return hsv(u + 0.15 * math.sin(v * math.pi * 2), 0.75, 1.0)


SKINS = [p_stripes, p_dots, p_checks, p_gradient, p_stars, p_zigzag, p_rings, p_rainbow]


def equirect(pattern, w=128, h=64):
    return [[tuple(clamp(c) for c in pattern((x + 0.5) / w, (y + 0.5) / h)) + (255,)
             for x in range(w)] for y in range(h)]


def ball_icon(pattern, size=128):
    rows = []
    R = size * 0.45
    c = size / 2
    light = (-0.45, -0.55, 0.7)
    ln = math.sqrt(sum(k * k for k in light))
    light = tuple(k / ln for k in light)
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x + 0.5 - c) / R, (y + 0.5 - c) / R
            rr = dx * dx + dy * dy
            if rr >= 1.0:
                edge = max(0.0, 1.0 - (math.sqrt(rr) - 1.0) * R)  # 1 px soft edge
                if edge <= 0:
                    row.append((0, 0, 0, 0))
                    continue
                rr = 0.9999
                a = edge
            else:
                a = 1.0
            dz = math.sqrt(max(0.0, 1.0 - rr))
            # sphere point -> longitude/latitude; tilt so the pattern shows nicely
            lon = math.atan2(dx, dz) / (2 * math.pi) + 0.5
            lat = math.acos(max(-1.0, min(1.0, dy))) / math.pi
            col = pattern(lon, lat)
            diff = max(0.0, dx * light[0] + dy * light[1] + dz * light[2])
            shade = 0.35 + 0.65 * diff
            highlight = max(0.0, diff) ** 24 * 0.6
            rgb = tuple(clamp(ch * shade + 255 * highlight) for ch in col)
            row.append(rgb + (clamp(a * 255),))
        rows.append(row)
    return rows


def shape(w, h, fn):
    """fn(x, y) -> (r, g, b, a) with floats; x, y are pixel centres."""
    return [[tuple(clamp(k) for k in fn(x + 0.5, y + 0.5)) for x in range(w)] for y in range(h)]


def cover(d):
    """Signed distance (negative inside) -> alpha 0..1 with a 1 px soft edge."""
    return max(0.0, min(1.0, 0.5 - d))


def rounded_rect_sd(x, y, x0, y0, x1, y1, r):
    qx = max(x0 + r - x, 0, x - (x1 - r))
    qy = max(y0 + r - y, 0, y - (y1 - r))
    inside = min(max(x0 + r - x, x - (x1 - r), y0 + r - y, y - (y1 - r)), 0)
    return math.hypot(qx, qy) - r + inside


def seg_sd(x, y, ax, ay, bx, by, w):
    px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
    t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - vx * t, py - vy * t) - w


def ui_button(x, y):
    a = cover(rounded_rect_sd(x, y, 2, 2, 126, 62, 20))
    return (255, 255, 255, 255 * a)


def ui_tab_off(x, y):
    # A tab that is not selected: the button's shape, dimmed inside a bright rim.
    d = rounded_rect_sd(x, y, 2, 2, 126, 62, 20)
    a = cover(d)
    inner = cover(d + 5)
    g = 255 - 150 * inner
    return (g, g, g, 255 * a)


def ui_panel(x, y):
    d = rounded_rect_sd(x, y, 2, 2, 126, 126, 24)
    a = cover(d)
    border = cover(-d - 4)  # inner area
    g = 255 if border < 1 else 255
    return (g, g, g, 255 * a * (0.85 + 0.15 * (1 - border)))


def ui_coin(x, y):
    c, d = 32, math.hypot(x - 32, y - 32)
    a = cover(d - 29)
    rim = d > 24
    base = (230, 170, 30) if rim else (255, 210, 60)
    shine = max(0.0, 1 - math.hypot(x - 24, y - 22) / 14) * 0.5
    col = mix(base, (255, 250, 210), shine)
    # a simple raised mark in the middle: a vertical bar with two cross strokes
    mark = min(seg_sd(x, y, 32, 19, 32, 45, 2.5), seg_sd(x, y, 25, 27, 39, 27, 2.2),
               seg_sd(x, y, 25, 36, 39, 36, 2.2))
    if mark < 0.5 and not rim:
        col = mix(col, (200, 130, 20), cover(mark))
    return col + (255 * a,)


def ui_lock(x, y):
    body = rounded_rect_sd(x, y, 14, 28, 50, 58, 6)
    ring = abs(math.hypot(x - 32, y - 28) - 12) - 3.5
    if y > 28:
        ring = 99
    d = min(body, ring)
    a = cover(d)
    hole = min(math.hypot(x - 32, y - 40) - 4, seg_sd(x, y, 32, 40, 32, 50, 2))
    col = (250, 250, 250)
    if body < 0 and hole < 0.5:
        col = mix(col, (80, 80, 90), cover(hole))
    return col + (255 * a,)


def ui_check(x, y):
    d = min(seg_sd(x, y, 12, 34, 26, 48, 5), seg_sd(x, y, 26, 48, 53, 17, 5))
    return (70, 210, 90, 255 * cover(d))


def music_note(x, y):
    head = math.hypot((x - 24) / 1.25, y - 46) - 7
    stem = seg_sd(x, y, 31, 46, 31, 14, 2.5)
    flag = seg_sd(x, y, 31, 14, 45, 22, 2.5)
    return min(head, stem, flag)


def ui_music(on):
    def fn(x, y):
        d = music_note(x, y)
        col = (255, 255, 255) if on else (170, 170, 170)
        if not on:
            slash = seg_sd(x, y, 12, 12, 52, 52, 3)
            if slash < d:
                return (230, 70, 70, 255 * cover(slash))
        return col + (255 * cover(d),)
    return fn


def ui_shock(on):
    def fn(x, y):
        phone = rounded_rect_sd(x, y, 23, 12, 41, 52, 4)
        phone = max(phone, -(rounded_rect_sd(x, y, 26, 16, 38, 46, 1)))  # hollow screen
        waves = min(abs(math.hypot(x - 32, y - 32) - 16) - 1.5 if abs(x - 32) > 12 else 99,
                    abs(math.hypot(x - 32, y - 32) - 24) - 1.5 if abs(x - 32) > 18 else 99)
        d = min(phone, waves) if on else phone
        col = (255, 255, 255) if on else (170, 170, 170)
        if not on:
            slash = seg_sd(x, y, 12, 12, 52, 52, 3)
            if slash < d:
                return (230, 70, 70, 255 * cover(slash))
        return col + (255 * cover(d),)
    return fn


def ui_sound(on):
    # A loudspeaker: a box and its cone, with two sound waves while on.
    def fn(x, y):
        box = rounded_rect_sd(x, y, 12, 25, 22, 39, 2)
        cone = max(abs(y - 32) - (4 + (x - 21) * 0.85), 21 - x, x - 34)
        d = min(box, cone)
        if on:
            for r in (8, 15):
                arc = abs(math.hypot(x - 34, y - 32) - r) - 1.8
                if x > 36 and abs(y - 32) < (x - 34) * 1.3:
                    d = min(d, arc)
        col = (255, 255, 255) if on else (170, 170, 170)
        if not on:
            slash = seg_sd(x, y, 12, 12, 52, 52, 3)
            if slash < d:
                return (230, 70, 70, 255 * cover(slash))
        return col + (255 * cover(d),)
    return fn


def joystick_base(x, y):
    d = math.hypot(x - 64, y - 64)
    a = cover(d - 62)
    ring = cover(abs(d - 58) - 3)
    return (255, 255, 255, 255 * max(0.25 * a, ring * 0.8))


def joystick_knob(x, y):
    d = math.hypot(x - 32, y - 32)
    a = cover(d - 30)
    shine = max(0.0, 1 - math.hypot(x - 24, y - 22) / 26)
    v = 200 + 55 * shine
    return (v, v, v, 230 * a)


def ring_tex(x, y):
    d = math.hypot(x - 64, y - 64)
    band = abs(d - 52) - 8
    a = cover(band)
    t = max(0.0, 1 - abs(d - 52) / 8)
    col = mix((255, 170, 0), (255, 250, 180), t)
    return col + (255 * a,)


def ring_band(x, y):
    # The ring icon's colours with every pixel opaque, wrapped round the solid ring mesh: a
    # browser reading an image drops the colour of its transparent pixels, which would turn most
    # of the mesh black there.
    return ring_tex(x, y)[:3] + (255,)


def shadow(x, y):
    d = math.hypot((x - 64) / 62, (y - 32) / 30)
    a = max(0.0, 1 - d) ** 1.5
    return (0, 0, 0, 170 * a)


def app_icon(size):
    """The home-screen icon: the default ball on the game's blue, corners left to the launcher."""
    ball = ball_icon(p_default, size)
    top, bottom = (56, 158, 255), (31, 41, 87)
    rows = []
    for y, ball_row in enumerate(ball):
        sky = mix(top, bottom, y / (size - 1))
        row = []
        for r, g, b, a in ball_row:
            t = a / 255
            row.append(tuple(clamp(s * (1 - t) + c * t) for s, c in zip(sky, (r, g, b))) + (255,))
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(OUT_WEB, exist_ok=True)
    for size in (192, 512):
        rows = app_icon(size)
        write_png(os.path.join(OUT_WEB, "icon-%d.png" % size), size, size, rows)

    def save(name, rows):
        write_png(os.path.join(OUT, name), len(rows[0]), len(rows), rows)

    for i, pat in enumerate(SKINS):
        save("skin%d.png" % i, equirect(pat))
        save("skin_icon%d.png" % i, ball_icon(pat))
    save("ball_default.png", equirect(p_default))
    save("ui_button.png", shape(128, 64, ui_button))
    save("ui_panel.png", shape(128, 128, ui_panel))
    save("ui_tab_off.png", shape(128, 64, ui_tab_off))
    save("ui_coin.png", shape(64, 64, ui_coin))
    save("ui_lock.png", shape(64, 64, ui_lock))
    save("ui_check.png", shape(64, 64, ui_check))
    save("ui_music_on.png", shape(64, 64, ui_music(True)))
    save("ui_music_off.png", shape(64, 64, ui_music(False)))
    save("ui_shock_on.png", shape(64, 64, ui_shock(True)))
    save("ui_shock_off.png", shape(64, 64, ui_shock(False)))
    save("ui_sound_on.png", shape(64, 64, ui_sound(True)))
    save("ui_sound_off.png", shape(64, 64, ui_sound(False)))
    save("ui_joystick_base.png", shape(128, 128, joystick_base))
    save("ui_joystick_knob.png", shape(64, 64, joystick_knob))
    save("ring.png", shape(128, 128, ring_tex))
    save("ring_band.png", shape(128, 128, ring_band))
    save("shadow.png", shape(128, 64, shadow))


if __name__ == "__main__":
    main()
