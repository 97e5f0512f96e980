#!/usr/bin/env python3
"""Measures `sundae balance merge` on a run too big to play for the measurement.

A balance run of 10,000 players over 100 levels costs hours of CPU to play; its merge is what
a cluster's merge job does at the end. This benchmark plays a small real shard (or takes one
given with --template), forges from it the shards of a run of --players players (each forged
player is a copy of a real one of the same bot and content folder, with the number and seed it
has in the big run, and every manifest is what the shard's own run would write), then runs the
merge and prints its peak memory (resident set, of the merge or the gnuplot it draws the charts
with, whichever is larger) and its time.

    bench/balance_merge.py --players 10000 --levels 100 --shards 50 --work /tmp/merge-bench
    bench/balance_merge.py ... --compare-with /path/to/an/older/sundae

--compare-with merges the same shards with a second program and checks that both wrote the
same three files, byte for byte. The forged shards stay in --work/shards for another run
(--reuse skips the forging).
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PREFIX = re.compile(rb'^\{"content":(\d+),"bot":("(?:[^"\\]|\\.)*"),"number":(\d+),"seed":(\d+),')
MASK = (1 << 64) - 1


def player_seed(run_seed, player):
    """The seed the balance command gives player `player` (app/BalanceCommand.cpp)."""
    z = (run_seed + 0x9E3779B97F4A7C15 * player) & MASK
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    z ^= z >> 31
    return z % 1000000000 + 1


def play_template(sundae, args, folder):
    cmd = [sundae, "--seed", str(args.seed), "balance", "--players", str(args.template_players), "--levels",
           str(args.levels), "--bot", args.bot, "--jobs", str(args.jobs), "--shard", "0/1", "--out", folder]
    print("playing the template shard:", " ".join(cmd), file=sys.stderr)
    subprocess.run(cmd, check=True)


def read_template(folder):
    with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    if manifest["shard"]["count"] != 1:
        sys.exit(f"{folder}: the template must be a whole run (--shard 0/1)")
    pool = {}  # (content, bot) -> the lines of its players, prefix and rest
    with open(os.path.join(folder, "players.jsonl"), "rb") as f:
        for line in f:
            m = PREFIX.match(line)
            if not m:
                sys.exit(f"{folder}/players.jsonl: a line that is not a player's")
            pool.setdefault((int(m.group(1)), m.group(2)), []).append((m.group(1), m.group(2), line[m.end():]))
    return manifest, pool


def forge(manifest, pool, args, shards_dir):
    run = manifest["run"]
    settings = run["settings"]
    settings["players"] = args.players
    contents = len(run["contents"])
    bots = [json.dumps(b).encode() for b in settings["bots"]]
    os.makedirs(shards_dir, exist_ok=True)
    total = 0
    for k in range(args.shards):
        first = args.players * k // args.shards + 1
        last = args.players * (k + 1) // args.shards
        folder = os.path.join(shards_dir, str(k))
        os.makedirs(folder, exist_ok=True)
        digest = hashlib.sha256()
        count = 0
        with open(os.path.join(folder, "players.jsonl"), "wb") as out:
            for c in range(contents):
                for bot in bots:
                    players = pool[(c, bot)]
                    for number in range(first, last + 1):
                        content, name, rest = players[(number - 1) % len(players)]
                        line = (b'{"content":' + content + b',"bot":' + name + b',"number":' +
                                str(number).encode() + b',"seed":' +
                                str(player_seed(settings["seed"], number)).encode() + b',' + rest)
                        out.write(line)
                        digest.update(line)
                        total += len(line)
                        count += 1
        shard = dict(manifest)
        shard["run"] = run
        shard["shard"] = {"index": k, "count": args.shards, "first_player": first, "last_player": last}
        shard["complete"] = True
        shard["players"] = {"file": "players.jsonl", "count": count, "sha256": digest.hexdigest()}
        with open(os.path.join(folder, "manifest.json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(shard, indent=2, ensure_ascii=False) + "\n")
    return total


def merge(sundae, shards_dir, shards, out):
    shutil.rmtree(out, ignore_errors=True)
    cmd = [sundae, "balance", "merge"] + [os.path.join(shards_dir, str(k)) for k in range(shards)] + ["--out", out]
    start = time.monotonic()
    with open(os.path.join(os.path.dirname(out), os.path.basename(out) + ".err"), "w+") as err:
        child = subprocess.Popen(cmd, stderr=err)
        _, status, usage = os.wait4(child.pid, 0)  # this child's own figures, not every child's
        child.returncode = os.waitstatus_to_exitcode(status)
        wall = time.monotonic() - start
        if child.returncode != 0:
            err.seek(0)
            sys.exit(f"{sundae} balance merge failed ({child.returncode}):\n{err.read()}")
    return {"peak_mib": usage.ru_maxrss / 1024, "wall_s": wall, "cpu_s": usage.ru_utime + usage.ru_stime}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sundae", default=os.path.join(HERE, "..", "build-release", "app", "sundae"))
    parser.add_argument("--players", type=int, default=10000, help="players per bot of the forged run")
    parser.add_argument("--levels", type=int, default=100)
    parser.add_argument("--shards", type=int, default=50)
    parser.add_argument("--bot", default="novice,skilled")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--template", help="a whole run's shard folder (--shard 0/1) to copy players from")
    parser.add_argument("--template-players", type=int, default=12, help="players per bot the template plays")
    parser.add_argument("--jobs", type=int, default=6, help="players the template plays at a time")
    parser.add_argument("--work", required=True, help="folder for the template, the shards and the merged files")
    parser.add_argument("--reuse", action="store_true", help="merge the shards forged by an earlier run")
    parser.add_argument("--compare-with", help="a second sundae program to merge the same shards with")
    args = parser.parse_args()

    sundae = os.path.abspath(args.sundae)
    shards_dir = os.path.join(args.work, "shards")
    if not args.reuse:
        template = args.template
        if not template:
            template = os.path.join(args.work, "template")
            shutil.rmtree(template, ignore_errors=True)
            play_template(sundae, args, template)
        manifest, pool = read_template(template)
        if args.players > 0 and args.shards > args.players:
            sys.exit("--shards: at most one shard per player")
        shutil.rmtree(shards_dir, ignore_errors=True)
        start = time.monotonic()
        size = forge(manifest, pool, args, shards_dir)
        print(f"forged {args.shards} shards, {size / 2**20:.0f} MiB of players.jsonl, in "
              f"{time.monotonic() - start:.0f} s", file=sys.stderr)
    runs = [("merge", sundae)] + ([("other", os.path.abspath(args.compare_with))] if args.compare_with else [])
    for name, program in runs:
        out = os.path.join(args.work, name)
        m = merge(program, shards_dir, args.shards, out)
        with open(os.path.join(out, "levels.csv"), "rb") as f:
            rows = sum(1 for _ in f) - 1
        print(f"{program}: {rows} rows merged from {args.shards} shards: peak {m['peak_mib']:.0f} MiB resident, "
              f"{m['wall_s']:.1f} s ({m['cpu_s']:.1f} s of CPU)")
    if args.compare_with:
        for file in ("levels.csv", "summary.csv", "report.html"):
            with open(os.path.join(args.work, "merge", file), "rb") as a, \
                    open(os.path.join(args.work, "other", file), "rb") as b:
                if a.read() != b.read():
                    sys.exit(f"{file} differs between the two programs")
        print("both programs wrote the same levels.csv, summary.csv and report.html")


if __name__ == "__main__":
    main()
