#!/usr/bin/env python3
"""Synthesises Zentrovan's sound effects (44.1 kHz) and music loop (22.05 kHz) as mono 16-bit WAV files.

Each effect is a few lines of additive synthesis: sine partials with pitch glides, a seeded noise
source for the percussive parts, and short attack / decay envelopes so no clip starts or ends with
a click. Pure standard library, deterministic: running it twice writes the same bytes.

    python3 scripts/assets/make_sounds.py            # writes assets/sounds/*.wav
"""

import argparse
import math
import os
import struct
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT_DIR = os.path.join(ROOT, "assets", "sounds")
RATE = 44100
TAU = 2 * math.pi


class Noise:
    """A small linear congruential generator, so the clips do not depend on any library's random."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 0x7FFFFFFF - 1.0


def samples(seconds):
    return int(seconds * RATE)


def envelope(t, attack, decay_rate):
    """Linear attack, then exponential decay (decay_rate per second)."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) * decay_rate)


class Voice:
    """A sine oscillator whose frequency may glide; keeps its phase so glides stay smooth."""

    def __init__(self):
        self.phase = 0.0

    def step(self, frequency):
        self.phase += TAU * frequency / RATE
        return math.sin(self.phase)


def one_pole_lowpass(signal, cutoff):
    alpha = 1 - math.exp(-TAU * cutoff / RATE)
    out, y = [], 0.0
    for x in signal:
        y += alpha * (x - y)
        out.append(y)
    return out


def finish(signal, peak=0.8, fade=0.004):
    """Normalises to the peak and fades both ends over a few milliseconds."""
    top = max(abs(s) for s in signal) or 1.0
    n = len(signal)
    fade_n = max(1, samples(fade))
    out = []
    for i, s in enumerate(signal):
        gain = min(1.0, i / fade_n, (n - 1 - i) / fade_n)
        out.append(s / top * peak * gain)
    return out


# ---------------------------------------------------------------------------------------------
# The effects
# ---------------------------------------------------------------------------------------------


def hit():
    """A ball taps a block: a short wooden knock, a pitched body under a noise transient."""
    n, noise, body, overtone = samples(0.09), Noise(7), Voice(), Voice()
    out = []
    for i in range(n):
        t = i / RATE
        f = 620 * (1 + 0.6 * math.exp(-t * 90))  # starts a little sharp, like a struck object
        tone = 0.7 * body.step(f) + 0.25 * overtone.step(f * 2.76)
        out.append(tone * envelope(t, 0.001, 45) + 0.35 * noise.next() * envelope(t, 0.0005, 300))
    return finish(out, peak=0.7)


def break_():
    """A block breaks: a crunchy noise burst with a falling tone and a few scattered crackles."""
    n, noise, tone = samples(0.32), Noise(11), Voice()
    crackle = Noise(23)
    raw = []
    for i in range(n):
        t = i / RATE
        burst = noise.next() * envelope(t, 0.002, 14)
        grain = crackle.next()
        crackles = (grain if abs(grain) > 0.985 else 0.0) * 3 * envelope(t, 0.0, 8)
        raw.append(burst + crackles)
    filtered = one_pole_lowpass(raw, 2800)
    out = []
    for i, x in enumerate(filtered):
        t = i / RATE
        f = 420 * math.exp(-t * 4) + 90
        out.append(1.6 * x + 0.45 * tone.step(f) * envelope(t, 0.002, 12))
    return finish(out, peak=0.75)


def purchase():
    """Money spent: a bright two-note chime, the second a fourth above the first, like a coin."""
    notes = [(0.0, 987.77), (0.075, 1318.51)]  # B5 then E6
    n = samples(0.45)
    voices = [(start, freq, Voice(), Voice()) for start, freq in notes]
    out = [0.0] * n
    for start, freq, fundamental, bell in voices:
        first = samples(start)
        for i in range(first, n):
            t = (i - first) / RATE
            sound = 0.7 * fundamental.step(freq) + 0.2 * bell.step(freq * 3.01)
            out[i] += sound * envelope(t, 0.002, 9 if start else 30)
    return finish(out, peak=0.7)


def merge():
    """Two balls become one: a rising major arpeggio over a soft swelling pad, ending on a sparkle."""
    n = samples(0.7)
    pad = [Voice() for _ in range(3)]
    out = [0.0] * n
    root = 523.25  # C5
    for i in range(n):
        t = i / RATE
        swell = min(1.0, t / 0.25) * math.exp(-max(0.0, t - 0.3) * 6)
        glide = 1 + 0.06 * min(1.0, t / 0.5)  # the pad drifts upwards as the balls meet
        chord = sum(v.step(root * ratio * glide) for v, ratio in zip(pad, (1.0, 1.25, 1.5)))
        out[i] += 0.18 * chord * swell
    for k, ratio in enumerate((1.0, 1.25, 1.5, 2.0, 2.5)):
        start = samples(0.07 * k)
        v, sparkle = Voice(), Voice()
        for i in range(start, n):
            t = (i - start) / RATE
            out[i] += (0.45 * v.step(root * ratio) + 0.12 * sparkle.step(root * ratio * 4)) \
                * envelope(t, 0.003, 10)
    return finish(out, peak=0.75)


