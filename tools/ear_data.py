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

4. Renders the drum kits of the General MIDI and GS sound fonts (standard,
   room, power, electronic, analogue, jazz, brush, orchestra kits where a font
   has them) note by note with fluidsynth, dry and through its reverb and
   chorus at settings drawn from the seed, and the bass programs of every
   sound font over the bass range.
5. Augments every groove: EQ tilts and shelves, room reverb, compression and
   saturation, pitch shifts by resampling, levels from -40 to 0 dBFS; each
   training drum also through shelves of its own, now and then in a room or
   with a shorter tail; grooves over held bass notes, ghost snares, pedal
   hats, and toms, crashes, rides, claps, rim shots and shakers that no drum
   ear may take.

Whole kits, whole sound fonts and whole bass instruments are held out for the
test scenes; each scene names its drum source ("source NAME"). Label lines are
"<seconds> <class> <velocity>", velocity 1..127 (ghost notes below 64).
Everything follows from the seed: same seed, same scenes. A missing package or
sound font stops the tool with its name.
"""

import concurrent.futures
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import wave

import numpy as np

RATE = 48000
KITS_ROOT = "/usr/share/hydrogen/data/drumkits"
SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

# Sound fonts: name, file, the Debian package that brings it, the drum kits
# (programs of the percussion channel) it is played with, whether it has bass
# programs. Debian's FluidR3_GM.sf2 holds the GS drum kits (standard, room,
# power, electronic, TR-808, jazz, brush); FluidR3_GS.sf2 only adds sound
# effects, so it is checked for but gives no drums.
SOUND_FONTS = [
    ("FluidR3_GM", "/usr/share/sounds/sf2/FluidR3_GM.sf2", "fluid-soundfont-gm", [0, 8, 16, 24, 25, 32, 40], True),
    ("FluidR3_GS", "/usr/share/sounds/sf2/FluidR3_GS.sf2", "fluid-soundfont-gs", [], False),
    ("TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2", "timgm6mb-soundfont", [0, 8, 16, 24, 25, 32, 40, 48], True),
    ("sf_GMbank", "/usr/share/sounds/sf2/sf_GMbank.sf2", "csound-soundfont", [0, 8, 16, 24, 25, 32, 40, 48], True),
]
# Sound fonts whose drums and bass are heard only in the test scenes.
TEST_FONTS = ["TimGM6mb"]
BASS_PROGRAMS = [32, 33, 34, 35, 36, 37, 38, 39]   # acoustic, finger, pick, fretless, slap 1 and 2, synth 1 and 2
# General MIDI percussion notes and what they are to the ears.
DRUM_NOTES = {35: "kick", 36: "kick", 38: "snare", 40: "snare", 42: "hats", 44: "hats pedal", 46: "hats open",
              37: "other", 39: "other", 41: "other", 43: "other", 45: "other", 47: "other", 48: "other", 50: "other",
              54: "other", 56: "other", 69: "other", 70: "other", 75: "other", 60: "other", 61: "other",
              49: "cymbal", 51: "cymbal", 52: "cymbal", 53: "cymbal", 55: "cymbal", 57: "cymbal", 59: "cymbal"}
DRUM_VELOCITIES = [70, 115]
HYDROGEN_PACKAGES = ["hydrogen-drumkits", "hydrogen-drumkits-effects"]
HYDROGEN_KITS = ["Audiophob", "BJA_Pacific", "ColomboAcousticDrumkit", "ElectricEmpireKit", "ForzeeStereo",
                 "Gimme A Hand 1.0", "HardElectro1", "Millo-Drums_v.1", "Millo_MultiLayered2", "Millo_MultiLayered3",
                 "The Black Pearl 1.0", "VariBreaks", "belofilms_GuitarStrums", "circAfrique v4"]
# At most this many single sounds after silence per set.
ISOLATED_MAX = {False: 3000, True: 900}

# Kits whose kick, snare and hats are heard only in the test scenes.
TEST_KITS = ["ForzeeStereo", "VariBreaks", "Millo_MultiLayered3", "Gimme A Hand 1.0"]


def is_test_kit(kit):
    return kit in TEST_KITS or any(kit.startswith("sf-%s-" % f) for f in TEST_FONTS)
# Kits of unlabelled loops, left out.
SKIP_KITS = ["rumpf_kit_z01_h2"]

BASS_TEST = [34, 39]           # picked, synth bass 2: held out of every sound font
PADS = [48, 50, 52, 88, 89, 91, 19]
MELODIC = [0, 4, 24, 27, 11, 46]

# Level ranges in dB of each part of a scene, as drums sit in a mix: kick and
# snare up front, hats lower, the other sounds under them.
LEVELS = dict(kick=(-8.0, 0.0), snare=(-10.0, 0.0), hats=(-20.0, -6.0), bass=(-18.0, -6.0),
              other=(-26.0, -10.0), cymbal=(-24.0, -10.0), melodic=(-30.0, -12.0), pad=(-30.0, -14.0))

SCENE_SECONDS = 16.0
TRAIN_SCENES = 1400
TEST_SCENES = 160
TRAIN_SPARSE = 160
TEST_SPARSE = 30
TRAIN_HATS = 120


def classify(name):
    n = name.lower()
    # Rolls (Millo's "sr_" files are its snare roll) have no single onset to
    # label: neither a hit nor a sound the snare ear must refuse.
    if "empty" in n or "roll" in n or re.search(r"sn3_|(^|[^a-z])sr_", n):
        return None
    if re.search(r"swish|choke", n):
        return "other"
    if re.search(r"snareoff|sidestick|rimclick|stick|rs_", n):
        return "other"
    if re.search(r"kick|bassdrum|(^|[^a-z])bd|_k_", n):
        return "kick"
    if re.search(r"snare|(^|[^a-z])sn|(^|[^a-z])sd_", n):
        return "snare"
    if re.search(r"crash|ride|china|splash|cymbal|bell|^cc_|^rc_|^cra_|^cb2?_|^rd2?_|^bl_", n):
        return "cymbal"
    if re.search(r"hh|hihat|hat|^ho_", n):
        if re.search(r"foot|pedal|^hh_p", n):
            return "hats pedal"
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


def write_events(path, events):
    """A one-track MIDI file of (tick, message) events, 480 ticks a beat at 120 bpm; at one
    tick a note's end goes before a note's start."""
    events = sorted(events, key=lambda e: (e[0], (e[1][0] & 0xF0) == 0x90))
    track = b""
    now = 0
    for t, msg in events:
        track += vlq(t - now) + msg
        now = t
    track += vlq(960) + b"\xFF\x2F\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def write_midi(path, program, notes, spacing, length):
    """notes: (note, velocity) pairs, one every spacing seconds, each length
    seconds long. 480 ticks a beat at 120 bpm: 960 ticks a second."""
    events = [(0, bytes([0xC0, program]))]
    for k, (note, vel) in enumerate(notes):
        t0 = int(round(k * spacing * 960))
        t1 = int(round((k * spacing + length) * 960))
        events.append((t0, bytes([0x90, note, vel])))
        events.append((t1, bytes([0x80, note, 0])))
    write_events(path, events)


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
    if len(x) == 0 or np.max(np.abs(x)) < 1e-4:
        return None   # silence, or a dither's worth of it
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


def check_sources():
    """Stops with the missing package's name: the tool never trains on less."""
    missing = []
    for kit in HYDROGEN_KITS:
        if not os.path.isdir(os.path.join(KITS_ROOT, kit)):
            missing.append("the drum kit %s (%s)" % (kit, " or ".join(HYDROGEN_PACKAGES)))
    for name, path, package, _, _ in SOUND_FONTS:
        if not os.path.exists(path):
            missing.append("the sound font %s (%s)" % (path, package))
    if shutil.which("fluidsynth") is None:
        missing.append("fluidsynth (fluidsynth)")
    if missing:
        sys.exit("ear data: missing " + "; ".join(missing) + ". Run scripts/setup-training.")


