#!/usr/bin/python3
"""Renders the ear model's training and test scenes.

ear_data.py <decode-sound> <work folder> <seed>

1. Sorts the Debian drum samples into kick, snare, hats and other sounds, kit by
   kit, and decodes them to 48000 Hz mono with the project's own reader tool.
2. Renders bass notes, pads and other melodic notes with fluidsynth from the
   General MIDI sound font.
   Adds a training-only electronic kit of sine-sweep kicks, tone-and-noise
   snares and filtered-noise hats.
3. Mixes scenes: drum patterns at varied tempos, levels and overlaps over
   bass lines, other drums, melodic notes, sustained pads and noise; drums
   played solo; and, for training, hi-hats played alone. Each scene is a float
   WAV file with a label file of its true onsets ("<seconds> <class>").

Whole kits (and whole bass instruments) are held out for the test scenes.
Everything follows from the seed: same seed, same scenes.
"""

import os
import re
import struct
import subprocess
import sys
import wave

import numpy as np

RATE = 48000
KITS_ROOT = "/usr/share/hydrogen/data/drumkits"
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

# Kits whose kick, snare and hats are heard only in the test scenes.
TEST_KITS = ["ForzeeStereo", "VariBreaks", "Millo_MultiLayered3", "Gimme A Hand 1.0"]
# Kits of unlabelled loops, left out.
SKIP_KITS = ["rumpf_kit_z01_h2"]

BASS_TRAIN = [32, 33, 38]      # acoustic, finger, synth bass 1
BASS_TEST = [34, 39]           # picked, synth bass 2
PADS = [48, 50, 52, 88, 89, 91, 19]
MELODIC = [0, 4, 24, 27, 11, 46]

# Level ranges in dB of each part of a scene, as drums sit in a mix: kick and
# snare up front, hats lower, the other sounds under them.
LEVELS = dict(kick=(-8.0, 0.0), snare=(-10.0, 0.0), hats=(-20.0, -6.0), bass=(-18.0, -6.0),
              other=(-26.0, -10.0), cymbal=(-24.0, -10.0), melodic=(-30.0, -12.0), pad=(-30.0, -14.0))

SCENE_SECONDS = 16.0
TRAIN_SCENES = 320
TEST_SCENES = 100
TRAIN_SPARSE = 160
TEST_SPARSE = 30
TRAIN_HATS = 120


def classify(name):
    n = name.lower()
    if "empty" in n or "roll" in n or re.search(r"sn3_", n):
        return None
    if re.search(r"swish|choke", n):
        return "other"
    if re.search(r"snareoff|sidestick|rimclick|stick|rs_|sr_", n):
        return "other"
    if re.search(r"kick|bassdrum|(^|[^a-z])bd|_k_", n):
        return "kick"
    if re.search(r"snare|(^|[^a-z])sn|(^|[^a-z])sd_", n):
        return "snare"
    if re.search(r"crash|ride|china|splash|cymbal|bell|^cc_|^rc_|^cra_|^cb2?_|^rd2?_|^bl_", n):
        return "cymbal"
    if re.search(r"hh|hihat|hat|^ho_", n):
        return "hats open" if re.search(r"open|_op|^ho_|^hh[23]_|semi", n) else "hats"
    return "other"


def collect_samples():
    samples = []   # (kit, class, path)
    for kit in sorted(os.listdir(KITS_ROOT)):
        folder = os.path.join(KITS_ROOT, kit)
        if kit in SKIP_KITS or not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not re.search(r"\.(wav|flac|aiff?)$", name, re.I):
                continue
            cls = classify(name)
            if cls is not None:
                samples.append((kit, cls, os.path.join(folder, name)))
    return samples


def write_float_wav(path, x, rate=RATE):
    data = np.asarray(x, dtype="<f4").tobytes()
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 3, 1, rate, rate * 4, 4, 32))
        f.write(b"data" + struct.pack("<I", len(data)))
        f.write(data)


def read_wav16(path):
    with wave.open(path, "rb") as w:
        channels = w.getnchannels()
        frames = w.readframes(w.getnframes())
        assert w.getsampwidth() == 2 and w.getframerate() == RATE
    x = np.frombuffer(frames, dtype="<i2").astype(np.float32) / 32768.0
    return x.reshape(-1, channels).mean(axis=1)


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    return bytes(reversed(out))


