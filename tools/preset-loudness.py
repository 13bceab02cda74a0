#!/usr/bin/python3
"""Measures every factory preset's loudness on the demo phrase, as a table.

Renders `lamentine-render --make-demo` through each preset (the renderer's
defaults otherwise: Dry -5 dB, Wet -1 dB, the plug-in's own tail) and
measures the integrated loudness of ITU-R BS.1770-4: K-weighting, 400 ms
blocks every 100 ms, gated at -70 LUFS and 10 LU below the ungated level.
Also the plain RMS level. Prints the Markdown table of docs/presets.md, and
exits non-zero when a preset is more than 1.5 dB from "Default".

usage: tools/preset-loudness.py [PATH/TO/lamentine-render]
(Debian's python3 with python3-numpy, as the host tests use)
"""
import math
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "hosts"))
from hostlib import wavio  # noqa: E402

TOLERANCE_DB = 1.5


def biquad(x, b, a):
    """Direct form I, one channel, in double precision."""
    y = np.empty_like(x)
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2 = b
    a1, a2 = a
    for i, v in enumerate(x.tolist()):
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, out
        y[i] = out
    return y


def k_weighting(rate):
    """The two stages of BS.1770's K filter, for any sample rate (the
    analogue prototypes, as libebur128 derives them)."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0), \
        (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    highpass = (1.0, -2.0, 1.0), (2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return shelf, highpass


def integrated_loudness(rate, samples):
    shelf, highpass = k_weighting(rate)
    weighted = [biquad(biquad(c.astype(np.float64), *shelf), *highpass) for c in samples]
    block, hop = int(0.4 * rate), int(0.1 * rate)
    powers = []
    for start in range(0, samples.shape[1] - block + 1, hop):
        powers.append(sum(float(np.mean(c[start:start + block] ** 2)) for c in weighted))
    powers = np.array(powers)
    loudness = -0.691 + 10 * np.log10(np.maximum(powers, 1e-30))
    gated = powers[loudness > -70]
    relative = -0.691 + 10 * math.log10(np.mean(gated)) - 10
    gated = powers[(loudness > -70) & (loudness > relative)]
    return -0.691 + 10 * math.log10(np.mean(gated))


def rms_db(samples):
    return 10 * math.log10(float(np.mean(samples.astype(np.float64) ** 2)))


def factory_presets(render):
    out = subprocess.run([render, "--list-presets"], check=True, capture_output=True, text=True).stdout
    presets = []
    for line in out.splitlines():
        if line.startswith("User presets"):
            break
        if line.startswith("  "):
            name, description = line.strip().split(" - ", 1)
            presets.append((name, description))
    return presets


def main():
    render = sys.argv[1] if len(sys.argv) > 1 else "build/bin/lamentine-render"
    with tempfile.TemporaryDirectory() as work:
        demo = os.path.join(work, "demo.wav")
        subprocess.run([render, "--make-demo", demo], check=True)
        rows = []
        for name, description in factory_presets(render):
            wet = os.path.join(work, "out.wav")
            subprocess.run([render, "--preset", name, demo, wet], check=True)
            rate, samples = wavio.read(wet)
            rows.append((name, description, integrated_loudness(rate, samples), rms_db(samples)))

    reference = rows[0][2]
    print("| Preset | What it is | Loudness (LUFS) | Against Default (dB) | RMS (dBFS) |")
    print("|---|---|---|---|---|")
    worst = 0.0
    for name, description, lufs, rms in rows:
        worst = max(worst, abs(lufs - reference))
        print(f"| {name} | {description} | {lufs:.1f} | {lufs - reference:+.1f} | {rms:.1f} |")
    return 0 if worst <= TOLERANCE_DB else 1


if __name__ == "__main__":
    sys.exit(main())