def fluid_settings(rng):
    """Dry, or fluidsynth's reverb and chorus at settings drawn from rng."""
    if rng.rand() < 0.4:
        return ["-R", "0", "-C", "0"]
    return ["-R", "1", "-C", "1" if rng.rand() < 0.6 else "0",
            "-o", "synth.reverb.room-size=%.2f" % rng.uniform(0.2, 0.95),
            "-o", "synth.reverb.damp=%.2f" % rng.uniform(0.0, 0.8),
            "-o", "synth.reverb.width=%.1f" % rng.uniform(0.5, 10.0),
            "-o", "synth.reverb.level=%.2f" % rng.uniform(0.2, 0.9),
            "-o", "synth.chorus.depth=%.1f" % rng.uniform(2.0, 12.0),
            "-o", "synth.chorus.level=%.2f" % rng.uniform(0.5, 2.0)]


def write_drum_midi(path, program, notes, spacing):
    """notes: (note, velocity) pairs on the percussion channel, one every spacing seconds."""
    events = [(0, bytes([0xC9, program]))]
    for k, (note, vel) in enumerate(notes):
        t0 = int(round((0.1 + k * spacing) * 960))
        events.append((t0, bytes([0x99, note, vel])))
        events.append((t0 + 480, bytes([0x89, note, 0])))
    write_events(path, events)


