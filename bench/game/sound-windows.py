#!/usr/bin/env python3
"""Measures a disk-audio capture of the game (SDL_AUDIODRIVER=disk,
16-bit stereo at 44100 Hz) against the run's state log: the RMS level of
100 ms windows, over the whole capture, over the main menu, over stretches of
the level with no rope and no fill, and in the half second after each rope leaves the
monkey and after each fill wave starts. The run must be at real speed (no
virtual clock). Update n is about n x 10 ms into the capture, less what the
game fell behind on a busy machine (its time debt is capped, so it only
falls behind): the update times are stretched so that the last update
lands at the capture's end.

    sound-windows.py CAPTURE.raw STATE.log
"""
import array
import math
import statistics
import sys

RATE = 44100
WINDOW = RATE // 10

samples = array.array("h")
with open(sys.argv[1], "rb") as capture:
    samples.frombytes(capture.read())
rms = []
for start in range(0, len(samples) // 2 - WINDOW + 1, WINDOW):
    total = 0
    for i in range(start * 2, (start + WINDOW) * 2, 2):
        mono = (samples[i] + samples[i + 1]) / 2
        total += mono * mono
    rms.append(math.sqrt(total / WINDOW))

log = [dict(word.split("=", 1) for word in line.split() if "=" in word) for line in open(sys.argv[2])]
stretch = len(rms) / max(1, int(log[-1]["update"]) // 10)
ropes, fills, level, menu, busy = [], [], [], [], set()
previous = {}
for fields in log:
    window = round(int(fields["update"]) / 10 * stretch)
    rope, waves = fields.get("rope"), fields.get("waves", "0")
    if rope == "1" and previous.get("rope") != "1":
        ropes.append(window)
    if waves != "0" and previous.get("waves", "0") == "0":
        fills.append(window)
    if fields.get("widget") == "3":
        menu.append(window)
    if fields.get("widget") == "5":
        level.append(window)
        if rope in ("1", "2", "3") or waves != "0":
            busy.update(range(window - 2, window + 8))
    previous = fields


def level_of(windows):
    values = [rms[w] for w in windows if 0 <= w < len(rms)]
    return statistics.median(values) if values else 0.0


quiet = [w for w in sorted(set(level)) if w not in busy]
print(f"capture: {len(rms) / 10:.1f} s (update times stretched by {stretch:.3f}), median RMS {statistics.median(rms):.0f}, "
      f"silent windows (RMS < 50) {sum(r < 50 for r in rms)} of {len(rms)}")
print(f"main menu: {len(set(menu)) / 10:.1f} s, median RMS {level_of(sorted(set(menu))):.0f}")
print(f"level without rope or fill: {len(quiet) / 10:.1f} s, median RMS {level_of(quiet):.0f}")
for name, starts in (("rope shot", ropes), ("fill wave", fills)):
    for w in starts:
        print(f"{name} at {w / 10:5.1f} s: median RMS of the next 0.5 s {level_of(range(w, w + 5)):.0f}")
