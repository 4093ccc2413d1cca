#!/usr/bin/env python3
"""Lays out a fresh game root for the benchmark's busy level and writes its
input script: a profile at level 40 (thirty bugs and the bonus coin),
full screen, the menu's Play, "continue", the map's Play, then two dozen
ropes shot across the field of the 1280 x 800 screen, ending in a close.

    busy-level.py ROOT [LEVEL_SECONDS]
"""
import os
import struct
import sys

root = sys.argv[1]
level_seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 40
userdata = os.path.join(root, "data", "Kelvex Entertainment Inc", "Quobble", "userdata")
for folder in (os.path.join(root, "config", "quobble"), os.path.join(root, "run"), userdata):
    os.makedirs(folder, mode=0o700, exist_ok=True)
with open(os.path.join(root, "config", "quobble", "registry.txt"), "w") as registry:
    registry.write("quobble-registry 1\nK SOFTWARE\nK SOFTWARE\\Kelvex\nK SOFTWARE\\Kelvex\\Quobble\n"
                   "V SOFTWARE\\Kelvex\\Quobble ScreenMode 4 01000000\n")


def record(name, current, level):
    # name, current, in use, in village, 3 offers, level, lives, skill,
    # bananas, score, tutorial done, completed a level, 5 prizes, 10 buildings
    data = name.encode().ljust(32, b"\0")
    data += struct.pack("<3i3i7i5i10i", current, current, 0, -1, -1, -1, level, 6, 2, 0, 0, current, current,
                        *([0] * 15))
    assert len(data) == 144
    return data


with open(os.path.join(userdata, "profiles.dat"), "wb") as profiles:
    profiles.write(record("Bench", 1, 40) + b"".join(record("", 0, 0) for _ in range(7)))


def field_point(column, row):
    """Window pixels of a field lattice point at 1280 x 800 (the monkey
    hangs 24 virtual units below the pointer)."""
    return round(640 + (-844 + 31 * column) / 1.5), round(400 + (-480 + 31 * row - 24) / 1.5)


lines = ["11900 move 668 280", "12000 click left 668 280",  # Play
         "13900 move 498 428", "14000 click left 498 428",  # continue the last game
         "16900 move 640 742", "17000 click left 640 742"]  # Play on the map
t = 24000
end = 24000 + level_seconds * 1000
k = 0
while t < end:
    x, y = field_point((3 + 11 * k) % 34 + 2, (5 + 7 * k) % 24 + 4)
    lines += [f"{t} move {x + 1} {y}", f"{t + 20} move {x} {y}"]
    if k % 3 == 1:
        lines.append(f"{t + 300} click right {x} {y}")  # a horizontal rope
    lines.append(f"{t + 600} click left {x} {y}")
    t += 2500
    k += 1
lines.append(f"{end + 2000} close")
with open(os.path.join(root, "script.txt"), "w") as script:
    script.write("\n".join(lines) + "\n")
