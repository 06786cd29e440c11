#!/usr/bin/env python3
"""Makes the game's sound effects and ambient tracks (data/Sound/**.wav) by synthesis.

Every sound is built from sine partials, filtered noise of a fixed generator and smooth
envelopes, with only arithmetic operations (no library maths), so the files come out the same,
byte for byte, on every machine. Sounds are short and soft: each one starts and ends at silence,
peaks at about half of full scale, and keeps its energy below a few kilohertz.

    tools/make_sounds.py [--out DATA_FOLDER] [--check]

With --check nothing is written: the exit status is 1 when a file differs from what this makes.
"""

import argparse
import os
import struct
import sys

from generated import write_or_check

RATE = 22050
PEAK = 0.5
PI = 3.141592653589793
TWO_PI = 2.0 * PI


# ---------------------------------------------------------------- arithmetic helpers

def sin(x):
    """Sine by range reduction and a Taylor polynomial (arithmetic only)."""
    x = x - TWO_PI * int(x / TWO_PI)
    if x < 0:
        x += TWO_PI
    sign = 1.0
    if x > PI:
        x -= PI
        sign = -1.0
    if x > PI / 2:
        x = PI - x
    x2 = x * x
    term = x
    total = x
    for n in range(1, 9):
        term *= -x2 / ((2 * n) * (2 * n + 1))
        total += term
    return sign * total


class Noise:
    """A 32-bit linear congruential generator giving values in [-1, 1)."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff in Hz."""
    a = TWO_PI * cutoff / RATE
    a = a / (1.0 + a)
    out, y = [], 0.0
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def bandpass(samples, centre, q=2.0):
    """Two-pole resonant band-pass (state-variable filter); centre in Hz, may be a function of t."""
    out, low, band = [], 0.0, 0.0
    for i, s in enumerate(samples):
        c = centre(i / RATE) if callable(centre) else centre
        f = 2.0 * sin(PI * c / RATE)
        high = s - low - band / q
        band += f * high
        low += f * band
        out.append(band)
    return out