def write_midi(path, program, notes, spacing, length):
    """notes: (note, velocity) pairs, one every spacing seconds, each length
    seconds long. 480 ticks a beat at 120 bpm: 960 ticks a second."""
    events = [(0, bytes([0xC0, program]))]
    for k, (note, vel) in enumerate(notes):
        t0 = int(round(k * spacing * 960))
        t1 = int(round((k * spacing + length) * 960))
        events.append((t0, bytes([0x90, note, vel])))
        events.append((t1, bytes([0x80, note, 0])))
    events.sort(key=lambda e: (e[0], e[1][0] == 0x90))
    track = b""
    now = 0
    for t, msg in events:
        track += vlq(t - now) + msg
        now = t
    track += vlq(960) + b"\xFF\x2F\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def render_notes(work, program, notes, spacing, length):
    mid = os.path.join(work, "gm-%d.mid" % program)
    wav = os.path.join(work, "gm-%d.wav" % program)
    write_midi(mid, program, notes, spacing, length)
    if not os.path.exists(wav):
        subprocess.run(["fluidsynth", "-q", "-ni", "-R", "0", "-C", "0", "-g", "0.6",
                        "-r", str(RATE), "-O", "s16", "-T", "wav", "-F", wav, SOUND_FONT, mid],
                       check=True, stdout=subprocess.DEVNULL)
    x = read_wav16(wav)
    out = []
    for k in range(len(notes)):
        a = int(k * spacing * RATE)
        b = min(len(x), int((k * spacing + length + 0.4) * RATE))
        out.append(trim(x[a:b].copy()))
    return out


def trim(x, seconds=3.0):
    """Starts a sound at its first audible sample, normalises its peak to 1 and
    fades it out within the given length."""
    if len(x) == 0 or np.max(np.abs(x)) <= 0:
        return None
    a = np.abs(x)
    start = max(0, int(np.argmax(a >= 0.01 * a.max())) - 48)
    x = x[start:start + int(seconds * RATE)]
    fade = min(len(x), int(0.03 * RATE))
    x[len(x) - fade:] *= np.linspace(1.0, 0.0, fade, dtype=np.float32)
    x = x / np.max(np.abs(x))
    return x.astype(np.float32)


def onset_of(x):
    """The true onset of a sound: its first sample at 10 % of its peak."""
    return int(np.argmax(np.abs(x) >= 0.1 * np.max(np.abs(x))))


# Electronic drums made from sine sweeps and filtered noise, heard only in the
# training scenes: their hats have almost nothing below 7 kHz, which the low
# detector still fires on, and the kick net must learn to turn those down.
SYNTH_KIT = "synthetic"
SYNTH_VARIANTS = 24


def noise_burst(rng, seconds, decay, corner, order):
    n = int(seconds * RATE)
    spectrum = np.fft.rfft(rng.standard_normal(n))
    freqs = np.fft.rfftfreq(n, 1.0 / RATE)
    x = np.fft.irfft(spectrum / np.sqrt(1.0 + (corner / np.maximum(freqs, 1.0)) ** (2 * order)), n)
    return x * np.exp(-np.arange(n) / RATE / decay)


def synthetic_kit(bank, seed):
    rng = np.random.RandomState(seed * 1000003 + 31337)
    for _ in range(SYNTH_VARIANTS):
        n = int(0.5 * RATE)
        t = np.arange(n) / RATE
        low, high = rng.uniform(40.0, 65.0), rng.uniform(90.0, 250.0)
        freq = low + (high - low) * np.exp(-t / rng.uniform(0.01, 0.05))
        kick = np.sin(2 * np.pi * np.cumsum(freq) / RATE) * np.exp(-t / rng.uniform(0.06, 0.3))
        if rng.rand() < 0.5:
            kick += rng.uniform(0.05, 0.3) * noise_burst(rng, 0.5, 0.002, 1500.0, 1)
        bank.add(SYNTH_KIT, "kick", trim(kick.astype(np.float32), 1.5))

        tone = np.sin(2 * np.pi * rng.uniform(150.0, 260.0) * t) * np.exp(-t / rng.uniform(0.02, 0.08))
        snare = rng.uniform(0.3, 1.0) * tone + noise_burst(rng, 0.5, rng.uniform(0.04, 0.2), rng.uniform(800.0, 3000.0), 1)
        bank.add(SYNTH_KIT, "snare", trim(snare.astype(np.float32), 1.5))

        corner, order = 10.0 ** rng.uniform(np.log10(4000.0), np.log10(20000.0)), rng.randint(1, 4)
        bank.add(SYNTH_KIT, "hats", trim(noise_burst(rng, 0.3, rng.uniform(0.008, 0.05), corner, order).astype(np.float32), 1.5))
        bank.add(SYNTH_KIT, "hats open", trim(noise_burst(rng, 1.2, rng.uniform(0.12, 0.4), corner, order).astype(np.float32), 1.5))