def boost():
    """The tap boost: a whoosh of filtered noise under a tone that sweeps up an octave and a half."""
    n, noise, tone, second = samples(0.42), Noise(5), Voice(), Voice()
    raw = [noise.next() for _ in range(n)]
    # a moving low-pass makes the noise "open up" as the boost kicks in
    out, y = [], 0.0
    for i, x in enumerate(raw):
        t = i / RATE
        cutoff = 300 + 5200 * math.sin(math.pi * min(1.0, t / 0.42)) ** 2
        alpha = 1 - math.exp(-TAU * cutoff / RATE)
        y += alpha * (x - y)
        shape = math.sin(math.pi * t / 0.42) ** 1.5
        f = 330 * 2 ** (1.5 * min(1.0, t / 0.3))
        out.append(0.9 * y * shape + 0.3 * (tone.step(f) + 0.4 * second.step(f * 1.5)) * shape)
    return finish(out, peak=0.7)


def click():
    """A soft user-interface click: a very short damped tick."""
    n, noise, tone = samples(0.035), Noise(3), Voice()
    out = []
    for i in range(n):
        t = i / RATE
        out.append(0.8 * tone.step(1800 * (1 - 0.3 * t / 0.035)) * envelope(t, 0.0005, 160)
                   + 0.15 * noise.next() * envelope(t, 0.0002, 600))
    return finish(one_pole_lowpass(out, 6000), peak=0.45, fade=0.002)


MUSIC_RATE = 22050  # the music is soft and low: half the rate keeps its file small


def music():
    """The background loop: 12 seconds (four bars at 80 beats a minute) of a calm progression, C, A
    minor, F, G, as a slow pad, a soft bass and a plucked eighth-note arpeggio. Every note that rings
    past the end is wrapped round to the start, so the loop joins without a seam."""
    rate, bar = MUSIC_RATE, 3.0
    n = int(4 * bar * rate)
    out = [0.0] * n

    def note(start, length, freq, gain, attack, decay, partials):
        first = int(start * rate)
        phase = [0.0] * len(partials)
        for k in range(int(length * rate)):
            t = k / rate
            env = min(1.0, t / attack) * math.exp(-t * decay)
            value = 0.0
            for j, (ratio, weight) in enumerate(partials):
                phase[j] += TAU * freq * ratio / rate
                value += weight * math.sin(phase[j])
            out[(first + k) % n] += gain * env * value

    def hz(midi):
        return 440.0 * 2 ** ((midi - 69) / 12)

    chords = [(48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (59, 62, 67))]
    for b, (bass, triad) in enumerate(chords):
        start = b * bar
        for m in triad:  # the pad: slow swell, long release into the next bar
            note(start, bar + 1.0, hz(m), 0.10, 0.9, 0.55, ((1.0, 1.0), (2.0, 0.18)))
        for beat in range(4):  # the bass: one soft note a beat
            note(start + beat * 0.75, 0.9, hz(bass), 0.22, 0.01, 3.0, ((1.0, 1.0), (2.0, 0.3)))
        pattern = (0, 1, 2, 1, 2, 0, 1, 2)  # the arpeggio, an octave above the pad
        for step, index in enumerate(pattern):
            note(start + step * 0.375, 0.7, hz(triad[index] + 12), 0.12, 0.004, 5.5,
                 ((1.0, 1.0), (3.0, 0.12)))
    # A gentle low-pass, run twice round the loop so its state at the join is the settled one.
    alpha = 1 - math.exp(-TAU * 3200 / rate)
    y = 0.0
    for _ in range(2):
        filtered = []
        for x in out:
            y += alpha * (x - y)
            filtered.append(y)
    top = max(abs(v) for v in filtered) or 1.0
    return [v / top * 0.6 for v in filtered]


SOUNDS = {"hit": hit, "break": break_, "purchase": purchase, "merge": merge, "boost": boost,
          "click": click}
RATES = {"music": MUSIC_RATE}


def write_wav(path, signal, rate=RATE):
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(rate)
        f.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767)))
                               for s in signal))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=OUT_DIR, help="folder for the WAV files")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in list(SOUNDS.items()) + [("music", music)]:
        signal = make()
        rate = RATES.get(name, RATE)
        write_wav(os.path.join(args.out, name + ".wav"), signal, rate)
        print(f"{name:9s} {len(signal) / rate:6.3f} s")


if __name__ == "__main__":
    main()