def envelope(n, attack, release, shape=None):
    """Rises over `attack` seconds, falls to silence over the last `release` seconds; `shape(t)`
    (t from 0 to 1 over the whole sound) multiplies the middle."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    env = []
    for i in range(n):
        v = 1.0
        if i < a:
            x = i / a
            v = x * x * (3 - 2 * x)
        if i >= n - r:
            x = (n - 1 - i) / r
            v *= x * x * (3 - 2 * x)
        if shape:
            v *= shape(i / max(1, n - 1))
        env.append(v)
    return env


def decay(t, tau):
    """exp(-t / tau) by a rational approximation, good enough for envelopes."""
    x = t / tau
    return 1.0 / (1.0 + x + x * x / 2 + x * x * x / 6 + x * x * x * x / 24)


def samples_of(seconds):
    return int(seconds * RATE)


def tone(seconds, partials, vibrato=0.0, vibrato_rate=0.0, glide=None):
    """Sum of (frequency, amplitude) partials; `glide(t)` scales the frequencies over time."""
    n = samples_of(seconds)
    phases = [0.0] * len(partials)
    out = []
    for i in range(n):
        t = i / RATE
        g = glide(t) if glide else 1.0
        v = 1.0 + vibrato * sin(TWO_PI * vibrato_rate * t)
        s = 0.0
        for k, (f, amp) in enumerate(partials):
            phases[k] += TWO_PI * f * g * v / RATE
            s += amp * sin(phases[k])
        out.append(s)
    return out


def noise(seconds, seed):
    gen = Noise(seed)
    return [gen.next() for _ in range(samples_of(seconds))]


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def place(track, at, length):
    """The track starting `at` seconds into a silence of `length` seconds."""
    out = [0.0] * samples_of(length)
    start = samples_of(at)
    for i, v in enumerate(track):
        if start + i < len(out):
            out[start + i] = v
    return out


def normalise(track, peak=PEAK):
    top = max(abs(v) for v in track) or 1.0
    return [v * peak / top for v in track]


# ---------------------------------------------------------------- the sounds

def click(length, seed, centre=1800.0, tau=0.012):
    s = bandpass(noise(length, seed), centre, q=3.0)
    return [v * decay(i / RATE, tau) for i, v in enumerate(s)]


def dice_throw(seed, hits):
    length = hits[-1] + 0.12
    parts = [place(click(0.1, seed + k, 1400.0 + 300.0 * (k % 3), 0.01 + 0.004 * (k % 2)), at, length)
             for k, at in enumerate(hits)]
    amps = [1.0 - 0.12 * k for k in range(len(hits))]
    out = mix(*[[v * amps[k] for v in p] for k, p in enumerate(parts)])
    return mul(out, envelope(len(out), 0.002, 0.03))


def thump(seconds, freq, seed, brightness=900.0):
    body = tone(seconds, [(freq, 1.0), (freq * 2.01, 0.3)], glide=lambda t: 1.0 - 0.3 * min(1.0, t * 8))
    hit = lowpass(noise(seconds, seed), brightness)
    out = [b * decay(i / RATE, 0.06) + 1.5 * h * decay(i / RATE, 0.015) for i, (b, h) in enumerate(zip(body, hit))]
    return mul(out, envelope(len(out), 0.001, 0.04))


def swish(seconds, seed, low, high, rise=True):
    def centre(t):
        x = t / seconds
        x = x if rise else 1.0 - x
        return low + (high - low) * x

    s = bandpass(noise(seconds, seed), centre, q=1.5)
    return mul(s, envelope(len(s), seconds * 0.3, seconds * 0.5))


def crowd(seconds, seed, shape, brightness=1.0, voices=6, shaped=True):
    """Many band-passed noise voices with slow formant movement, shaped over time."""
    tracks = []
    for k in range(voices):
        base = (500.0 + 180.0 * k) * brightness
        wobble = 60.0 + 15.0 * k

        def centre(t, base=base, wobble=wobble, k=k):
            return base + wobble * sin(TWO_PI * (0.7 + 0.23 * k) * t)

        tracks.append(bandpass(noise(seconds, seed + 17 * k), centre, q=4.0))
    out = lowpass(mix(*tracks), 2500.0 * brightness)
    return mul(out, envelope(len(out), 0.08, 0.25, shape)) if shaped else out


def chime(notes, step, ring):
    length = step * (len(notes) - 1) + ring
    parts = []
    for k, f in enumerate(notes):
        t = tone(ring, [(f, 1.0), (f * 2.0, 0.25), (f * 3.0, 0.08)])
        t = [v * decay(i / RATE, ring / 4) for i, v in enumerate(t)]
        parts.append(place(mul(t, envelope(len(t), 0.004, 0.05)), step * k, length))
    return mix(*parts)


def beep(seconds, freq):
    t = tone(seconds, [(freq, 1.0), (freq * 2, 0.1)])
    return mul(t, envelope(len(t), 0.005, 0.04))


def horn(seconds):
    t = tone(seconds, [(233.08, 1.0), (466.16, 0.5), (699.2, 0.25), (293.66, 0.7), (587.3, 0.3)],
             vibrato=0.004, vibrato_rate=5.0)
    t = lowpass(t, 1200.0)
    return mul(t, envelope(len(t), 0.06, 0.4))


def whistle(seconds):
    t = tone(seconds, [(1700.0, 1.0), (3400.0, 0.04)], vibrato=0.03, vibrato_rate=28.0)
    air = lowpass(noise(seconds, 91), 3000.0)
    t = [a + 0.06 * b for a, b in zip(t, air)]
    return mul(t, envelope(len(t), 0.02, 0.08))


def ambient_pad(seconds):
    """A soft chord whose partials and tremolo all complete whole cycles, so the loop is seamless."""
    n = samples_of(seconds)

    def whole(f):
        return round(f * seconds) / seconds

    chord = [(whole(f), a) for f, a in [(130.81, 0.8), (196.0, 0.6), (261.63, 0.5), (329.63, 0.4), (392.0, 0.25)]]
    tremolo = whole(0.5)
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(a * sin(TWO_PI * f * t) for f, a in chord)
        out.append(s * (0.8 + 0.2 * sin(TWO_PI * tremolo * t)))
    return out


def crowd_loop(seconds):
    """Crowd murmur made seamless by cross-fading the half second after its end into its start."""
    fade = samples_of(0.5)
    n = samples_of(seconds)
    raw = crowd(seconds + 0.5, 7, None, brightness=0.8, voices=8, shaped=False)
    out = raw[:n]
    for i in range(fade):
        x = i / fade
        out[i] = raw[i] * x + raw[n + i] * (1.0 - x)
    return out


# Tracks played looped: their end runs on into their start, so they keep no fade.
LOOPS = {"Sound/ingame/VORA_Crowd_Ambiance", "Sound/menu/AmbientMenu"}
# Near-pure tones sound louder than noise of the same peak: they peak lower.
SOFT = {"Sound/ingame/VORA_Faceoff", "Sound/ingame/VORA_Countdown", "Sound/ingame/FeedbackPressionSurLaFigurine"}


def sounds():
    """Resource path (below data/, without extension) -> samples."""
    swell = lambda t: 0.3 + 0.7 * min(1.0, t * 2.5)
    groan = lambda t: 1.0 - 0.6 * t
    cheer = lambda t: min(1.0, 0.4 + t * 3)
    return {
        "Sound/ingame/Acclamationdefoule": crowd(2.0, 3, swell, brightness=1.2),
        "Sound/ingame/diceThrow1": dice_throw(11, [0.0, 0.09, 0.16]),
        "Sound/ingame/diceThrow2": dice_throw(21, [0.0, 0.07, 0.15, 0.2]),
        "Sound/ingame/diceThrow3": dice_throw(31, [0.0, 0.11, 0.18, 0.23, 0.27]),
        "Sound/ingame/diceThrow4": dice_throw(41, [0.0, 0.05, 0.13]),
        "Sound/ingame/diceThrow5": dice_throw(51, [0.0, 0.06, 0.12, 0.19, 0.25, 0.3]),
        "Sound/ingame/FeedbackPressionSurLaFigurine": beep(0.07, 880.0),
        "Sound/ingame/HockeyPuckSlapSoundBible": thump(0.25, 150.0, 61, 1500.0),
        "Sound/ingame/ICE_SKATING_Short_01_mono": swish(0.35, 71, 1200.0, 2600.0),
        "Sound/ingame/ICE_SKATING_Short_02_mono": swish(0.4, 72, 1400.0, 2400.0, rise=False),
        "Sound/ingame/ICE_SKATING_Short_03_mono": swish(0.3, 73, 1000.0, 2200.0),
        "Sound/ingame/ICE_SKATING_Stop_04_mono": swish(0.6, 74, 2600.0, 900.0),
        "Sound/ingame/Sirenependantlebut": horn(2.0),
        "Sound/menu/CardPlace1": thump(0.15, 220.0, 81, 700.0),
        "Sound/menu/cardSlide1": swish(0.22, 82, 900.0, 1800.0),
        "Sound/menu/cardSlide2": swish(0.25, 83, 1700.0, 800.0, rise=False),
        "Sound/menu/Swipeentrelesmenus": swish(0.3, 84, 500.0, 1600.0),
        "Sound/ingame/VORA_Actions_Intercept": chime([659.25, 493.88], 0.08, 0.25),
        "Sound/ingame/VORA_Actions_Pass": chime([523.25, 659.25], 0.07, 0.22),
        "Sound/ingame/VORA_Actions_Shot": mix(thump(0.3, 110.0, 85, 1200.0), place(beep(0.06, 1320.0), 0.02, 0.3)),
        "Sound/ingame/VORA_Button_Slide": click(0.06, 86, 2000.0, 0.008),
        "Sound/ingame/VORA_Countdown": beep(0.15, 1000.0),
        "Sound/ingame/VORA_Crowd_Ambiance": crowd_loop(4.0),
        "Sound/ingame/VORA_Crowd_Goal_Fail": crowd(1.2, 5, groan, brightness=0.7),
        "Sound/ingame/VORA_Crowd_Opponent_Fail": crowd(1.0, 6, cheer, brightness=1.15),
        "Sound/ingame/VORA_Crowd_pass_fail": crowd(0.8, 8, groan, brightness=0.75),
        "Sound/ingame/VORA_Crowd_Pass_Good": crowd(0.8, 9, cheer, brightness=1.1),
        "Sound/ingame/VORA_Crowd_Start_Game": crowd(1.5, 10, swell, brightness=1.2, voices=8),
        "Sound/ingame/VORA_Faceoff": whistle(0.5),
        "Sound/ingame/VORA_ScoreScreen": chime([523.25, 659.25, 783.99, 1046.5], 0.14, 0.7),
        "Sound/menu/VORA_LVL_UP_Sfx": chime([392.0, 523.25, 659.25, 783.99, 1046.5], 0.09, 0.5),
        "Sound/menu/VORA_OpenPack": mix(swish(0.8, 87, 400.0, 2000.0),
                                        place(chime([1046.5, 1318.5, 1568.0], 0.06, 0.4), 0.3, 0.8)),
        "Sound/ingame/VORA_NewTurn_Player": chime([587.33, 880.0], 0.12, 0.35),
        "Sound/ingame/VORA_NewTurn_Opponent": chime([880.0, 587.33], 0.12, 0.35),
        "Sound/menu/AmbientMenu": ambient_pad(6.0),
    }


# ---------------------------------------------------------------- files

def wav_bytes(track, peak=PEAK):
    track = normalise(track, peak)
    frames = bytearray()
    for v in track:
        q = int(round(v * 32767))
        frames += struct.pack("<h", max(-32767, min(32767, q)))
    header = b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(frames))
    return bytes(header + frames)


def outputs():
    result = {}
    for path, track in sounds().items():
        if path in LOOPS:
            result[path + ".wav"] = wav_bytes(track, 0.3)
        else:
            # every effect starts and ends at silence, whatever its parts do
            shaped = mul(track, envelope(len(track), 0.003, 0.01))
            result[path + ".wav"] = wav_bytes(shaped, 0.3 if path in SOFT else PEAK)
    return result


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "data"), help="data folder")
    parser.add_argument("--check", action="store_true", help="fail when the files differ from what this makes")
    args = parser.parse_args()
    return write_or_check(args.out, outputs(), args.check, "make_sounds.py")


if __name__ == "__main__":
    sys.exit(main())
