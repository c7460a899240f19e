#!/usr/bin/env python3
"""Writes assets/sounds/music.wav: a 12 s background loop (22050 Hz, mono, 16-bit).

A bright melody over a bass line and soft chord pads, C major, 120 beats per
minute, 24 beats (I-vi-IV-V twice). Standard library only; the output is the
same on every run.
"""
import math
import os
import struct
import wave

RATE = 22050
BPM = 120
BEAT = 60.0 / BPM
BEATS = 24
LENGTH = int(RATE * BEAT * BEATS)

def freq(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)

# (start beat, length in beats, midi note)
MELODY = [
    (0, 1, 76), (1, 0.5, 74), (1.5, 0.5, 72), (2, 1, 74), (3, 1, 76),
    (4, 1, 72), (5, 1, 69), (6, 2, 72),
    (8, 1, 77), (9, 0.5, 76), (9.5, 0.5, 74), (10, 1, 72), (11, 1, 69),
    (12, 1, 71), (13, 1, 74), (14, 2, 79),
    (16, 1, 76), (17, 0.5, 77), (17.5, 0.5, 76), (18, 1, 74), (19, 1, 72),
    (20, 1, 74), (21, 1, 71), (22, 2, 72),
]
CHORDS = [  # root of each 4-beat bar and its triad
    (48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (55, 59, 62)),
    (48, (60, 64, 67)), (43, (55, 59, 62)),
]

def envelope(t, dur, attack=0.02, release=0.25):
    if t < 0 or t > dur + release:
        return 0.0
    a = min(1.0, t / attack)
    if t > dur:
        return a * max(0.0, 1.0 - (t - dur) / release)
    return a * (0.75 + 0.25 * math.exp(-4.0 * t))

def add_note(buf, start_s, dur_s, f, amp, shape, release=0.25):
    i0 = int(start_s * RATE)
    n = int((dur_s + release) * RATE)
    w = 2.0 * math.pi * f / RATE
    for k in range(n):
        idx = (i0 + k) % LENGTH  # wrap the tail so the loop is seamless
        t = k / RATE
        e = envelope(t, dur_s, release=release)
        if e == 0.0:
            continue
        x = w * k
        if shape == "bell":
            s = math.sin(x) + 0.3 * math.sin(2 * x) * math.exp(-3 * t) + 0.1 * math.sin(3 * x)
        elif shape == "bass":
            s = math.sin(x) + 0.25 * math.sin(2 * x)
        else:
            s = math.sin(x) + 0.15 * math.sin(2 * x)
        buf[idx] += amp * e * s

def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "assets", "sounds", "music.wav")
    buf = [0.0] * LENGTH
    for b, d, m in MELODY:
        add_note(buf, b * BEAT, d * BEAT * 0.9, freq(m), 0.22, "bell", 0.3)
    for bar, (bass, triad) in enumerate(CHORDS):
        t0 = bar * 4 * BEAT
        for beat in range(4):  # root on beats 1 and 3, fifth on 2 and 4
            note = bass if beat % 2 == 0 else bass + 7
            add_note(buf, t0 + beat * BEAT, BEAT * 0.7, freq(note), 0.20, "bass", 0.1)
        for m in triad:
            add_note(buf, t0, 4 * BEAT * 0.95, freq(m), 0.045, "pad", 0.2)
    peak = max(abs(v) for v in buf) or 1.0
    gain = 0.7 / peak
    frames = b"".join(struct.pack("<h", int(round(v * gain * 32767))) for v in buf)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(out, LENGTH / RATE, "s")

if __name__ == "__main__":
    main()
