#!/usr/bin/env python3
"""Plays every generated stage with the built-in bot over several seeds and, for each stage that
the bot does not win every time in few enough throws, moves the stage on to its next layout
variant (content/levels/variants.json), until every stage plays well or the rounds run out.

    scripts/tune-levels.py [--build build/release] [--seeds 1-5] [--max-throws 8] [--rounds 40]
    scripts/tune-levels.py --report      # play only, print the results per family
"""
import argparse, concurrent.futures, json, os, re, shutil, subprocess, sys, tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LINE = re.compile(r"^(\S+) (\w+) (\d+): (won|lost|unfinished) in (\d+) throws")


def generate(build):
    subprocess.run([os.path.join(build, "app", "rinkrelay-levelgen")], check=True, stdout=subprocess.DEVNULL)


def play(build, stage, seed):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([os.path.join(build, "app", "rinkrelay"), "--headless", "--stage", stage, "--bot",
                              "--seed", str(seed), "--data-dir", data, "--log-level", "error",
                              "--max-game-seconds", "120"], capture_output=True, text=True, timeout=120).stdout
    for line in out.splitlines():
        m = LINE.match(line)
        if m:
            return m.group(4), int(m.group(5))
    return "error", 0


def play_all(build, stages, seeds):
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for s in stages:
            for seed in seeds:
                jobs[(s, seed)] = pool.submit(play, build, s, seed)
    return {k: f.result() for k, f in jobs.items()}


def family_of(stage):
    return stage.rsplit("_", 1)[0]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    ap.add_argument("--seeds", default="1-5")
    ap.add_argument("--max-throws", type=int, default=8)
    ap.add_argument("--rounds", type=int, default=40)
    ap.add_argument("--report", action="store_true")
    a = ap.parse_args()
    lo, hi = (int(x) for x in a.seeds.split("-"))
    seeds = list(range(lo, hi + 1))
    variants_path = os.path.join(ROOT, "content", "levels", "variants.json")
    variants = json.load(open(variants_path)) if os.path.exists(variants_path) else {}
    gen_dir = os.path.join(ROOT, "content", "levels", "generated")

    def good(results, s):
        return all(results[(s, seed)][0] == "won" and results[(s, seed)][1] <= a.max_throws for seed in seeds)

    generate(a.build)
    stages = sorted(f[:-len(".scene.json")] for f in os.listdir(gen_dir) if f.endswith(".scene.json"))
    results = play_all(a.build, stages, seeds)
    for round_ in range(0 if a.report else a.rounds):
        bad = [s for s in stages if not good(results, s)]
        print(f"round {round_}: {len(bad)} stages to re-roll: {' '.join(bad)}", flush=True)
        if not bad:
            break
        for s in bad:
            variants[s] = variants.get(s, 0) + 1
        with open(variants_path, "w") as f:
            json.dump(dict(sorted(variants.items())), f, indent=1)
            f.write("\n")
        generate(a.build)
        results.update(play_all(a.build, bad, seeds))

    per = {}
    for (s, seed), (result, throws) in results.items():
        fam = per.setdefault("coins" if s.startswith("coins") else "boss" if s.startswith("boss") else "simple", [])
        fam.append((result, throws))
    for fam, rs in sorted(per.items()):
        won = [t for r, t in rs if r == "won"]
        print(f"{fam}: {len(won)}/{len(rs)} won, mean throws {sum(won) / max(len(won), 1):.2f}, max {max(won or [0])}")
    bad = [s for s in stages if not good(results, s)]
    if bad:
        print("still not good:", " ".join(bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
