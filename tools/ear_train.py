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

Figures: per class, precision, recall and F-measure of the hits an ear accepts
(probability >= 0.65 - 0.5 x 0.5 = 0.4, then at most one hit per 70 ms, 40 ms
for hats), each matched to at most one true onset within 30 ms.
"""

import glob
import os
import sys

import numpy as np

CLASSES = ["kick", "snare", "hats", "bass"]
DETECTOR_OF = [0, 1, 2, 0]
GAP = [0.07, 0.07, 0.04, 0.07]
THRESHOLD = 0.65 - 0.5 * 0.5
TOLERANCE = 0.030
# A hit is a positive training example when it completes this long after a true onset.
LABEL_EARLY, LABEL_LATE = -0.005, 0.030

INPUTS, HIDDEN = 36, 32


def load_scene(base, hits_ext):
    hits = np.loadtxt(base + "." + hits_ext, ndmin=2)
    if hits.size == 0:
        hits = np.zeros((0, 46))
    described = base + ".scene"
    parts = open(described).read().split(",")[-1].split() if os.path.exists(described) else []
    onsets = {c: [] for c in CLASSES}
    with open(base + ".txt") as f:
        for line in f:
            t, c = line.split()
            onsets[c].append(float(t))
    return hits, {c: np.array(v) for c, v in onsets.items()}, parts


def load_set(folder, hits_ext):
    return [load_scene(p[:-4], hits_ext) for p in sorted(glob.glob(os.path.join(folder, "*.txt")))]


def labels_for(times, onsets):
    if len(onsets) == 0:
        return np.zeros(len(times))
    d = times[:, None] - onsets[None, :]
    return np.any((d >= LABEL_EARLY) & (d <= LABEL_LATE), axis=1).astype(np.float64)


# Sounds alone after silence are few among the grooves' hits but look unlike
# them (every band rises from nothing); they count this many times over. With
# the hats-alone scenes there are enough of them that twice is plenty: more
# makes the networks favour them over the grooves.
SOLO_WEIGHT = 2.0
# Weight decay (L2 on the weights): a network that leans hard on a few features
# of the training kits misjudges other kits, and sounds unlike any it was shown
# (a lone electronic hi-hat at the kick net) get wild scores.
DECAY = 1e-3


def dataset(scenes, net):
    xs, ys, ws = [], [], []
    for hits, onsets, parts in scenes:
        rows = hits[hits[:, 1] == DETECTOR_OF[net]]
        xs.append(rows[:, 10:46])
        ys.append(labels_for(rows[:, 0], onsets[CLASSES[net]]))
        solo = "isolated" in parts or "sparse" in parts
        ws.append(np.full(len(rows), SOLO_WEIGHT if solo else 1.0))
    return np.concatenate(xs), np.concatenate(ys), np.concatenate(ws)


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


def ear_decisions(hits, net, prob):
    """Completion times of the hits an ear in the net's band accepts."""
    rows = hits[:, 1] == DETECTOR_OF[net]
    times = hits[rows, 0]
    probs = prob[rows] if prob is not None else hits[rows, 2 + net]
    accepted = []
    last = -1e9
    for t, q in zip(times, probs):
        if q >= THRESHOLD and t - last >= GAP[net] - 1e-9:
            accepted.append(t)
            last = t
    return np.array(accepted)


def match(decided, onsets):
    used = np.zeros(len(onsets), dtype=bool)
    tp = 0
    for t in decided:
        if len(onsets) == 0:
            break
        d = np.abs(onsets - t)
        d[used] = np.inf
        j = int(np.argmin(d))
        if d[j] <= TOLERANCE:
            used[j] = True
            tp += 1
    return tp