def render_job(job):
    font_path, mid, wav, settings = job
    if not os.path.exists(wav):
        subprocess.run(["fluidsynth", "-q", "-ni"] + settings + ["-g", "0.6", "-r", str(RATE), "-O", "s16", "-T", "wav",
                        "-F", wav + ".part", font_path, mid], check=True, stdout=subprocess.DEVNULL)
        os.replace(wav + ".part", wav)
    return wav


def font_drums(work, seed):
    """(kit name, class, sound) for every drum note of every sound font's kits, dry and wet."""
    folder = os.path.join(work, "fonts")
    os.makedirs(folder, exist_ok=True)
    notes = [(n, v) for n in sorted(DRUM_NOTES) for v in DRUM_VELOCITIES]
    spacing = 2.0
    jobs, names = [], []
    for f, (name, path, _, programs, _) in enumerate(SOUND_FONTS):
        for program in programs:
            for variant in range(2):
                rng = np.random.RandomState(seed * 7907 + f * 131 + program * 3 + variant)
                settings = ["-R", "0", "-C", "0"] if variant == 0 else fluid_settings(rng)
                base = os.path.join(folder, "%s-%d-%d" % (name, program, variant))
                write_drum_midi(base + ".mid", program, notes, spacing)
                jobs.append((path, base + ".mid", base + ".wav", settings))
                names.append("sf-%s-%d" % (name, program))
    with concurrent.futures.ThreadPoolExecutor(6) as pool:
        wavs = list(pool.map(render_job, jobs))
    out = []
    for kit, wav in zip(names, wavs):
        x = read_wav16(wav)
        for k, (note, _) in enumerate(notes):
            a = int((0.1 + k * spacing) * RATE)
            cls = DRUM_NOTES[note]
            y = trim(x[a:a + int(1.9 * RATE)].copy(), 3.0 if cls in ("other", "cymbal") else 1.5)
            if y is not None:
                out.append((kit, cls, y))
    return out


def font_bass(work):
    """(instrument name, sound) for the bass programs of every sound font over the bass range."""
    folder = os.path.join(work, "fonts")
    os.makedirs(folder, exist_ok=True)
    notes = [(n, v) for n in range(28, 56, 2) for v in (70, 110)]
    jobs, names = [], []
    for name, path, _, _, has_bass in SOUND_FONTS:
        for program in (BASS_PROGRAMS if has_bass else []):
            base = os.path.join(folder, "bass-%s-%d" % (name, program))
            write_midi(base + ".mid", program, notes, 2.0, 1.4)
            jobs.append((path, base + ".mid", base + ".wav", ["-R", "0", "-C", "0"]))
            names.append("bass-%s-%d" % (name, program))
    with concurrent.futures.ThreadPoolExecutor(6) as pool:
        wavs = list(pool.map(render_job, jobs))
    out = []
    for name, wav in zip(names, wavs):
        x = read_wav16(wav)
        for k in range(len(notes)):
            a = int(k * 2.0 * RATE)
            y = trim(x[a:min(len(x), int((k * 2.0 + 1.8) * RATE))].copy())
            if y is not None:
                out.append((name, y))
    return out


