#!/usr/bin/env python3
"""Makes the two answer sounds: seikai.wav (correct) and gotou.wav (wrong or time-out).

16-bit PCM, mono, 22050 Hz, standard library only. Run from anywhere:
    python3 resources/tools/make_sounds.py
"""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)


def chime_note(freq, length, amp):
    """A soft bell: a sine with two quiet overtones, quick attack, exponential decay."""
    n = int(RATE * length)
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.005)
        decay = math.exp(-t * 7.0)
        v = (math.sin(2 * math.pi * freq * t)
             + 0.30 * math.sin(2 * math.pi * 2 * freq * t) * math.exp(-t * 6.0)
             + 0.12 * math.sin(2 * math.pi * 3 * freq * t) * math.exp(-t * 12.0))
        out.append(amp * attack * decay * v / 1.42)
    return out


def seikai():
    # Two rising notes (E6 then A6) that overlap slightly, about 0.4 s in all.
    first = chime_note(1318.5, 0.40, 0.55)
    second = chime_note(1760.0, 0.28, 0.60)
    start = int(RATE * 0.12)
    total = start + len(second)
    mix = [0.0] * total
    for i, v in enumerate(first[:total]):
        mix[i] += v
    for i, v in enumerate(second):
        mix[start + i] += v
    return fade_out(mix, 0.03)


def gotou():
    # A low buzz: a band-limited sawtooth at 110 Hz with a slight wobble, about 0.5 s.
    n = int(RATE * 0.5)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 110.0 * (1.0 + 0.01 * math.sin(2 * math.pi * 9 * t))
        phase += 2 * math.pi * freq / RATE
        v = sum(math.sin(k * phase) / k for k in range(1, 12))
        env = min(1.0, t / 0.01)
        out.append(0.45 * env * v / 1.7)
    return fade_out(out, 0.06)


def fade_out(samples, seconds):
    n = int(RATE * seconds)
    for i in range(n):
        samples[-1 - i] *= i / n
    return samples


def write(name, samples):
    path = os.path.join(OUT, name)
    frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"{path}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    write("seikai.wav", seikai())
    write("gotou.wav", gotou())
