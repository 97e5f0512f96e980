#!/usr/bin/env python3
"""Checks that an autoplay run's figures add up and that its saved record is sound.

    build-release/app/sundae autoplay --levels 150 --seed 11 --shop-every 3 --data-dir D > run.jsonl
    build-release/app/sundae save dump D/MySharedData.dat > record.json
    scripts/check-autoplay.py run.jsonl [record.json] [--start-coins N]

The lines: every level's coins are the balance before it plus earned x rate, and a shop
line starts from the balance the level before it left. The record: no list holds an entry
twice, and every list of references is as long as its list of names. Prints what it found
and exits 1 at the first kind of fault it finds, 0 when everything holds.
"""
import argparse
import json
import sys

LISTS = ["Icecreams", "Sauces", "Powders", "Items"]


def check_lines(lines, coins):
    faults = []
    levels = shops = paid_more = 0
    for n, line in enumerate(lines, 1):
        if line.get("shop"):
            shops += 1
            if line["coins_before"] != coins:
                faults.append(f"line {n}: the shop opens with {line['coins_before']} coins, the level before left {coins}")
            coins = line["coins_after"]
            continue
        levels += 1
        expected = coins + line["earned"] * line["rate"]
        if line["coins"] != expected:
            faults.append(f"line {n} (level {line['level']}): {line['coins']} coins, expected {coins} + "
                          f"{line['earned']} x {line['rate']} = {expected}")
        if not 0 <= line["unlock_percent"] <= 99:
            faults.append(f"line {n}: unlock percent {line['unlock_percent']} outside 0 to 99")
        paid_more += line["rate"] > 1
        coins = line["coins"]
    print(f"{levels} levels, {shops} shop visits, {paid_more} levels paid multiplied coins, final balance {coins}")
    return faults


def check_record(record):
    faults = []
    for kind in LISTS:
        names = record.get(f"m_unlocked{kind}Name", [])
        refs = [r.get("instanceID") for r in record.get(f"m_unlocked{kind}", [])]
        for label, values in (("names", names), ("references", refs)):
            twice = sorted({v for v in values if values.count(v) > 1})
            if twice:
                faults.append(f"m_unlocked{kind}: {label} listed twice: {twice}")
        if len(refs) != len(names):
            faults.append(f"m_unlocked{kind}: {len(refs)} references against {len(names)} names")
        print(f"{kind}: {len(names)} names, {len(refs)} references")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("lines", help="the autoplay's standard output")
    parser.add_argument("record", nargs="?", help="the output of `sundae save dump` after the run")
    parser.add_argument("--start-coins", type=int, default=0, help="the balance before the first line")
    args = parser.parse_args()
    try:
        with open(args.lines, encoding="utf-8") as f:
            lines = [json.loads(text) for text in f if text.strip()]
        record = None
        if args.record:
            with open(args.record, encoding="utf-8") as f:
                record = json.load(f)
    except (OSError, ValueError) as e:
        print(f"check-autoplay: {e}", file=sys.stderr)
        return 2
    faults = check_lines(lines, args.start_coins)
    if record is not None:
        faults += check_record(record)
    for fault in faults:
        print(fault)
    print("all figures add up" if not faults else f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