def varied(x, rng):
    """Another recording of the same drum: the sound through shelves of
    +-9 dB (another microphone, head or tuning), its tail now and then cut
    shorter (a damped or gated drum) or given a little room of its own."""
    n = len(x)
    m = 1 << int(np.ceil(np.log2(n + int(0.6 * RATE))))
    freqs = np.fft.rfftfreq(m, 1.0 / RATE)
    # First-order shelves with their phase, so that nothing rings before the stroke.
    s = 1j * freqs
    low, g = 10.0 ** rng.uniform(np.log10(60.0), np.log10(500.0)), 10.0 ** (rng.uniform(-9.0, 9.0) / 20.0)
    gain = (s + g * low) / (s + low)
    high, g = 10.0 ** rng.uniform(np.log10(1500.0), np.log10(10000.0)), 10.0 ** (rng.uniform(-9.0, 9.0) / 20.0)
    gain *= (g * s + high) / (s + high)
    spectrum = np.fft.rfft(x, m) * gain
    if rng.rand() < 0.3:
        length = rng.uniform(0.1, 0.6)
        k = int(length * RATE)
        room = rng.standard_normal(k) * np.exp(-np.arange(k) / RATE * 6.9 / length)
        room[:int(0.003 * RATE)] = 0.0
        room *= rng.uniform(0.05, 0.3) / np.sqrt(np.sum(room * room))
        room[0] = 1.0
        spectrum *= np.fft.rfft(room, m)
        n = min(m, n + k)
    y = np.fft.irfft(spectrum, m)[:n]
    if rng.rand() < 0.3:
        y *= np.exp(-np.arange(n) / RATE / rng.uniform(0.04, 0.4))
    return trim(y.astype(np.float32), 1.5)


def pitched(x, semitones):
    """x resampled so that it plays semitones higher (and shorter)."""
    ratio = 2.0 ** (semitones / 12.0)
    t = np.arange(0, len(x) - 1, ratio)
    return np.interp(t, np.arange(len(x)), x).astype(np.float32)


class Bank:
    def __init__(self):
        self.sounds = {}   # (kit, class) -> [arrays]

    def add(self, kit, cls, x):
        if x is not None and len(x) > 64:
            self.sounds.setdefault((kit, cls), []).append(x)


def decoded_path(folder, sample):
    """Named after the sample's own path, so a work folder kept from a run
    that sorted the samples otherwise never hands one sound in place of another."""
    return os.path.join(folder, hashlib.sha1(sample.encode()).hexdigest()[:16] + ".f32")


def build_bank(work, decoder, seed):
    check_sources()
    samples = collect_samples()
    decoded = os.path.join(work, "decoded")
    os.makedirs(decoded, exist_ok=True)
    listing = os.path.join(work, "decode-list.txt")
    with open(listing, "w") as f:
        for _, _, path in samples:
            out = decoded_path(decoded, path)
            if not os.path.exists(out):
                f.write("%s\t%s\n" % (path, out))
    # A sample the readers can't read is left out (the tool names it).
    subprocess.run([decoder, str(RATE), listing])

    bank = Bank()
    for kit, cls, sample in samples:
        path = decoded_path(decoded, sample)
        if not os.path.exists(path):
            continue
        x = np.fromfile(path, dtype="<f4")
        bank.add(kit, cls, trim(x.copy(), 3.0 if cls in ("other", "cymbal") else 1.5))
    for kit, cls, x in font_drums(work, seed):
        bank.add(kit, cls, x)
    synthetic_kit(bank, seed)

    # Training drums also a few semitones up or down, as if tuned otherwise
    # or played back at another rate.
    rng = np.random.RandomState(seed * 1000003 + 4243)
    for (kit, cls), xs in sorted(bank.sounds.items()):
        if not is_test_kit(kit) and kit != SYNTH_KIT and cls != "bass":
            xs += [pitched(x, rng.choice([-1, 1]) * rng.uniform(1.0, 3.0)) for x in xs]
    rng = np.random.RandomState(seed * 1000003 + 5099)
    for (kit, cls), xs in sorted(bank.sounds.items()):
        if not is_test_kit(kit) and cls != "bass":
            xs += [y for y in (varied(x, rng) for x in xs) if y is not None and len(y) > 64]

    for name, x in font_bass(work):
        bank.add(name, "bass", x)
    pads = [(n, 90) for n in range(48, 73, 3)]
    for p in PADS:
        for x in render_notes(work, p, pads, 5.0, 4.0):
            bank.add("gm-%d" % p, "pad", x)
    melodic = [(n, v) for n in range(48, 77, 4) for v in (60, 110)]
    for p in MELODIC:
        for x in render_notes(work, p, melodic, 2.0, 1.2):
            bank.add("gm-%d" % p, "melodic", x)
    return bank, samples


