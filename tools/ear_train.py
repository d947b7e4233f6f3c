#!/usr/bin/python3
"""Trains the ear model's four networks and measures them.

ear_train.py train <data folder> <seed> <table source to write>
    Reads the training scenes' hit records (the analyser's own features, one
    file "<scene>.hits" per scene) and true onsets ("<scene>.txt"), trains the
    kick, snare, hats and bass networks (36 inputs, 32 rectified hidden units,
    one logistic output; kick and bass share the normalisation of the low
    detector's hits) with a fixed seed, writes the table source and prints the
    held-out figures of the trained networks.

ear_train.py evaluate <data folder> <hits extension>
    Measures the probabilities the analyser itself wrote into the test scenes'
    "<scene>.<hits extension>" files, as the ears decide at SENS 0.5.

ear_train.py validate <data folder> <seed>
    Trains on the training scenes with each training source left out in turn
    and measures the networks on the scenes of the source left out.

Figures (tools/ear_measure.py): per class on accented onsets, the detectors'
reach, the F of a classifier that knew the truth, and precision, recall and F
of the hits an ear accepts (probability >= 0.65 - 0.5 x 0.5 = 0.4, then at
most one hit per 70 ms, 40 ms for hats), each matched to at most one true
onset within 30 ms (50 ms for bass).
"""

import glob
import multiprocessing
import os
import sys

import numpy as np

import ear_measure

CLASSES = ["kick", "snare", "hats", "bass"]
DETECTOR_OF = [0, 1, 2, 0]

INPUTS, HIDDEN = 36, 32


def load_set(folder, hits_ext):
    return ear_measure.load(folder, hits_ext)


# Sounds alone after silence are few among the grooves' hits but look unlike
# them (every band rises from nothing); they count this many times over. With
# the hats-alone scenes there are enough of them that twice is plenty: more
# makes the networks favour them over the grooves.
SOLO_WEIGHT = 2.0
# Weight decay (L2 on the weights): a network that leans hard on a few features
# of the training kits misjudges other kits, and sounds unlike any it was shown
# (a lone electronic hi-hat at the kick net) get wild scores.
DECAY = 1e-3
# Hits of the class count this many times over (kick, snare, hats, bass): the
# bass ear missed far more than it mistook, its notes being few among the low
# detector's records.
POSITIVE_WEIGHT = [1.0, 1.0, 1.0, 3.0]


def targets(rows, onsets, net):
    """Each record labelled by the onset its detector fired on: 1 for an
    accented onset of the class, 0 for anything else, and weight 0 for a
    record fired by a ghost note only, which the ears' figures count neither
    way (a soft snare is not "not a snare")."""
    y, w = np.zeros(len(rows)), np.ones(len(rows))
    if len(onsets) and len(rows):
        d = onsets[None, :, 0] - ear_measure.fired_at(rows, net)[:, None]
        by = (d >= ear_measure.FIRED_EARLY) & (d <= ear_measure.FIRED_LATE)
        accented = onsets[:, 1] >= ear_measure.ACCENT
        y = np.any(by & accented[None, :], axis=1).astype(np.float64)
        w[np.any(by & ~accented[None, :], axis=1) & (y == 0)] = 0.0
    return y, w


def dataset(scenes, net):
    """The records of the net's detector with their targets and weights."""
    xs, ys, ws = [], [], []
    for scene in scenes:
        rows = scene.records(net)
        y, w = targets(rows, scene.onsets[CLASSES[net]], net)
        xs.append(rows[:, 10:46])
        ys.append(y)
        parts = scene.parts
        solo = "isolated" in parts or "sparse" in parts
        ws.append(w * (SOLO_WEIGHT if solo else 1.0) * np.where(y > 0, POSITIVE_WEIGHT[net], 1.0))
    x, y, w = np.concatenate(xs), np.concatenate(ys), np.concatenate(ws)
    kept = w > 0
    return x[kept], y[kept], w[kept]


def forward(p, x):
    z = (x - p["mean"]) / p["scale"]
    a = z @ p["W"] + p["b"]
    h = np.maximum(a, 0.0)
    u = h @ p["v"] + p["c"]
    return z, a, h, u


def sigmoid(u):
    return 1.0 / (1.0 + np.exp(-np.clip(u, -60, 60)))


def train_net(x, y, w, mean, scale, rng, epochs=60, batch=256, rate=2e-3, decay=1e-4):
    prior = np.clip(y.mean(), 1e-3, 1 - 1e-3)
    p = dict(mean=mean, scale=scale,
             W=rng.standard_normal((INPUTS, HIDDEN)) * np.sqrt(2.0 / INPUTS),
             b=np.zeros(HIDDEN) + 0.01,
             v=rng.standard_normal(HIDDEN) * np.sqrt(1.0 / HIDDEN),
             c=np.array(np.log(prior / (1 - prior))))
    names = ["W", "b", "v", "c"]
    m = {k: np.zeros_like(p[k]) for k in names}
    s = {k: np.zeros_like(p[k]) for k in names}
    step = 0
    n = len(y)
    for epoch in range(epochs):
        order = rng.permutation(n)
        lr = rate * (0.5 * (1 + np.cos(np.pi * epoch / epochs)))
        for i in range(0, n, batch):
            idx = order[i:i + batch]
            xb, yb, wb = x[idx], y[idx], w[idx]
            z, a, h, u = forward(p, xb)
            g_u = wb * (sigmoid(u) - yb) / len(idx)
            grads = {"v": h.T @ g_u + decay * p["v"], "c": np.array(g_u.sum())}
            g_a = np.outer(g_u, p["v"]) * (a > 0)
            grads["W"] = z.T @ g_a + decay * p["W"]
            grads["b"] = g_a.sum(axis=0)
            step += 1
            for k in names:
                m[k] = 0.9 * m[k] + 0.1 * grads[k]
                s[k] = 0.999 * s[k] + 0.001 * grads[k] ** 2
                mh = m[k] / (1 - 0.9 ** step)
                sh = s[k] / (1 - 0.999 ** step)
                p[k] = p[k] - lr * mh / (np.sqrt(sh) + 1e-8)
    return p


