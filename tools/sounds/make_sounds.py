#!/usr/bin/env python3
"""Synthesises Lettora's sound effects and background music.

Writes audio/{select,correct,wrong,bonus,hint,shuffle,complete,achievement}.wav
(mono, 16-bit PCM, 44,100 Hz) and audio/music.wav (mono, 16-bit PCM, 22,050 Hz,
a 40-second loop) under the repository root, or under --out.

Only the standard library is used. Every random choice comes from a generator
seeded with a fixed number and nothing depends on the clock, so running the
tool twice gives byte-identical files.

Usage: python3 tools/sounds/make_sounds.py [--out DIR] [--only NAME ...]
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

SR = 44100          # sound effects
MUSIC_SR = 22050    # background music: half the size, and nothing in it needs more
TWO_PI = 2.0 * math.pi

EFFECT_PEAK_DB = -3.0
MUSIC_PEAK_DB = -9.0


# ---------------------------------------------------------------------------
# Basic building blocks. A sound is a plain list of floats.

def zeros(seconds, sr=SR):
    return [0.0] * int(round(seconds * sr))


def mix_into(dst, src, start=0, gain=1.0, wrap=False):
    """Adds src into dst from sample `start`. With wrap, samples that run past
    the end continue at the beginning (used for the seamless music loop);
    without it they are dropped."""
    n = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(start + i) % n] += v * gain
    else:
        end = min(n, start + len(src))
        for i in range(max(0, start), end):
            dst[i] += src[i - start] * gain


def partial(freq, amp, tau, seconds, sr=SR, phase=0.0):
    """A sine of constant frequency with an exponential decay (time constant
    tau in seconds; None for no decay), computed by complex rotation."""
    n = int(round(seconds * sr))
    decay = 1.0 if tau is None else math.exp(-1.0 / (tau * sr))
    step = complex(math.cos(TWO_PI * freq / sr), math.sin(TWO_PI * freq / sr)) * decay
    z = complex(math.cos(phase), math.sin(phase)) * amp
    out = [0.0] * n
    for i in range(n):
        out[i] = z.imag
        z *= step
    return out


def tone(freq, partials, seconds, sr=SR, attack=0.002, release=0.0, phase_rng=None):
    """A struck tone: a sum of partials (ratio, amplitude, decay tau), with a
    raised-cosine attack and an optional raised-cosine release at the end."""
    n = int(round(seconds * sr))
    out = [0.0] * n
    for ratio, amp, tau in partials:
        f = freq * ratio
        if f >= sr * 0.45:
            continue
        ph = phase_rng.uniform(0.0, TWO_PI) if phase_rng else 0.0
        p = partial(f, amp, tau, seconds, sr, ph)
        for i in range(n):
            out[i] += p[i]
    fade_in(out, attack, sr)
    fade_out(out, release, sr)
    return out


def fade_in(buf, seconds, sr=SR):
    n = min(len(buf), int(round(seconds * sr)))
    for i in range(n):
        buf[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n)


def fade_out(buf, seconds, sr=SR):
    n = min(len(buf), int(round(seconds * sr)))
    total = len(buf)
    for i in range(n):
        buf[total - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n)


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def noise(seconds, rng, sr=SR):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * sr)))]


def biquad(buf, kind, f0, q=0.7071, sr=SR):
    """A fixed two-pole filter (lowpass, highpass or bandpass)."""
    w = TWO_PI * f0 / sr
    alpha = math.sin(w) / (2.0 * q)
    cw = math.cos(w)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "highpass":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "bandpass":
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(buf)
    for i, x in enumerate(buf):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def swept_bandpass(buf, cutoff_at, q, sr=SR):
    """A state-variable bandpass whose centre frequency follows cutoff_at(t);
    stays stable while it moves."""
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = [0.0] * len(buf)
    for i, x in enumerate(buf):
        g = math.tan(math.pi * cutoff_at(i / sr) / sr)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = x - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        out[i] = v1 * k  # unity gain at the centre
    return out


def dc_block(buf, sr=SR, cutoff=20.0):
    r = math.exp(-TWO_PI * cutoff / sr)
    x1 = y1 = 0.0
    out = [0.0] * len(buf)
    for i, x in enumerate(buf):
        y = x - x1 + r * y1
        x1, y1 = x, y
        out[i] = y
    return out


def normalise(buf, peak_db):
    peak = max(abs(v) for v in buf)
    if peak == 0.0:
        return buf
    g = 10.0 ** (peak_db / 20.0) / peak
    return [v * g for v in buf]


def finish_effect(buf, tail=0.01):
    """Removes any DC, guarantees silent ends, and sets the peak level."""
    buf = dc_block(buf)
    fade_in(buf, 0.0005)
    fade_out(buf, tail)
    return normalise(buf, EFFECT_PEAK_DB)


def write_wav(path, buf, sr):
    frames = bytearray()
    pack = struct.Struct("<h").pack
    for v in buf:
        s = int(round(v * 32767.0))
        s = max(-32767, min(32767, s))
        frames += pack(s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------------------
# Instruments shared by several sounds.

def bell(freq, seconds, level=1.0, tau=0.25, rng=None):
    """A small bright chime: near-harmonic partials, the upper ones shorter."""
    return tone(freq, [
        (1.0, 1.00 * level, tau),
        (1.0027, 0.35 * level, tau * 0.9),   # slight beating, like a real bell
        (2.0, 0.32 * level, tau * 0.5),
        (3.0, 0.10 * level, tau * 0.3),
        (4.17, 0.07 * level, tau * 0.15),
    ], seconds, attack=0.0015, phase_rng=rng)


def pluck(freq, seconds, level=1.0, tau=0.12):
    """A short glassy pluck for the glitter effects."""
    return tone(freq, [
        (1.0, 1.0 * level, tau),
        (2.0, 0.25 * level, tau * 0.45),
        (3.0, 0.08 * level, tau * 0.3),
    ], seconds, attack=0.001)


def brass(freq, seconds, level=1.0, attack=0.04, release=0.12, sr=SR,
          vibrato_delay=0.25):
    """A soft brass-like tone: harmonics that open up during the attack and
    mellow afterwards, with a little delayed vibrato."""
    n = int(round(seconds * sr))
    out = [0.0] * n
    nh = max(1, min(10, int(sr * 0.4 / freq)))
    phase = 0.0
    for i in range(n):
        t = i / sr
        bright = min(1.0, t / attack) if attack > 0 else 1.0
        bright = bright * (0.75 + 0.25 * math.exp(-t / 0.15))
        vib = 0.0
        if t > vibrato_delay:
            depth = min(1.0, (t - vibrato_delay) / 0.2) * 0.004
            vib = depth * math.sin(TWO_PI * 5.2 * t)
        phase += TWO_PI * freq * (1.0 + vib) / sr
        s = 0.0
        for h in range(1, nh + 1):
            s += math.sin(h * phase) * math.exp(-(h - 1) * (1.45 - bright)) / h
        out[i] = s * level
    fade_in(out, attack, sr)
    fade_out(out, release, sr)
    return out


# ---------------------------------------------------------------------------
# The effects.

def make_select():
    """A soft wooden tick with a little pitch: a tap on a letter tile."""
    dur = 0.075
    n = int(round(dur * SR))
    rng = random.Random(1101)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = 1050.0 + 250.0 * math.exp(-t / 0.006)   # quick downward settle
        phase += TWO_PI * f / SR
        out[i] = (math.sin(phase) * math.exp(-t / 0.014)
                  + 0.22 * math.sin(2.0 * phase + 0.7) * math.exp(-t / 0.007))
    body = partial(520.0, 0.45, 0.018, dur)
    mix_into(out, body)
    click = noise(0.004, rng)
    fade_out(click, 0.004)
    mix_into(out, biquad(click, "lowpass", 2500.0), gain=0.25)
    fade_in(out, 0.0012)
    out = biquad(out, "lowpass", 4500.0)
    return finish_effect(out, tail=0.02)


def make_correct():
    """Three rising chime notes, G5 C6 E6, ringing together."""
    dur = 0.56
    rng = random.Random(1202)
    out = zeros(dur)
    for k, (note, at) in enumerate(((79, 0.0), (84, 0.07), (88, 0.14))):
        b = bell(midi_hz(note), dur - at, level=0.8 + 0.1 * k, tau=0.22, rng=rng)
        mix_into(out, b, int(at * SR))
    return finish_effect(out, tail=0.12)


def make_wrong():
    """A low, muted, wobbling buzz that sags in pitch, over a soft thud."""
    dur = 0.30
    n = int(round(dur * SR))
    out = [0.0] * n
    ph1 = ph2 = 0.0
    weights = [1.0 / h ** 0.55 for h in range(1, 15)]
    for i in range(n):
        t = i / SR
        f = 112.0 + 36.0 * math.exp(-t / 0.12)
        ph1 += TWO_PI * f / SR
        ph2 += TWO_PI * (f * 1.024) / SR
        s = 0.0
        for h, w in enumerate(weights, 1):
            s += w * (math.sin(h * ph1) + math.sin(h * ph2 + 0.4))
        env = min(1.0, t / 0.008) * (1.0 if t < 0.13 else math.exp(-(t - 0.13) / 0.07))
        out[i] = 0.3 * s * env
    # Muffle the buzz: keep its body, take the edge off the top.
    out = biquad(biquad(out, "lowpass", 850.0, q=0.6), "lowpass", 1400.0, q=0.6)
    mix_into(out, partial(85.0, 0.6, 0.06, dur))
    fade_in(out, 0.004)
    return finish_effect(out, tail=0.06)


def make_bonus():
    """A quick upward run of glassy high notes with a faint airy glitter."""
    dur = 0.56
    rng = random.Random(1404)
    out = zeros(dur)
    run = (84, 86, 88, 91, 93, 96, 98, 100)       # C6 pentatonic up to E7
    for k, note in enumerate(run):
        at = k * 0.042 + rng.uniform(-0.004, 0.004) + 0.004
        level = 0.55 + 0.45 * k / (len(run) - 1)
        p = pluck(midi_hz(note) * (1.0 + rng.uniform(-0.002, 0.002)), dur - at,
                  level=level, tau=0.10 + 0.02 * k)
        mix_into(out, p, int(at * SR))
    air = biquad(noise(dur, rng), "highpass", 6000.0)
    for i in range(len(air)):
        t = i / SR
        air[i] *= 0.08 * math.sin(math.pi * min(1.0, t / 0.45)) ** 2
    mix_into(out, air)
    return finish_effect(out, tail=0.12)


def make_hint():
    """A soft airy swell: a high D major add-nine cluster that twinkles in and fades."""
    dur = 0.66
    n = int(round(dur * SR))
    rng = random.Random(1505)
    out = [0.0] * n
    voices = ((86, 1.0, 5.1), (90, 0.8, 6.3), (93, 0.7, 7.4), (100, 0.35, 8.9))
    for note, amp, trem in voices:
        f = midi_hz(note)
        ph0 = rng.uniform(0.0, TWO_PI)
        tph = rng.uniform(0.0, TWO_PI)
        for i in range(n):
            t = i / SR
            out[i] += (amp * math.sin(TWO_PI * f * t * (1.0 + 0.004 * t) + ph0)
                       * (1.0 - 0.3 * (0.5 + 0.5 * math.sin(TWO_PI * trem * t + tph))))
    air = swept_bandpass(noise(dur, rng), lambda t: 3500.0 + 3000.0 * t / dur, q=1.2)
    mix_into(out, air, gain=0.9)
    for i in range(n):
        t = i / SR
        if t < 0.28:
            env = math.sin(0.5 * math.pi * t / 0.28) ** 2
        else:
            env = math.cos(0.5 * math.pi * min(1.0, (t - 0.28) / (dur - 0.28))) ** 2
        out[i] *= env
    return finish_effect(out, tail=0.02)


def make_shuffle():
    """A whoosh: noise through a bandpass that sweeps up and eases back."""
    dur = 0.38
    rng = random.Random(1606)
    src = noise(dur, rng)
    peak_t = 0.17

    def centre(t):
        if t < peak_t:
            return 350.0 * (3200.0 / 350.0) ** (t / peak_t)
        return 3200.0 * (1400.0 / 3200.0) ** ((t - peak_t) / (dur - peak_t))

    out = swept_bandpass(src, centre, q=1.4)
    low = biquad(src, "lowpass", 500.0)
    for i in range(len(out)):
        t = i / SR
        if t < peak_t:
            env = math.sin(0.5 * math.pi * t / peak_t) ** 2
        else:
            env = math.cos(0.5 * math.pi * (t - peak_t) / (dur - peak_t)) ** 1.5
        out[i] = (out[i] + 0.35 * low[i]) * env
    return finish_effect(out, tail=0.02)


def make_complete():
    """A chime arpeggio C5 E5 G5 C6 that lands on a soft brass C major chord
    with a sparkle on top."""
    dur = 1.6
    rng = random.Random(1707)
    out = zeros(dur)
    for k, note in enumerate((72, 76, 79, 84)):
        at = 0.11 * k
        mix_into(out, bell(midi_hz(note), dur - at, level=0.55, tau=0.35, rng=rng), int(at * SR))
    chord_at = 0.44
    for note, lvl in ((60, 0.30), (64, 0.24), (67, 0.24), (72, 0.22)):
        b = brass(midi_hz(note), dur - chord_at, level=lvl, attack=0.05, release=0.55)
        mix_into(out, b, int(chord_at * SR))
    mix_into(out, bell(midi_hz(96), dur - chord_at, level=0.3, tau=0.45, rng=rng),
             int(chord_at * SR))
    for k, note in enumerate((100, 103, 108)):
        at = 0.52 + 0.06 * k
        mix_into(out, pluck(midi_hz(note), dur - at, level=0.18, tau=0.18), int(at * SR))
    return finish_effect(out, tail=0.35)


def make_achievement():
    """A brass triplet pickup on A4 that rises to a held D major chord, with
    bells ringing on the arrival: 'ta-ta-ta taaa'."""
    dur = 1.35
    rng = random.Random(1808)
    out = zeros(dur)
    step = 0.085
    for k in range(3):
        at = k * step
        b = brass(midi_hz(69), step * 0.9, level=0.55, attack=0.012, release=0.03,
                  vibrato_delay=1.0)
        mix_into(out, b, int(at * SR))
    arrive = 3 * step
    for note, lvl in ((62, 0.30), (66, 0.25), (69, 0.25), (74, 0.32)):
        b = brass(midi_hz(note), dur - arrive, level=lvl, attack=0.035, release=0.5)
        mix_into(out, b, int(arrive * SR))
    for k, note in enumerate((86, 90, 93)):
        at = arrive + 0.01 * k
        mix_into(out, bell(midi_hz(note), dur - at, level=0.22, tau=0.4, rng=rng), int(at * SR))
    return finish_effect(out, tail=0.3)


# ---------------------------------------------------------------------------
# The music: a 12-bar loop in F major at 72 beats a minute (40 s).

BPM = 72
BEAT = 60.0 / BPM
BAR_BEATS = 4

# (root pitch class name, bass note, pad voicing, arpeggio notes)
CHORDS = {
    "F":  (41, (57, 60, 65), (53, 60, 65, 69)),
    "Dm": (38, (57, 62, 65), (50, 57, 62, 65)),
    "Bb": (46, (58, 62, 65), (46, 53, 58, 62)),
    "C":  (48, (55, 60, 64), (48, 55, 60, 64)),
    "Am": (45, (57, 60, 64), (45, 52, 57, 60)),
}
PROGRESSION = ("F", "Dm", "Bb", "C", "F", "Am", "Bb", "C", "Dm", "Bb", "C", "F")

# Melody per bar: (beat, length in beats, note).
MELODY = (
    ((0, 3, 81), (3, 0.5, 79), (3.5, 0.5, 81)),
    ((0, 2, 86), (2, 1, 84), (3, 1, 81)),
    ((0, 1.5, 86), (1.5, 0.5, 84), (2, 1, 82), (3, 1, 81)),
    ((0, 2, 79), (2, 1, 76), (3, 1, 79)),
    ((0, 1.5, 81), (1.5, 0.5, 84), (2, 2, 89)),
    ((0, 2, 88), (2, 1, 84), (3, 1, 81)),
    ((0, 1, 86), (1, 1, 89), (2, 1, 86), (3, 1, 82)),
    ((0, 3, 84),),
    ((0, 1, 81), (1, 1, 86), (2, 1.5, 89), (3.5, 0.5, 88)),
    ((0, 2, 86), (2, 1, 82), (3, 1, 86)),
    ((0, 1.5, 84), (1.5, 0.5, 82), (2, 1, 79), (3, 0.5, 76), (3.5, 0.5, 79)),
    ((0, 2, 77), (2, 1, 81), (3, 1, 84)),
)
ARP_PATTERN = (0, 1, 2, 1, 3, 1, 2, 1)  # eighth notes through the arpeggio notes


def wavetable(harmonics, size=4096):
    table = [0.0] * (size + 1)
    for i in range(size):
        x = TWO_PI * i / size
        table[i] = sum(a * math.sin(h * x) for h, a in harmonics)
    table[size] = table[0]
    return table


def table_voice(table, freq, seconds, sr, level, attack, release, drift=0.0, drift_rate=0.0):
    """A sustained wavetable voice with slow raised-cosine attack and release."""
    size = len(table) - 1
    n = int(round(seconds * sr))
    out = [0.0] * n
    pos = 0.0
    base = freq * size / sr
    for i in range(n):
        t = i / sr
        inc = base * (1.0 + drift * math.sin(TWO_PI * drift_rate * t))
        k = int(pos)
        frac = pos - k
        out[i] = (table[k] + (table[k + 1] - table[k]) * frac) * level
        pos += inc
        if pos >= size:
            pos -= size
    fade_in(out, attack, sr)
    fade_out(out, release, sr)
    return out


def reverb(buf, sr, passes=2):
    """A small plate-like reverb (four damped combs into four allpasses),
    run around the loop `passes` times so that its tail from the end of
    the loop lands on the beginning."""
    scale = sr / 44100.0
    comb_lens = [int(l * scale) for l in (1116, 1188, 1277, 1356)]
    ap_lens = [int(l * scale) for l in (556, 441, 341, 225)]
    feedback, damp = 0.88, 0.3
    n = len(buf)
    combs = [[0.0] * l for l in comb_lens]
    comb_idx = [0] * 4
    comb_lp = [0.0] * 4
    aps = [[0.0] * l for l in ap_lens]
    ap_idx = [0] * 4
    out = [0.0] * n
    for p in range(passes):
        last = p == passes - 1
        for i in range(n):
            x = buf[i] * 0.25
            acc = 0.0
            for c in range(4):
                line = combs[c]
                j = comb_idx[c]
                y = line[j]
                comb_lp[c] = y * (1.0 - damp) + comb_lp[c] * damp
                line[j] = x + comb_lp[c] * feedback
                comb_idx[c] = j + 1 if j + 1 < comb_lens[c] else 0
                acc += y
            for a in range(4):
                line = aps[a]
                j = ap_idx[a]
                bufout = line[j]
                line[j] = acc + bufout * 0.5
                acc = bufout - acc
                ap_idx[a] = j + 1 if j + 1 < ap_lens[a] else 0
            if last:
                out[i] = acc
    return out


def make_music():
    sr = MUSIC_SR
    bar = BEAT * BAR_BEATS
    total = int(round(bar * len(PROGRESSION) * sr))
    rng = random.Random(2024)

    pads = [0.0] * total
    bass = [0.0] * total
    arp = [0.0] * total
    lead = [0.0] * total

    pad_table = wavetable([(1, 1.0), (2, 0.38), (3, 0.18), (4, 0.09), (5, 0.05), (6, 0.025)])

    for b, name in enumerate(PROGRESSION):
        bass_note, voicing, arp_notes = CHORDS[name]
        start = b * bar

        # Pads: each chord swells in over the bar line and hands over to the next.
        for v, note in enumerate(voicing):
            for detune in (-0.0018, 0.0021):
                voice = table_voice(pad_table, midi_hz(note) * (1.0 + detune), bar + 1.6, sr,
                                    level=0.16, attack=0.9, release=1.6,
                                    drift=0.0007, drift_rate=0.13 + 0.05 * v)
                mix_into(pads, voice, int(round((start - 0.4) * sr)), wrap=True)

        # Bass: the root on beat one and a softer one on beat three.
        for beat, lvl, length in ((0, 0.55, 2.2), (2, 0.35, 2.2)):
            f = midi_hz(bass_note)
            t = tone(f, [(1.0, lvl, 1.2), (2.0, lvl * 0.3, 0.5), (3.0, lvl * 0.08, 0.3)],
                     length * BEAT, sr=sr, attack=0.02, release=0.25)
            mix_into(bass, t, int(round((start + beat * BEAT) * sr)), wrap=True)

        # Arpeggio: soft plucked eighth notes.
        for e, idx in enumerate(ARP_PATTERN):
            at = start + e * BEAT / 2 + rng.uniform(-0.006, 0.006)
            lvl = (0.30 if e % 2 == 0 else 0.22) * (1.0 + rng.uniform(-0.08, 0.08))
            note = arp_notes[idx]
            t = tone(midi_hz(note), [(1.0, lvl, 0.45), (2.0, lvl * 0.22, 0.18),
                                     (3.0, lvl * 0.06, 0.1)],
                     1.8, sr=sr, attack=0.004, release=0.4)
            mix_into(arp, t, int(round(at * sr)) % total, wrap=True)

        # Melody: a music box.
        for beat, length, note in MELODY[b]:
            at = start + beat * BEAT + rng.uniform(-0.008, 0.008)
            accent = 1.0 if beat == 0 else 0.85
            lvl = 0.5 * accent * (1.0 + rng.uniform(-0.06, 0.06))
            ring = max(2.0, length * BEAT + 1.5)
            f = midi_hz(note)
            t = tone(f, [(1.0, lvl, 0.9), (2.0, lvl * 0.16, 0.35), (3.0, lvl * 0.05, 0.18),
                         (5.43, lvl * 0.04, 0.05)],
                     ring, sr=sr, attack=0.003, release=0.5, phase_rng=rng)
            mix_into(lead, t, int(round(at * sr)) % total, wrap=True)

    wet_src = [lead[i] + 0.6 * arp[i] + 0.3 * pads[i] for i in range(total)]
    wet = reverb(wet_src, sr)
    # Soften the pads so the melody sits on top. The filter runs over two
    # rounds of the loop and keeps the second, so its state carries over the seam.
    pads = biquad(pads + pads, "lowpass", 1800.0, sr=sr)[total:]
    mix = [0.85 * pads[i] + 0.9 * bass[i] + 0.55 * arp[i] + 0.75 * lead[i] + 0.5 * wet[i]
           for i in range(total)]
    return normalise(mix, MUSIC_PEAK_DB)


EFFECTS = {
    "select": make_select,
    "correct": make_correct,
    "wrong": make_wrong,
    "bonus": make_bonus,
    "hint": make_hint,
    "shuffle": make_shuffle,
    "complete": make_complete,
    "achievement": make_achievement,
}


def main(argv=None):
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(root, "audio"), help="output folder")
    ap.add_argument("--only", nargs="*", help="names to make (default: all, and music)")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    names = args.only or list(EFFECTS) + ["music"]
    for name in names:
        if name == "music":
            buf, sr = make_music(), MUSIC_SR
        elif name in EFFECTS:
            buf, sr = EFFECTS[name](), SR
        else:
            sys.exit(f"unknown sound: {name}")
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, buf, sr)
        print(f"{path}: {len(buf) / sr:.3f} s, {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