def bass_is_test(name):
    """Bass instruments of the test scenes: every one of the held-out sound
    fonts, and two programs of the others."""
    _, font, program = name.split("-")
    return font in TEST_FONTS or int(program) in BASS_TEST


def split_bank(bank, test):
    def pick(cls, keep):
        out = []
        for (kit, c), xs in sorted(bank.sounds.items()):
            if c == cls and keep(kit):
                out.append((kit, xs))
        return out

    drum_kit = (lambda k: is_test_kit(k)) if test else (lambda k: not is_test_kit(k))
    kits = {}
    for cls in ("kick", "snare", "hats", "hats open", "hats pedal"):
        for kit, xs in pick(cls, drum_kit):
            kits.setdefault(kit, {})[cls] = xs
    for kit in kits.values():
        if "hats" not in kit and "hats open" in kit:
            kit["hats"] = kit["hats open"]
    cymbals = [x for _, xs in pick("cymbal", drum_kit) for x in xs]
    # Grouped by kit, so that one large kit of other sounds does not crowd out the rest.
    others = [xs for _, xs in pick("other", drum_kit)]
    bass = [x for kit, xs in pick("bass", lambda k: bass_is_test(k) == test) for x in xs]
    alt = (lambda k: PADS.index(int(k[3:])) % 2 == 1) if test else (lambda k: PADS.index(int(k[3:])) % 2 == 0)
    pads = [x for _, xs in pick("pad", alt) for x in xs]
    alt = (lambda k: MELODIC.index(int(k[3:])) % 2 == 1) if test else (lambda k: MELODIC.index(int(k[3:])) % 2 == 0)
    melodic = [x for _, xs in pick("melodic", alt) for x in xs]
    drum_kits = sorted(k for k, v in kits.items() if all(c in v for c in ("kick", "snare", "hats")))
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

    source = pool["drum_kits"][rng.randint(len(pool["drum_kits"]))]
    kit = pool["kits"][source]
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
            labels.append((t + onset_of(x) / RATE, cls, 100))
        if cls == "snare" and rng.rand() < 0.3:
            # Ghost notes under the hats: soft strokes that count neither way.
            for s in range(steps):
                if s % 4 in (1, 3) and rng.rand() < 0.25:
                    x = sounds[rng.randint(len(sounds))]
                    t = lead + s * step + rng.uniform(-0.004, 0.004)
                    events.append((t, x, gain * db(rng, -24.0, -14.0)))
                    labels.append((t + onset_of(x) / RATE, cls, 40))
        if cls == "hats" and "hats pedal" in kit and rng.rand() < 0.35:
            # The pedal hat on the off-beats, or now and then.
            for s in range(steps):
                if (s % 8 == 4) if rng.rand() < 0.8 else (rng.rand() < 0.1):
                    x = kit["hats pedal"][rng.randint(len(kit["hats pedal"]))]
                    t = lead + s * step + rng.uniform(-0.004, 0.004)
                    events.append((t, x, gain * db(rng, -6.0, 2.0)))
                    labels.append((t + onset_of(x) / RATE, cls, 90))
            events.sort(key=lambda e: e[0])
        # A hat rings until the next one chokes it.
        for k, (t, x, g) in enumerate(events):
            choke = None
            if cls == "hats" and k + 1 < len(events):
                choke = int((events[k + 1][0] - t + 0.004) * RATE)
            place(mix, x, t, g, choke)

    parts = []
    if rng.rand() < 0.6 and pool["bass"]:
        # Short notes, or notes held for up to a bar under the drums.
        held = rng.rand() < 0.4
        parts.append("held bass" if held else "bass")
        gain = db(rng, *LEVELS["bass"])
        last, free = -10, 0
        for s in range(steps):
            if s >= free and s - last >= 2 and rng.rand() < (0.45 if s % 4 == 0 else 0.15):
                last = s
                x = pool["bass"][rng.randint(len(pool["bass"]))]
                t = lead + s * step + rng.uniform(-0.004, 0.004)
                length = rng.randint(4, 17) if held else rng.randint(1, 5)
                free = s + length if held else s
                place(mix, x, t, gain * db(rng, -3.0, 1.0), int(step * length * RATE))
                labels.append((t + onset_of(x) / RATE, "bass", 100))

    if (rng.rand() < 0.75 or only_others) and pool["others"]:
        parts.append("others")
        rate = rng.uniform(0.02, 0.08)
        # Now and then as loud as the drums: toms, claps and rim shots played up front.
        gain = db(rng, *LEVELS["other"]) if rng.rand() < 0.6 else db(rng, -12.0, 0.0)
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

    mix, effects = augment(rng, mix)
    labels.sort()
    return mix, labels, "tempo %.1f, %s, source %s" % (tempo, " ".join(parts + effects), source.replace(" ", "_"))