def number(v):
    v = float(np.float32(v))
    if v == 0.0:
        return "0.0f"   # never a negative zero: the same seed writes the same text
    s = "%.9g" % v
    if "." not in s and "e" not in s and "n" not in s:
        s += ".0"
    return s + "f"


def write_table(path, nets, seed, counts):
    values = []
    for p in nets:
        values += list(p["mean"]) + list(p["scale"]) + list(p["W"].reshape(-1)) + list(p["b"]) + list(p["v"]) + [float(p["c"])]
    assert len(values) == 4 * 1289
    rows = []
    for i in range(0, len(values), 6):
        rows.append("    " + ", ".join(number(v) for v in values[i:i + 6]) + ",")
    header = ("// Generated by tools/train-ear-model: do not edit, run the script again.\n"
              "// Four networks (kick, snare, hats, bass), each 36 means, 36 scales, 36 x 32\n"
              "// weights (feature-major), 32 hidden biases, 32 output weights, one output bias;\n"
              "// trained with seed %d on %s hit records of the analyser.\n" % (seed, " / ".join(str(c) for c in counts)))
    with open(path, "w") as f:
        f.write(header)
        f.write('\n#include "glimmora/engine/EarModel.h"\n\nnamespace oska::glimmora::earmodel\n{\n\n')
        f.write("const float nets[kNetCount * kNetSize] = {\n")
        f.write("\n".join(rows))
        f.write("\n};\n\n} // namespace oska::glimmora::earmodel\n")


def train_all(train, rng, epochs=100):
    nets, counts = [], []
    norms = {}
    for net in range(4):
        x, y, w = dataset(train, net)
        det = DETECTOR_OF[net]
        if det not in norms:
            scale = np.maximum(x.std(axis=0), 0.05)
            norms[det] = (x.mean(axis=0), scale)
        mean, scale = norms[det]
        p = train_net(x.astype(np.float64), y, w, mean, scale, rng, epochs=epochs, decay=DECAY)
        nets.append(p)
        counts.append((len(y), int(y.sum())))
    return nets, counts


def probs_of(nets, scenes):
    cache = {}

    def f(net, chosen):
        if net not in cache:
            cache[net] = [sigmoid(forward(nets[net], s.records(net)[:, 10:46])[3]) for s in scenes]
        return [cache[net][k] for k in chosen]
    return f


_validation = None


def left_out(source):
    """The figures on one training source of networks trained without it."""
    train, seed = _validation
    kept = [s for s in train if s.source != source]
    out = [s for s in train if s.source == source]
    nets, _ = train_all(kept, np.random.RandomState(seed), epochs=30)
    return ear_measure.report("left out: %s" % source, out, probs_of(nets, out), by_source=False)


def main():
    mode = sys.argv[1]
    data = sys.argv[2]
    if mode == "train":
        seed, out = int(sys.argv[3]), sys.argv[4]
        train = load_set(os.path.join(data, "train"), "hits")
        test = load_set(os.path.join(data, "test"), "hits")
        nets, counts = train_all(train, np.random.RandomState(seed))
        for net in range(4):
            print("ear model: %s net on %d hits (%d positive)" % (CLASSES[net], counts[net][0], counts[net][1]))
        write_table(out, nets, seed, [c[0] for c in counts])
        print(ear_measure.report("training sources (same-source F):", train, probs_of(nets, train), by_source=False))
        print(ear_measure.report("held-out sources:", test, probs_of(nets, test)))
    elif mode == "evaluate":
        ext = sys.argv[3]
        test = load_set(os.path.join(data, "test"), ext)
        text = ear_measure.report("held-out sources, probabilities from the analyser (%s):" % ext, test)
        print(text)
        with open(os.path.join(data, "figures-%s.txt" % ext), "w") as f:
            f.write(text + "\n")
    elif mode == "validate":
        seed = int(sys.argv[3])
        train = load_set(os.path.join(data, "train"), "hits")
        sources = sorted(set(s.source for s in train if s.source not in ("?", "other", "cymbal", "bass", "melodic")))
        global _validation
        _validation = (train, seed)
        # Six sources at a time, each in a process of its own (one core each).
        with multiprocessing.get_context("fork").Pool(6) as pool:
            for text in pool.imap(left_out, sources):
                print(text, flush=True)
    else:
        sys.exit("usage: ear_train.py train|evaluate|validate ...")


if __name__ == "__main__":
    main()