def figures(scenes, net, probs=None):
    tp = decided = true = reachable = 0
    for k, (hits, onsets, _) in enumerate(scenes):
        o = onsets[CLASSES[net]]
        d = ear_decisions(hits, net, None if probs is None else probs[k])
        tp += match(d, o)
        decided += len(d)
        true += len(o)
        # Onsets that some hit of the detector completes on in time at all.
        rows = hits[hits[:, 1] == DETECTOR_OF[net], 0]
        if len(o) and len(rows):
            d = rows[None, :] - o[:, None]
            reachable += int(np.sum(np.any((d >= LABEL_EARLY) & (d <= TOLERANCE), axis=1)))
    precision = tp / decided if decided else 0.0
    recall = tp / true if true else 0.0
    f = 2 * precision * recall / (precision + recall) if precision + recall else 0.0
    return dict(precision=precision, recall=recall, f=f, onsets=true, decided=decided,
                ceiling=reachable / true if true else 0.0)


def report(title, scenes, probs_of=None):
    lines = [title]
    groups = [("all scenes", lambda parts: True),
              ("grooves without other percussion", lambda parts: "others" not in parts and "isolated" not in parts and "sparse" not in parts),
              ("grooves with other percussion", lambda parts: "others" in parts),
              ("one kind of sound struck now and then", lambda parts: "sparse" in parts),
              ("single sounds after silence", lambda parts: "isolated" in parts)]
    for name, keep in groups:
        chosen = [k for k, s in enumerate(scenes) if keep(s[2])]
        lines.append(" %s (%d):" % (name, len(chosen)))
        lines += report_lines([scenes[k] for k in chosen], probs_of, chosen)
    text = "\n".join(lines)
    print(text)
    return text


def report_lines(scenes, probs_of, chosen):
    lines = []
    for net in range(4):
        every = None if probs_of is None else probs_of(net)
        probs = None if every is None else [every[k] for k in chosen]
        r = figures(scenes, net, probs)
        lines.append("  %-5s  precision %.3f  recall %.3f  F %.3f   (%d onsets, %d accepted, detector reaches %.3f)"
                     % (CLASSES[net], r["precision"], r["recall"], r["f"], r["onsets"], r["decided"], r["ceiling"]))
    return lines


def number(v):
    s = "%.9g" % float(np.float32(v))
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


def main():
    mode = sys.argv[1]
    data = sys.argv[2]
    if mode == "train":
        seed, out = int(sys.argv[3]), sys.argv[4]
        train = load_set(os.path.join(data, "train"), "hits")
        test = load_set(os.path.join(data, "test"), "hits")
        rng = np.random.RandomState(seed)
        nets, counts = [], []
        norms = {}
        for net in range(4):
            x, y, w = dataset(train, net)
            det = DETECTOR_OF[net]
            if det not in norms:
                scale = np.maximum(x.std(axis=0), 0.05)
                norms[det] = (x.mean(axis=0), scale)
            mean, scale = norms[det]
            p = train_net(x.astype(np.float64), y, w, mean, scale, rng, epochs=100, decay=DECAY)
            nets.append(p)
            counts.append(len(y))
            print("ear model: %s net on %d hits (%d positive)" % (CLASSES[net], len(y), int(y.sum())))
        write_table(out, nets, seed, counts)

        def probs_of(scenes):
            def f(net):
                out = []
                for hits, _, _ in scenes:
                    _, _, _, u = forward(nets[net], hits[:, 10:46])
                    out.append(sigmoid(u))
                return out
            return f

        report("training scenes (trained networks):", train, probs_of(train))
        report("held-out kits (trained networks):", test, probs_of(test))
    elif mode == "evaluate":
        ext = sys.argv[3]
        test = load_set(os.path.join(data, "test"), ext)
        text = report("held-out kits, probabilities from the analyser (%s):" % ext, test)
        with open(os.path.join(data, "figures-%s.txt" % ext), "w") as f:
            f.write(text + "\n")
    else:
        sys.exit("usage: ear_train.py train|evaluate ...")


if __name__ == "__main__":
    main()
