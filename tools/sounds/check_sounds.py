#!/usr/bin/env python3
"""Checks the files in audio/ that make_sounds.py writes: format, length,
peak level, clipping, DC offset, silent ends on the effects and a click-free
seam on the music loop. Prints one line per file and exits non-zero on any
fault.

Usage: python3 tools/sounds/check_sounds.py [DIR]
"""

import math
import os
import struct
import sys
import wave

# name: (sample rate, shortest, longest seconds, target peak dBFS)
EXPECTED = {
    "select": (44100, 0.06, 0.09, -3.0),
    "correct": (44100, 0.40, 0.60, -3.0),
    "wrong": (44100, 0.25, 0.35, -3.0),
    "bonus": (44100, 0.40, 0.60, -3.0),
    "hint": (44100, 0.50, 0.70, -3.0),
    "shuffle": (44100, 0.30, 0.45, -3.0),
    "complete": (44100, 1.2, 1.8, -3.0),
    "achievement": (44100, 1.0, 1.5, -3.0),
    "music": (22050, 32.0, 48.0, -9.0),
}


def read(path):
    with wave.open(path, "rb") as w:
        fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate())
        raw = w.readframes(w.getnframes())
    return fmt, list(struct.unpack("<%dh" % (len(raw) // 2), raw))


def db(x):
    return 20.0 * math.log10(x) if x > 0 else -math.inf


def check(name, path):
    sr, lo, hi, target = EXPECTED[name]
    faults = []
    (channels, width, rate), s = read(path)
    if (channels, width, rate) != (1, 2, sr):
        faults.append(f"format {channels} ch, {8 * width} bit, {rate} Hz; want mono 16-bit {sr} Hz")
    dur = len(s) / rate
    if not lo <= dur <= hi:
        faults.append(f"length {dur:.3f} s outside {lo}-{hi} s")
    peak = max(abs(v) for v in s) / 32768.0
    if abs(db(peak) - target) > 0.2:
        faults.append(f"peak {db(peak):.2f} dBFS, want {target}")
    if any(v in (32767, -32768, -32767) for v in s):
        faults.append("clipped samples")
    dc = sum(s) / len(s) / 32768.0
    if abs(dc) > 0.002:
        faults.append(f"DC offset {dc:.4f}")
    rms = math.sqrt(sum(v * v for v in s) / len(s)) / 32768.0
    steps = sorted(abs(s[i + 1] - s[i]) for i in range(len(s) - 1))
    if name == "music":
        # The jump from the last sample back to the first must look like any
        # other step of the waveform.
        seam = abs(s[0] - s[-1])
        typical = steps[int(0.999 * (len(steps) - 1))]
        if seam > typical:
            faults.append(f"seam jump {seam} above the 99.9th percentile step {typical}")
        edge = f"seam jump {seam} (99.9% step {typical})"
    else:
        ends = max(abs(s[0]), abs(s[-1]))
        if ends > 16:
            faults.append(f"ends not silent ({ends})")
        edge = f"ends {abs(s[0])}/{abs(s[-1])}"
    print(f"{name:12s} {dur:7.3f} s  {os.path.getsize(path):8d} B  peak {db(peak):6.2f} dBFS"
          f"  rms {db(rms):6.1f} dBFS  dc {dc:+.5f}  {edge}")
    for f in faults:
        print(f"  FAULT: {f}")
    return not faults


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "audio")
    ok = True
    for name in EXPECTED:
        path = os.path.join(folder, name + ".wav")
        if not os.path.exists(path):
            print(f"{name:12s} missing")
            ok = False
            continue
        ok &= check(name, path)
    extra = sorted(set(f[:-4] for f in os.listdir(folder) if f.endswith(".wav")) - set(EXPECTED))
    for name in extra:
        print(f"{name:12s} unexpected file")
        ok = False
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