def augment_level(rng, mix):
    peak = np.max(np.abs(mix))
    return (mix / peak * db(rng, -40.0, 0.0) * 0.98).astype(np.float32) if peak > 0 else mix


def shelf_gain(freqs, corner, gain_db, high):
    """A first-order shelf's gain at freqs."""
    g = 10.0 ** (gain_db / 20.0)
    r = (freqs / corner) ** 2
    return np.sqrt((1.0 + g * g * r) / (1.0 + r)) if high else np.sqrt((g * g + r) / (1.0 + r))


def augment(rng, mix):
    """The scene as a room, a desk and a master chain might have left it:
    EQ, reverb, compression, saturation, then a level from -40 to 0 dBFS."""
    effects = []
    n = len(mix)
    if rng.rand() < 0.6:
        effects.append("eq")
        freqs = np.fft.rfftfreq(n, 1.0 / RATE)
        gain = shelf_gain(freqs, 10.0 ** rng.uniform(np.log10(80.0), np.log10(400.0)), rng.uniform(-9.0, 9.0), False)
        gain *= shelf_gain(freqs, 10.0 ** rng.uniform(np.log10(2000.0), np.log10(10000.0)), rng.uniform(-9.0, 9.0), True)
        mix = np.fft.irfft(np.fft.rfft(mix) * gain, n)
    if rng.rand() < 0.4:
        effects.append("reverb")
        length = rng.uniform(0.2, 1.5)
        tail = rng.standard_normal(int(length * RATE)) * np.exp(-np.arange(int(length * RATE)) / RATE * 6.9 / length)
        tail[:int(0.005 * RATE)] = 0.0
        tail /= np.sqrt(np.sum(tail * tail))
        m = 1 << int(np.ceil(np.log2(n + len(tail))))
        wet = np.fft.irfft(np.fft.rfft(mix, m) * np.fft.rfft(tail, m), m)[:n]
        mix = mix + rng.uniform(0.1, 0.5) * wet * np.sqrt(np.mean(mix * mix)) / max(1e-9, np.sqrt(np.mean(wet * wet)))
    if rng.rand() < 0.35:
        effects.append("compression")
        # A feed-forward compressor on a fast peak envelope, 1 ms attack, 80 ms release.
        peak = np.max(np.abs(mix)) + 1e-9
        env = np.abs(mix) / peak
        a, r = np.exp(-1.0 / (0.001 * RATE)), np.exp(-1.0 / (0.08 * RATE))
        out = np.empty_like(env)
        e = 0.0
        for i in range(0, n, 16):   # the envelope every 16 samples is plenty here
            v = env[i:i + 16].max()
            e = a * e + (1 - a) * v if v > e else r * e + (1 - r) * v
            out[i:i + 16] = e
        threshold, ratio = db(rng, -24.0, -8.0), rng.uniform(2.0, 8.0)
        over = np.maximum(out / threshold, 1.0)
        mix = mix * over ** (1.0 / ratio - 1.0)
    if rng.rand() < 0.3:
        effects.append("saturation")
        drive = rng.uniform(1.5, 6.0)
        mix = np.tanh(drive * mix / (np.max(np.abs(mix)) + 1e-9)) / np.tanh(drive)
    peak = np.max(np.abs(mix))
    if peak > 0:
        mix = mix / peak * db(rng, -40.0, 0.0) * 0.98
    return mix.astype(np.float32), effects


