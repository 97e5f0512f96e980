#!/usr/bin/env python3
"""The bots' figures for the people who tune the levels: how often each bot wins each level,
from fresh data folders, one run per seed, and how soon the idle bot first picks a piece up.

    scripts/bot-figures.py [--seeds 20] [--sundae build-release/app/sundae] [--jobs 4]

Each seed plays three runs from an empty data folder: the novice for 14 levels played, the
skilled bot for 36, the idle bot for 10 (a lost level is replayed, so a run covers fewer level
numbers than it plays). A level's win rate is the share of its plays that were won, replays
included (and, beside it, won without the revive that takes the wrong pieces off). Prints the curve per level number, the rates over levels 1-3, 1-10 and 1-30, and
the smallest first_pickup_s of the idle bot; with --json, the same as one JSON object.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

RUNS = {"novice": 14, "skilled": 36, "idle": 10}


def play(sundae, bot, levels, seed, root):
    data = os.path.join(root, f"{bot}-{seed}")
    cmd = [sundae, "autoplay", "--levels", str(levels), "--seed", str(seed), "--data-dir", data, "--bot", bot]
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if done.returncode != 0:
        sys.exit(f"bot-figures: {' '.join(cmd)} failed with status {done.returncode}")
    return [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]


def rate(lines, first, last, clean=False):
    plays = [l for l in lines if first <= l["level"] <= last]
    won = sum(l["won"] and not (clean and l["revived"]) for l in plays)
    return (won / len(plays), len(plays)) if plays else (None, 0)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--sundae", default=os.path.join(os.path.dirname(__file__), "..", "build-release", "app", "sundae"))
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--json", action="store_true")
    args = parser.parse_args()
    if not os.access(args.sundae, os.X_OK):
        sys.exit(f"bot-figures: no program at {args.sundae} (build it with scripts/build.sh release)")

    lines = {bot: [] for bot in RUNS}
    with tempfile.TemporaryDirectory(prefix="sundae-bot-figures-") as root:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = {pool.submit(play, args.sundae, bot, levels, seed, root): bot
                       for bot, levels in RUNS.items() for seed in range(1, args.seeds + 1)}
            for future, bot in futures.items():
                lines[bot].extend(future.result())

    figures = {"seeds": args.seeds}
    for bot, first, last in [("novice", 1, 3), ("novice", 1, 10), ("skilled", 1, 30), ("idle", 1, 10)]:
        r, n = rate(lines[bot], first, last)
        figures[f"{bot}_levels_{first}_{last}"] = {"win_rate": r, "plays": n,
                                                    "won_without_revive": rate(lines[bot], first, last, True)[0]}
    figures["curve"] = {bot: {str(level): dict(zip(("win_rate", "plays"), rate(lines[bot], level, level)))
                              for level in range(1, 31) if rate(lines[bot], level, level)[1]}
                        for bot in RUNS}
    pickups = [l["first_pickup_s"] for l in lines["idle"] if l["first_pickup_s"] is not None]
    figures["idle_first_pickup_s_min"] = min(pickups) if pickups else None
    figures["idle_levels_without_pickup"] = sum(l["first_pickup_s"] is None for l in lines["idle"])

    if args.json:
        print(json.dumps(figures, indent=2))
        return
    pct = lambda r: "  -  " if r is None else f"{100 * r:4.0f}%"
    print(f"{args.seeds} seeds, fresh data folders")
    for key in ("novice_levels_1_3", "novice_levels_1_10", "skilled_levels_1_30", "idle_levels_1_10"):
        print(f"  {key:22s} {pct(figures[key]['win_rate'])} of {figures[key]['plays']} plays "
              f"({pct(figures[key]['won_without_revive']).strip()} without a revive)")
    print(f"  idle: smallest first_pickup_s {figures['idle_first_pickup_s_min']}, "
          f"{figures['idle_levels_without_pickup']} levels without a pickup")
    print("  level  " + "  ".join(f"{bot:>14s}" for bot in RUNS))
    for level in range(1, 31):
        cells = []
        for bot in RUNS:
            c = figures["curve"][bot].get(str(level))
            cells.append(f"{pct(c['win_rate'])} of {c['plays']:3d}" if c else " " * 14)
        if any(c.strip() for c in cells):
            print(f"  {level:5d}  " + "  ".join(f"{c:>14s}" for c in cells))


if __name__ == "__main__":
    main()