class Bank:
    def __init__(self):
        self.sounds = {}   # (kit, class) -> [arrays]

    def add(self, kit, cls, x):
        if x is not None and len(x) > 64:
            self.sounds.setdefault((kit, cls), []).append(x)


def build_bank(work, decoder, seed):
    samples = collect_samples()
    decoded = os.path.join(work, "decoded")
    os.makedirs(decoded, exist_ok=True)
    listing = os.path.join(work, "decode-list.txt")
    with open(listing, "w") as f:
        for i, (_, _, path) in enumerate(samples):
            out = os.path.join(decoded, "%04d.f32" % i)
            if not os.path.exists(out):
                f.write("%s\t%s\n" % (path, out))
    # A sample the readers can't read is left out (the tool names it).
    subprocess.run([decoder, str(RATE), listing])

    bank = Bank()
    for i, (kit, cls, _) in enumerate(samples):
        path = os.path.join(decoded, "%04d.f32" % i)
        if not os.path.exists(path):
            continue
        x = np.fromfile(path, dtype="<f4")
        bank.add(kit, cls, trim(x.copy(), 3.0 if cls in ("other", "cymbal") else 1.5))
    synthetic_kit(bank, seed)

    bass = [(n, v) for n in range(28, 53) for v in (70, 110)]
    for p in BASS_TRAIN + BASS_TEST:
        for x in render_notes(work, p, bass, 2.0, 1.4):
            bank.add("gm-%d" % p, "bass", x)
    pads = [(n, 90) for n in range(48, 73, 3)]
    for p in PADS:
        for x in render_notes(work, p, pads, 5.0, 4.0):
            bank.add("gm-%d" % p, "pad", x)
    melodic = [(n, v) for n in range(48, 77, 4) for v in (60, 110)]
    for p in MELODIC:
        for x in render_notes(work, p, melodic, 2.0, 1.2):
            bank.add("gm-%d" % p, "melodic", x)
    return bank, samples


def split_bank(bank, test):
    def pick(cls, keep):
        out = []
        for (kit, c), xs in sorted(bank.sounds.items()):
            if c == cls and keep(kit):
                out.append((kit, xs))
        return out

    drum_kit = (lambda k: k in TEST_KITS) if test else (lambda k: k not in TEST_KITS)
    kits = {}
    for cls in ("kick", "snare", "hats", "hats open"):
        for kit, xs in pick(cls, drum_kit):
            kits.setdefault(kit, {})[cls] = xs
    for kit in kits.values():
        if "hats" not in kit and "hats open" in kit:
            kit["hats"] = kit["hats open"]
    cymbals = [x for _, xs in pick("cymbal", drum_kit) for x in xs]
    # Grouped by kit, so that one large kit of other sounds does not crowd out the rest.
    others = [xs for _, xs in pick("other", drum_kit)]
    bass_programs = BASS_TEST if test else BASS_TRAIN
    bass = [x for kit, xs in pick("bass", lambda k: int(k[3:]) in bass_programs) for x in xs]
    alt = (lambda k: PADS.index(int(k[3:])) % 2 == 1) if test else (lambda k: PADS.index(int(k[3:])) % 2 == 0)
    pads = [x for _, xs in pick("pad", alt) for x in xs]
    alt = (lambda k: MELODIC.index(int(k[3:])) % 2 == 1) if test else (lambda k: MELODIC.index(int(k[3:])) % 2 == 0)
    melodic = [x for _, xs in pick("melodic", alt) for x in xs]
    drum_kits = sorted(k for k, v in kits.items() if any(c in v for c in ("kick", "snare", "hats")))
    return dict(kits=kits, drum_kits=drum_kits, others=others, cymbals=cymbals, bass=bass, pads=pads, melodic=melodic)


def db(rng, lo, hi):
    return 10.0 ** (rng.uniform(lo, hi) / 20.0)