def write_isolated(folder, pool, rng, test):
    """Sounds of the pool alone after silence at a random level (at most
    ISOLATED_MAX of them, drawn at random): the first hit an analyser hears
    after it starts listening."""
    sounds = []
    for kit in pool["drum_kits"]:
        for cls in ("kick", "snare", "hats", "hats open", "hats pedal"):
            for x in pool["kits"][kit].get(cls, []):
                sounds.append((x, "hats" if cls.startswith("hats") else cls, kit))
    sounds += [(x, None, "other") for group in pool["others"] for x in group]
    sounds += [(x, None, "cymbal") for x in pool["cymbals"]]
    sounds += [(x, "bass", "bass") for x in pool["bass"][::3]]
    sounds += [(x, None, "melodic") for x in pool["melodic"][::2]]
    if len(sounds) > ISOLATED_MAX[test]:
        chosen = sorted(rng.choice(len(sounds), ISOLATED_MAX[test], replace=False))
        sounds = [sounds[k] for k in chosen]
    for i, (x, cls, source) in enumerate(sounds):
        lead = rng.uniform(0.05, 0.3)
        mix = np.zeros(int((lead + 1.2) * RATE), dtype=np.float32)
        place(mix, x, lead, db(rng, -40.0, 0.0))
        write_scene(os.path.join(folder, "iso-%04d" % i), mix,
                    [] if cls is None else [(lead + onset_of(x) / RATE, cls, 100)],
                    "tempo 0, isolated, source %s" % source.replace(" ", "_"))
    return len(sounds)


def sparse_scene(rng, pool):
    """One kind of sound alone, struck now and then with silence between: a
    drum played solo, or some other sound the drum ears must not take."""
    n = int(8.0 * RATE)
    mix = np.zeros(n, dtype=np.float32)
    labels = []
    source = pool["drum_kits"][rng.randint(len(pool["drum_kits"]))]
    kit = pool["kits"][source]
    kinds = [c for c in ("kick", "snare", "hats", "hats pedal") if c in kit] + ["other", "cymbal", "bass"]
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
        if kind in ("kick", "snare", "hats", "hats pedal", "bass"):
            labels.append((t + onset_of(x) / RATE, "hats" if kind == "hats pedal" else kind, 100))
        t += rng.uniform(0.25, 1.2)
    return augment_level(rng, mix), labels, "tempo 0, sparse %s, source %s" % (kind.replace(" ", "_"), source.replace(" ", "_"))


def hats_scene(rng, pool):
    """Hi-hats played alone in a groove, now and then with a cymbal: nothing
    but them reaches the low detector, whose hits here are never a kick."""
    n = int(8.0 * RATE)
    mix = np.zeros(n, dtype=np.float32)
    labels = []
    kits = [k for k in pool["drum_kits"] if "hats" in pool["kits"][k]]
    # Electronic hats, the purest of them, in half the scenes.
    if SYNTH_KIT in kits and rng.rand() < 0.5:
        source = SYNTH_KIT
    else:
        source = kits[rng.randint(len(kits))]
    kit = pool["kits"][source]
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
        labels.append((t + onset_of(x) / RATE, "hats", 100))
    parts = "hats"
    if rng.rand() < 0.3 and pool["cymbals"]:
        parts += " cymbals"
        for k in range(int(8.0 / (16 * step))):
            if rng.rand() < 0.5:
                x = pool["cymbals"][rng.randint(len(pool["cymbals"]))]
                place(mix, x, 0.1 + k * 16 * step, gain * db(rng, -10.0, 0.0))
    labels.sort()
    return augment_level(rng, mix), labels, "tempo 0, sparse %s, source %s" % (parts, source.replace(" ", "_"))


def write_scene(base, mix, labels, description):
    """One scene: its sound, its true onsets (time and class) and how it was made."""
    write_float_wav(base + ".wav", mix)
    with open(base + ".txt", "w") as f:
        for label in labels:
            f.write("%.6f %s %d\n" % (label[0], label[1], label[2] if len(label) > 2 else 100))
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
        isolated = write_isolated(folder, pool, np.random.RandomState(seed * 1000003 + (7920 if test else 1)), test)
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
