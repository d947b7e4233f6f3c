#!/usr/bin/python3
"""Measures the ears on scenes: what the analyser's records can reach, what a
classifier that knew the truth would score, and what the networks score.

ear_measure.py <scene folder> <hits extension> [title]

Per class, on accented onsets (velocity 64 and up; softer ones count neither
way: a hit on them is neither right nor wrong), an onset heard within 30 ms
(50 ms for bass):
  ceiling  the share of onsets that some record of the class's detector
           completes on in time at all;
  true F   the F of the ears if each record's probability were 1 when it
           was fired by an onset of the class and 0 otherwise;
  P R F    precision, recall and F of the ears on the probabilities in the
           records, deciding as at SENS 0.5.
Pooled over all scenes, then per source (the scene's "source NAME" word).
"""

import glob
import os
import sys

import numpy as np

CLASSES = ["kick", "snare", "hats", "bass"]
DETECTOR_OF = [0, 1, 2, 0]
GAP = [0.07, 0.07, 0.04, 0.07]
TOLERANCE = [0.030, 0.030, 0.030, 0.050]
THRESHOLD = 0.65 - 0.5 * 0.5
ACCENT = 64
# The detectors' windows at 48000 Hz (ticks of 16 samples), so a record's
# completion time gives the time its detector fired.
WINDOW = [36 * 16 / 48000.0, 60 * 16 / 48000.0, 24 * 16 / 48000.0]
# A record was fired by an onset that lies this close before (or just after) it fired.
FIRED_EARLY, FIRED_LATE = -0.012, 0.004


class Scene:
    def __init__(self, base, ext):
        hits = np.loadtxt(base + "." + ext, ndmin=2) if os.path.getsize(base + "." + ext) else np.zeros((0, 46))
        self.hits = hits
        described = base + ".scene"
        text = open(described).read() if os.path.exists(described) else ""
        words = text.replace(",", " ").split()
        self.parts = words
        self.source = words[words.index("source") + 1] if "source" in words else "?"
        self.onsets = {c: [] for c in CLASSES}
        with open(base + ".txt") as f:
            for line in f:
                w = line.split()
                if len(w) >= 2:
                    self.onsets[w[1]].append((float(w[0]), int(w[2]) if len(w) > 2 else 127))
        self.onsets = {c: np.array(v).reshape(-1, 2) for c, v in self.onsets.items()}

    def records(self, net):
        return self.hits[self.hits[:, 1] == DETECTOR_OF[net]]


def load(folder, ext):
    return [Scene(p[:-4], ext) for p in sorted(glob.glob(os.path.join(folder, "*.txt")))
            if os.path.exists(p[:-4] + "." + ext)]


def fired_at(rows, net):
    return rows[:, 0] - WINDOW[DETECTOR_OF[net]]


def true_labels(rows, onsets, net):
    """1 for each record fired by an onset of the class (any velocity)."""
    if len(onsets) == 0 or len(rows) == 0:
        return np.zeros(len(rows))
    d = onsets[None, :] - fired_at(rows, net)[:, None]
    return np.any((d >= FIRED_EARLY) & (d <= FIRED_LATE), axis=1).astype(np.float64)


def decide(times, probs, net):
    accepted, last = [], -1e9
    for t, q in zip(times, probs):
        if q >= THRESHOLD and t - last >= GAP[net] - 1e-9:
            accepted.append(t)
            last = t
    return accepted


def count(decided, onsets, net):
    """Right and wrong decisions, accented onsets: a decision matched to a soft onset counts neither way."""
    used = np.zeros(len(onsets), dtype=bool)
    right = wrong = 0
    for t in decided:
        if len(onsets):
            d = np.abs(onsets[:, 0] - t)
            d[used] = np.inf
            j = int(np.argmin(d))
            if d[j] <= TOLERANCE[net]:
                used[j] = True
                if onsets[j, 1] >= ACCENT:
                    right += 1
                continue
        wrong += 1
    return right, wrong


def measure(scenes, net, probs=None):
    """probs: a list of per-scene probability arrays for the net's records (None: the records' own)."""
    tp = fp = true = reached = otp = ofp = 0
    for k, s in enumerate(scenes):
        o = s.onsets[CLASSES[net]]
        accented = o[o[:, 1] >= ACCENT] if len(o) else o
        rows = s.records(net)
        p = rows[:, 2 + net] if probs is None else probs[k]
        r, w = count(decide(rows[:, 0], p, net), o, net)
        tp, fp = tp + r, fp + w
        r, w = count(decide(rows[:, 0], true_labels(rows, o[:, 0] if len(o) else o, net), net), o, net)
        otp, ofp = otp + r, ofp + w
        true += len(accented)
        if len(accented) and len(rows):
            d = rows[None, :, 0] - accented[:, None, 0]
            reached += int(np.sum(np.any((d >= -0.005) & (d <= TOLERANCE[net]), axis=1)))

    def f(tp, fp):
        precision = tp / (tp + fp) if tp + fp else 0.0
        recall = tp / true if true else 0.0
        return precision, recall, (2 * precision * recall / (precision + recall) if precision + recall else 0.0)

    precision, recall, score = f(tp, fp)
    return dict(onsets=true, ceiling=reached / true if true else 0.0, oracle=f(otp, ofp)[2],
                precision=precision, recall=recall, f=score)


def lines(scenes, probs_of=None):
    out = []
    for net in range(4):
        probs = None if probs_of is None else probs_of(net)
        r = measure(scenes, net, probs)
        if r["onsets"]:
            out.append("   %-5s ceiling %.3f  true F %.3f   P %.3f  R %.3f  F %.3f   (%d onsets)"
                       % (CLASSES[net], r["ceiling"], r["oracle"], r["precision"], r["recall"], r["f"], r["onsets"]))
    return out


def report(title, scenes, probs_of=None, by_source=True):
    """probs_of(net, chosen scene indices) -> per-scene probabilities, or None."""
    text = [title, "  pooled (%d scenes):" % len(scenes)]
    text += lines(scenes, None if probs_of is None else (lambda net: probs_of(net, range(len(scenes)))))
    if by_source:
        for source in sorted(set(s.source for s in scenes)):
            chosen = [k for k, s in enumerate(scenes) if s.source == source]
            text.append("  %s (%d scenes):" % (source, len(chosen)))
            text += lines([scenes[k] for k in chosen],
                          None if probs_of is None else (lambda net, c=chosen: probs_of(net, c)))
    return "\n".join(text)


if __name__ == "__main__":
    folder, ext = sys.argv[1], sys.argv[2]
    print(report(sys.argv[3] if len(sys.argv) > 3 else folder, load(folder, ext)))