def place(mix, x, t, gain, length=None):
    a = int(round(t * RATE))
    if a >= len(mix):
        return
    if length is not None and length < len(x):
        x = x[:length].copy()
        fade = min(len(x), int(0.01 * RATE))
        x[len(x) - fade:] *= np.linspace(1.0, 0.0, fade, dtype=np.float32)
    b = min(len(mix), a + len(x))
    mix[a:b] += gain * x[:b - a]


def scene(rng, pool):
    n = int(SCENE_SECONDS * RATE)
    mix = np.zeros(n, dtype=np.float32)
    labels = []
    tempo = rng.uniform(72.0, 168.0)
    step = 60.0 / tempo / 4.0
    lead = 0.25
    steps = int((SCENE_SECONDS - lead - 0.5) / step)

    kit = pool["kits"][pool["drum_kits"][rng.randint(len(pool["drum_kits"]))]]
    only_others = rng.rand() < 0.08
    solo = None if rng.rand() < 0.75 else ["kick", "snare", "hats"][rng.randint(3)]

    def enabled(cls):
        if only_others or cls not in kit:
            return False
        if solo is not None:
            return cls == solo
        return rng.rand() < 0.88

    hats_mode = rng.randint(5)
    for cls in ("kick", "snare", "hats"):
        if not enabled(cls):
            continue
        sounds = kit[cls]
        gain = db(rng, *LEVELS[cls])
        favourite = rng.randint(len(sounds))
        events = []
        last = -10
        density = rng.uniform(0.08, 0.35)
        for s in range(steps):
            pos = s % 16
            if s % 32 == 0:
                density = rng.uniform(0.08, 0.35)
            if cls == "kick":
                on = pos == 0 or (pos == 8 and rng.rand() < 0.7) or rng.rand() < density
                on = on and s - last >= 2
            elif cls == "snare":
                on = (pos in (4, 12) and rng.rand() < 0.92) or rng.rand() < density * 0.3
                on = on and s - last >= 2
            else:
                on = [pos % 2 == 0, True, pos % 4 == 2, rng.rand() < 0.5, pos % 2 == 0 and rng.rand() < 0.8][hats_mode]
            if solo is not None and rng.rand() < 0.3:
                on = False
            if not on:
                continue
            last = s
            x = sounds[favourite if rng.rand() < 0.6 else rng.randint(len(sounds))]
            if cls == "hats" and "hats open" in kit and rng.rand() < 0.12:
                x = kit["hats open"][rng.randint(len(kit["hats open"]))]
            t = lead + s * step + rng.uniform(-0.004, 0.004)
            events.append((t, x, gain * db(rng, -4.0, 2.0)))
            labels.append((t + onset_of(x) / RATE, cls))
        # A hat rings until the next one chokes it.
        for k, (t, x, g) in enumerate(events):
            choke = None
            if cls == "hats" and k + 1 < len(events):
                choke = int((events[k + 1][0] - t + 0.004) * RATE)
            place(mix, x, t, g, choke)

    parts = []
    if rng.rand() < 0.55 and pool["bass"]:
        parts.append("bass")
        gain = db(rng, *LEVELS["bass"])
        last = -10
        for s in range(steps):
            if s - last >= 2 and rng.rand() < (0.45 if s % 4 == 0 else 0.15):
                last = s
                x = pool["bass"][rng.randint(len(pool["bass"]))]
                t = lead + s * step + rng.uniform(-0.004, 0.004)
                place(mix, x, t, gain * db(rng, -3.0, 1.0), int(step * rng.randint(1, 5) * RATE))
                labels.append((t + onset_of(x) / RATE, "bass"))

    if (rng.rand() < 0.75 or only_others) and pool["others"]:
        parts.append("others")
        rate = rng.uniform(0.02, 0.08)
        gain = db(rng, *LEVELS["other"])
        for s in range(steps):
            if rng.rand() < rate:
                group = pool["others"][rng.randint(len(pool["others"]))]
                x = group[rng.randint(len(group))]
                place(mix, x, lead + s * step + rng.uniform(-0.01, 0.01), gain * db(rng, -6.0, 3.0))

    if rng.rand() < 0.5 and pool["cymbals"]:
        parts.append("cymbals")
        gain = db(rng, *LEVELS["cymbal"])
        for s in range(0, steps, 16):
            if rng.rand() < 0.35:
                x = pool["cymbals"][rng.randint(len(pool["cymbals"]))]
                place(mix, x, lead + s * step + rng.uniform(-0.004, 0.004), gain * db(rng, -4.0, 2.0))

    if rng.rand() < 0.35 and pool["melodic"]:
        parts.append("melodic")
        gain = db(rng, *LEVELS["melodic"])
        for s in range(steps):
            if rng.rand() < rng.uniform(0.04, 0.15):
                x = pool["melodic"][rng.randint(len(pool["melodic"]))]
                place(mix, x, lead + s * step, gain)

    if rng.rand() < 0.4 and pool["pads"]:
        parts.append("pads")
        gain = db(rng, *LEVELS["pad"])
        bar = 16 * step
        t = lead
        while t < SCENE_SECONDS:
            for _ in range(rng.randint(1, 4)):
                x = pool["pads"][rng.randint(len(pool["pads"]))]
                place(mix, x, t, gain, int(min(bar, 2.9) * RATE))
            t += bar

    if rng.rand() < 0.35:
        parts.append("noise")
        # White noise through a gentle low-pass of random corner, done in
        # the frequency domain.
        spectrum = np.fft.rfft(rng.standard_normal(n))
        corner = 10.0 ** rng.uniform(np.log10(300.0), np.log10(20000.0))
        freqs = np.fft.rfftfreq(n, 1.0 / RATE)
        y = np.fft.irfft(spectrum / np.sqrt(1.0 + (freqs / corner) ** 2), n).astype(np.float32)
        y /= max(1e-9, np.sqrt(np.mean(y * y)))
        mix += y * db(rng, -52.0, -26.0)

    mix *= db(rng, -14.0, 0.0)
    peak = np.max(np.abs(mix))
    if peak > 0.98:
        mix *= 0.98 / peak
    labels.sort()
    return mix, labels, "tempo %.1f, %s" % (tempo, " ".join(parts))


