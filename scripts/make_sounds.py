#!/usr/bin/env python3
"""Writes assets/sounds/sfx_*.wav: the game's short sound effects (22050 Hz, mono, 16-bit).

Synthesised like the music (scripts/make_music.py): sine and square tones, a pitch glide and
seeded noise, each with its own envelope; no recorded samples. Standard library only; the output
is the same on every run. Each effect peaks at 0.6 of full scale, so they sit under the music.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
PEAK = 0.6


def freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(buf, start_s, part):
    i0 = int(start_s * RATE)
    if len(buf) < i0 + len(part):
        buf.extend([0.0] * (i0 + len(part) - len(buf)))
    for k, v in enumerate(part):
        buf[i0 + k] += v


def tone(f, seconds, shape="sine", attack=0.004, decay=8.0, amp=1.0):
    """A note whose level falls exponentially after a short attack."""
    out = []
    w = 2.0 * math.pi * f / RATE
    for k in range(int(seconds * RATE)):
        t = k / RATE
        e = min(1.0, t / attack) * math.exp(-decay * t)
        x = w * k
        if shape == "square":
            s = 0.6 * (1.0 if math.sin(x) >= 0 else -1.0) + 0.4 * math.sin(x)
        elif shape == "bell":
            s = math.sin(x) + 0.35 * math.sin(2 * x) * math.exp(-6 * t) + 0.15 * math.sin(3 * x)
        else:
            s = math.sin(x)
        out.append(amp * e * s)
    # A few ms of fade so no note ends in a click.
    fade = min(len(out), int(0.006 * RATE))
    for k in range(fade):
        out[len(out) - 1 - k] *= k / fade
    return out


def glide(f0, f1, seconds, amp=1.0):
    """A sine whose pitch slides from f0 to f1, fading out."""
    out, phase = [], 0.0
    n = int(seconds * RATE)
    for k in range(n):
        t = k / n
        f = f0 * (f1 / f0) ** t
        phase += 2.0 * math.pi * f / RATE
        out.append(amp * min(1.0, k / (0.01 * RATE)) * (1 - t) ** 1.5 * (math.sin(phase) + 0.2 * math.sin(2 * phase)))
    return out


def noise(seconds, seed, cutoff=0.15, decay=9.0, amp=1.0):
    """Seeded white noise through a one-pole low-pass, falling away fast."""
    rng = random.Random(seed)
    out, y = [], 0.0
    for k in range(int(seconds * RATE)):
        y += cutoff * (rng.uniform(-1, 1) - y)
        out.append(amp * math.exp(-decay * k / RATE) * y * 3)
    return out


def ring():  # a bright two-note chime, rising
    buf = silence(0)
    mix(buf, 0.0, tone(freq(88), 0.14, "bell", decay=14))
    mix(buf, 0.06, tone(freq(95), 0.22, "bell", decay=11))
    return buf


def ring_miss():  # a ring passed by: a soft low note bending down, well under the chime
    buf = silence(0)
    mix(buf, 0.0, glide(330, 220, 0.22, amp=0.5))
    return buf


def gold():  # a quick sparkle up a major arpeggio
    buf = silence(0)
    for i, m in enumerate((84, 88, 91)):
        mix(buf, 0.045 * i, tone(freq(m), 0.12, "sine", decay=20, amp=0.8))
    return buf


def crash():  # a thump under a burst of noise
    buf = silence(0)
    mix(buf, 0.0, noise(0.32, seed=7, cutoff=0.3, decay=11))
    mix(buf, 0.0, glide(150, 45, 0.25, amp=1.2))
    return buf


def fall():  # a falling whistle
    return glide(900, 140, 0.5, amp=0.9)


def win():  # a fanfare up to the octave
    buf = silence(0)
    for i, m in enumerate((72, 76, 79)):
        mix(buf, 0.11 * i, tone(freq(m), 0.14, "square", decay=7, amp=0.55))
    mix(buf, 0.33, tone(freq(84), 0.42, "square", decay=4, amp=0.6))
    mix(buf, 0.33, tone(freq(76), 0.42, "sine", decay=4, amp=0.3))
    return buf


def loss():  # after the crash or fall has sounded, a sad fall of three notes
    buf = silence(0.3)
    for i, m in enumerate((67, 63, 60)):
        mix(buf, 0.3 + 0.16 * i, tone(freq(m), 0.2 if i < 2 else 0.4, "square", decay=5, amp=0.5))
    return buf


def purchase():  # a coin: two quick high notes
    buf = silence(0)
    mix(buf, 0.0, tone(freq(83), 0.07, "square", decay=25, amp=0.6))
    mix(buf, 0.06, tone(freq(88), 0.2, "square", decay=12, amp=0.6))
    return buf


def refused():  # two low buzzes
    buf = silence(0)
    for i in range(2):
        mix(buf, 0.12 * i, tone(freq(43), 0.1, "square", decay=6, amp=0.7))
    return buf


def button():  # a short click
    return tone(1500, 0.035, "sine", attack=0.001, decay=90)


EFFECTS = {"ring": ring, "ring_miss": ring_miss, "gold": gold, "crash": crash, "fall": fall, "win": win, "loss": loss,
           "purchase": purchase, "refused": refused, "button": button}


def write(path, buf):
    peak = max(abs(v) for v in buf) or 1.0
    gain = PEAK / peak
    frames = b"".join(struct.pack("<h", int(round(v * gain * 32767))) for v in buf)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "assets", "sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in EFFECTS.items():
        buf = make()
        path = os.path.join(folder, "sfx_" + name + ".wav")
        write(path, buf)
        print(path, round(len(buf) / RATE, 3), "s")


if __name__ == "__main__":
    main()
