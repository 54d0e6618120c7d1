#!/usr/bin/env python3
"""How much of the game the definitions file covers.

  tools/definitions/coverage.py [--sample N] [--seed S]

Prints, per campaign band, the share of grid words (each word once per band) and of bonus
words with at least one sense, and the share of the word list's tier 1-5 words; with
--sample, N random beginner grid words with what their card would show.
Standard library only; reads assets/dict/definitions.txt, words.txt and levels/campaign.txt.
"""

import argparse
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BANDS = ["beginner", "easy", "medium", "hard", "expert"]
POS = {"n": "noun", "v": "verb", "a": "adjective", "r": "adverb", "p": "pronoun",
       "e": "preposition", "c": "conjunction", "d": "determiner", "i": "exclamation"}


def read_definitions(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 1
    while lines[i].startswith("#"):
        i += 1
    n = int(lines[i].split()[1])
    senses = [line.split("\t") for line in lines[i + 1:i + 1 + n]]
    i += 1 + n
    m = int(lines[i].split()[1])
    words = {}
    for line in lines[i + 1:i + 1 + m]:
        fields = line.split("\t")
        ids = lambda s: [int(x) for x in s.split(",") if x]  # noqa: E731
        own = ids(fields[1])
        forms = [(fields[k], fields[k + 1], ids(fields[k + 2])) for k in range(2, len(fields), 3)]
        words[fields[0]] = (own, forms)
    return senses, words


def has_sense(words, word):
    entry = words.get(word)
    return entry is not None and (entry[0] or any(ids for _, _, ids in entry[1]))


def card(senses, words, word):
    entry = words.get(word)
    if entry is None:
        return ["(no definition)"]
    own, forms = entry
    out = [f"{word} \u2014 {label} of {base}" for label, base, _ in forms]
    shown = own or [i for _, _, ids in forms for i in ids]
    seen = []
    for i in shown:
        if i not in seen:
            seen.append(i)
    for i in seen[:3]:
        s = senses[i]
        line = f"{POS[s[0]]}: {s[1]}"
        if len(s) > 2:
            line += f' ("{s[2]}")'
        out.append(line)
    return out


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--sample", type=int, default=0)
    p.add_argument("--seed", type=int, default=16)
    args = p.parse_args()
    senses, words = read_definitions(os.path.join(ROOT, "assets/dict/definitions.txt"))

    grid = [set() for _ in BANDS]
    bonus = [set() for _ in BANDS]
    ranges = [[None, None] for _ in BANDS]
    with open(os.path.join(ROOT, "assets/levels/campaign.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("|")
            level, band = int(fields[0]), int(fields[1])
            ranges[band][0] = ranges[band][0] or level
            ranges[band][1] = level
            grid[band].update(p.split(",")[0] for p in fields[6].split(";") if p)
            bonus[band].update(w for w in fields[7].split(",") if w)

    def share(ws):
        ok = sum(1 for w in ws if has_sense(words, w))
        return f"{ok}/{len(ws)} = {100.0 * ok / max(1, len(ws)):.2f} %"

    for b, name in enumerate(BANDS):
        print(f"{name:9} levels {ranges[b][0]}-{ranges[b][1]}: grid words {share(grid[b])}, "
              f"bonus words {share(bonus[b])}")
    first = set().union(*grid[:3])
    print(f"levels 1-{ranges[2][1]} grid words: {share(first)}")
    print(f"all campaign grid words: {share(set().union(*grid))}")

    tiers = {}
    with open(os.path.join(ROOT, "assets/dict/words.txt"), encoding="utf-8") as f:
        for line in f:
            word, tier = line.strip().split(",")
            tiers.setdefault(int(tier), []).append(word)
    for t in sorted(tiers):
        print(f"tier {t}: {share(tiers[t])}")
    print(f"tiers 1-5: {share([w for t in range(1, 6) for w in tiers.get(t, [])])}")
    missing = sorted(w for w in first if not has_sense(words, w))
    print(f"levels 1-{ranges[2][1]} grid words without a sense: {' '.join(missing)}")

    if args.sample:
        rng = random.Random(args.seed)
        for word in rng.sample(sorted(grid[0]), args.sample):
            print()
            print(word.upper())
            for line in card(senses, words, word):
                print("  " + line)


if __name__ == "__main__":
    main()