def write_isolated(folder, pool, rng):
    """Every sound of the pool once, alone after silence at a random level: the
    first hit an analyser hears after it starts listening."""
    sounds = []
    for kit in pool["drum_kits"]:
        for cls in ("kick", "snare", "hats", "hats open"):
            for x in pool["kits"][kit].get(cls, []):
                sounds.append((x, "hats" if cls == "hats open" else cls))
    sounds += [(x, None) for group in pool["others"] for x in group]
    sounds += [(x, None) for x in pool["cymbals"]]
    sounds += [(x, "bass") for x in pool["bass"][::3]]
    sounds += [(x, None) for x in pool["melodic"][::2]]
    sounds = [s for s in sounds for _ in range(3)]   # each at three levels
    for i, (x, cls) in enumerate(sounds):
        lead = rng.uniform(0.05, 0.3)
        mix = np.zeros(int((lead + 1.2) * RATE), dtype=np.float32)
        place(mix, x, lead, db(rng, -30.0, 0.0))
        base = os.path.join(folder, "iso-%04d" % i)
        write_float_wav(base + ".wav", mix)
        with open(base + ".txt", "w") as f:
            if cls is not None:
                f.write("%.6f %s\n" % (lead + onset_of(x) / RATE, cls))
        with open(base + ".scene", "w") as f:
            f.write("tempo 0, isolated\n")
    return len(sounds)


def sparse_scene(rng, pool):
    """One kind of sound alone, struck now and then with silence between: a
    drum played solo, or some other sound the drum ears must not take."""
    n = int(8.0 * RATE)
    mix = np.zeros(n, dtype=np.float32)
    labels = []
    kit = pool["kits"][pool["drum_kits"][rng.randint(len(pool["drum_kits"]))]]
    kinds = [c for c in ("kick", "snare", "hats") if c in kit] + ["other", "cymbal", "bass"]
    kind = kinds[rng.randint(len(kinds))]
    if kind in kit:
        sounds = kit[kind]
    elif kind == "other":
        sounds = pool["others"][rng.randint(len(pool["others"]))]
    elif kind == "cymbal":
        sounds = pool["cymbals"]
    else:
        sounds = pool["bass"]
    gain = db(rng, -24.0, 0.0)
    t = rng.uniform(0.05, 0.4)
    while t < 7.0:
        x = sounds[rng.randint(len(sounds))]
        place(mix, x, t, gain * db(rng, -6.0, 2.0), int(rng.uniform(0.2, 1.5) * RATE))
        if kind in ("kick", "snare", "hats", "bass"):
            labels.append((t + onset_of(x) / RATE, kind))
        t += rng.uniform(0.25, 1.2)
    return mix, labels, "tempo 0, sparse " + kind


