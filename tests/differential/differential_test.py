#!/usr/bin/env python3
"""Differential test: dishaim-cli --batch against a second, independent
implementation of the look-angle arithmetic and the four-decimal writer,
on random satellites and sites (seeded, so a failure replays).

Python's math module calls the same C library as the program, so every
displayed digit must agree.

Usage: differential_test.py DISHAIM_CLI [CASES] [SEED]
"""
import math
import random
import struct
import subprocess
import sys

PI = 3.14159  # the calculator's short pi: the last digits shown depend on it


def single(x):
    """Rounds a double to binary32."""
    return struct.unpack("f", struct.pack("f", x))[0]


def look_angles(sat, sat_west, lon, site_west, lat, north):
    """(azimuth, elevation), or None beyond coverage."""
    if sat_west:
        sat = 360 - sat
    if site_west:
        lon = 360 - lon
    if lat == 0:
        lat = 0.0001
    across = sat + (360 - lon) if site_west else -(lon + (360 - sat))
    d = across if abs(across) < 83 else sat - lon
    cos_lat = math.cos(lat / 180 * PI)
    cos_d = math.cos(d / 180 * PI)
    if lat > 81.3 or cos_lat * cos_d < 0.151 or abs(d) > 81.3:
        return None
    num = cos_lat * cos_d - 0.151
    s = single(math.sqrt(1 - cos_lat * cos_lat * cos_d * cos_d))
    elevation = math.atan(num / s) * 180 / PI
    q = math.tan(d / 180 * PI) / math.sin(lat / 180 * PI)
    a0 = single(abs(math.atan(q) * 180 / PI))
    if north:
        azimuth = single(a0 + 180) if d <= 0 else single(180 - a0)
    else:
        azimuth = single(360 - a0) if d < 0 else single(a0)
    return azimuth, elevation


def four_decimals(value):
    """Rounded to ten-thousandths, ties to even, trailing zeros dropped."""
    scaled = value * 10000
    count = math.floor(scaled)
    fraction = scaled - count
    if fraction > 0.5 or (fraction == 0.5 and count % 2 != 0):
        count += 1
    count = int(count)
    whole, part = divmod(abs(count), 10000)
    text = ("-" if count < 0 else "") + str(whole)
    if part:
        text += "." + ("%04d" % part).rstrip("0")
    return text


def main():
    cli = sys.argv[1]
    cases = int(sys.argv[2]) if len(sys.argv) > 2 else 20000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 20261213)
    lines, expected = [], []
    for _ in range(cases):
        sat = round(rng.uniform(0, 180), rng.randint(0, 4))
        lon = round(rng.uniform(0, 180), rng.randint(0, 4))
        lat = round(rng.uniform(-90, 90), rng.randint(0, 4))
        sat_west, site_west, north = (rng.random() < 0.5 for _ in range(3))
        lines.append("%r\t%s\t%r\t%s\t%r\t%s" % (sat, "W" if sat_west else "E", lon,
                                                 "W" if site_west else "E", lat,
                                                 "N" if north else "S"))
        angles = look_angles(sat, sat_west, lon, site_west, lat, north)
        expected.append("超出範圍\t────\t超出衛星含蓋範圍!" if angles is None else
                        "%s\t%s\t計算完成！！" % (four_decimals(angles[0]), four_decimals(angles[1])))
    run = subprocess.run([cli, "--batch"], input="\n".join(lines) + "\n",
                         capture_output=True, text=True, encoding="utf-8", check=False)
    got = run.stdout.splitlines()
    if run.returncode != 0 or len(got) != cases:
        print("dishaim-cli exited %d with %d lines for %d" % (run.returncode, len(got), cases))
        return 1
    differ = [(line, want, have) for line, want, have in zip(lines, expected, got) if want != have]
    for line, want, have in differ[:10]:
        print("%s\n  expected %s\n  got      %s" % (line, want, have))
    computed = sum("計算完成" in e for e in expected)
    print("%d cases (%d computed), %d differ" % (cases, computed, len(differ)))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