def hats_scene(rng, pool):
    """Hi-hats played alone in a groove, now and then with a cymbal: nothing
    but them reaches the low detector, whose hits here are never a kick."""
    n = int(8.0 * RATE)
    mix = np.zeros(n, dtype=np.float32)
    labels = []
    kits = [k for k in pool["drum_kits"] if "hats" in pool["kits"][k]]
    # Electronic hats, the purest of them, in half the scenes.
    if SYNTH_KIT in kits and rng.rand() < 0.5:
        kit = pool["kits"][SYNTH_KIT]
    else:
        kit = pool["kits"][kits[rng.randint(len(kits))]]
    step = 60.0 / rng.uniform(72.0, 168.0) / 4.0
    # Modes 4 and 5 strike a hat every few steps, ringing out into silence.
    mode = rng.randint(6)
    gain = db(rng, -24.0, 0.0)
    events = []
    t = rng.uniform(0.05, 0.3)
    s = 0
    while t < 7.5:
        on = [s % 2 == 0, True, rng.rand() < 0.6, s % 4 == 2, s % 8 == 0, rng.rand() < 0.15][mode]
        if on:
            open_hat = "hats open" in kit and rng.rand() < 0.15
            sounds = kit["hats open"] if open_hat else kit["hats"]
            events.append((t + rng.uniform(-0.004, 0.004), sounds[rng.randint(len(sounds))], gain * db(rng, -6.0, 2.0)))
        t += step
        s += 1
    for k, (t, x, g) in enumerate(events):
        choke = int((events[k + 1][0] - t + 0.004) * RATE) if k + 1 < len(events) and mode < 4 else None
        place(mix, x, t, g, choke)
        labels.append((t + onset_of(x) / RATE, "hats"))
    parts = "hats"
    if rng.rand() < 0.3 and pool["cymbals"]:
        parts += " cymbals"
        for k in range(int(8.0 / (16 * step))):
            if rng.rand() < 0.5:
                x = pool["cymbals"][rng.randint(len(pool["cymbals"]))]
                place(mix, x, 0.1 + k * 16 * step, gain * db(rng, -10.0, 0.0))
    labels.sort()
    return mix, labels, "tempo 0, sparse " + parts


def write_scene(base, mix, labels, description):
    """One scene: its sound, its true onsets (time and class) and how it was made."""
    write_float_wav(base + ".wav", mix)
    with open(base + ".txt", "w") as f:
        for t, cls in labels:
            f.write("%.6f %s\n" % (t, cls))
    with open(base + ".scene", "w") as f:
        f.write(description + "\n")


def main():
    decoder, work, seed = sys.argv[1], sys.argv[2], int(sys.argv[3])
    os.makedirs(work, exist_ok=True)
    bank, samples = build_bank(work, decoder, seed)
    with open(os.path.join(work, "samples.txt"), "w") as f:
        for kit, cls, path in samples:
            f.write("%s\t%s\t%s\n" % (kit, cls, path))

    for name, count, test in (("train", TRAIN_SCENES, False), ("test", TEST_SCENES, True)):
        pool = split_bank(bank, test)
        folder = os.path.join(work, name)
        os.makedirs(folder, exist_ok=True)
        for i in range(count):
            rng = np.random.RandomState(seed * 1000003 + (7919 if test else 0) + i)
            mix, labels, description = scene(rng, pool)
            write_scene(os.path.join(folder, "%04d" % i), mix, labels, description)
        isolated = write_isolated(folder, pool, np.random.RandomState(seed * 1000003 + (7920 if test else 1)))
        sparse = TEST_SPARSE if test else TRAIN_SPARSE
        for i in range(sparse):
            rng = np.random.RandomState(seed * 1000003 + (17389 if test else 9973) + i)
            mix, labels, description = sparse_scene(rng, pool)
            write_scene(os.path.join(folder, "sparse-%04d" % i), mix, labels, description)
        if not test:
            for i in range(TRAIN_HATS):
                rng = np.random.RandomState(seed * 1000003 + 23417 + i)
                mix, labels, description = hats_scene(rng, pool)
                write_scene(os.path.join(folder, "hats-%04d" % i), mix, labels, description)
        print("ear data: %d %s scenes and %d single sounds, kits %s"
              % (count, name, isolated, ", ".join(pool["drum_kits"])))


if __name__ == "__main__":
    main()
