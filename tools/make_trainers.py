#!/usr/bin/env python3
"""Makes the scripted computer users of the training matches: data/TrainningUsers/league<n>/
trainer<k>.json for the leagues 1 (top) to 8.

Each user fields a team from data/Figures.json: a goalie, two defenders and three forwards whose
points fit the budget of 25, of the quality that suits its league (special editions for league 1,
rare figures for 2 and 3, uncommon for 4 and 5, common for 6 to 8), with three cheap figures on
the bench. The output depends only on this file and the catalogue: run it again to re-make the
data, or with --check to verify that the data in the repository is what it makes.

    tools/make_trainers.py [--data DATA_FOLDER] [--check]
"""

import argparse
import json
import os
import sys

from generated import write_or_check

BUDGET = 25
USERS_PER_LEAGUE = 3
FORWARD, DEFENDER, GOALER = 1, 2, 4
STARTERS = [(GOALER, 1), (DEFENDER, 2), (FORWARD, 3)]
NAMES = ["Coach Aldermoor", "Coach Brinley", "Coach Corvale", "Coach Dunmere", "Coach Elsworth",
         "Coach Fallowby", "Coach Greyholt", "Coach Hartwick"]


def quality_of(league):
    if league == 1:
        return 3
    if league <= 3:
        return 2
    if league <= 5:
        return 1
    return 0


def strength(figure):
    return sum(figure[k] for k in ("shot", "pass", "faceoff", "interception", "shortpass", "longpass", "shotblock"))


def build_team(figures, league, k):
    """Starters of the league's quality (falling back to every quality) that fit the budget,
    strongest first with a different offset for each user, and three cheap bench figures."""
    wanted = quality_of(league)
    chosen = []
    points = 0
    for kind, count in STARTERS:
        for _ in range(count):
            taken_ids = {f["id"] for f in chosen}
            for pool_quality in (wanted, None):
                pool = [f for f in figures if f["figuretype"] & kind and f["id"] not in taken_ids and
                        (pool_quality is None or f["quality"] == pool_quality)]
                # Leave room for the slots still open at two points each.
                open_slots = sum(c for _, c in STARTERS) - len(chosen) - 1
                pool = [f for f in pool if points + f["points"] + 2 * open_slots <= BUDGET]
                if pool:
                    break
            pool.sort(key=lambda f: (-strength(f), f["points"], f["id"]))
            pick = pool[(k * 2 + league + len(chosen)) % min(len(pool), 4)]
            chosen.append(pick)
            points += pick["points"]
    taken_ids = {f["id"] for f in chosen}
    bench = sorted((f for f in figures if f["id"] not in taken_ids), key=lambda f: (f["points"], f["id"]))
    bench_ids = []
    for kind in (GOALER, DEFENDER, FORWARD):
        for f in bench:
            if f["figuretype"] & kind and f["id"] not in bench_ids:
                bench_ids.append(f["id"])
                break
    return [f["id"] for f in chosen] + bench_ids, points


def make(data):
    with open(os.path.join(data, "Figures.json"), encoding="utf-8") as f:
        figures = json.load(f)["figures"]
    out = {}
    for league in range(1, 9):
        for k in range(1, USERS_PER_LEAGUE + 1):
            ids, points = build_team(figures, league, k)
            assert points <= BUDGET, (league, k, points)
            user = {
                "id": league * 100 + k,
                "username": NAMES[(league + k) % len(NAMES)],
                "league": league,
                "team": "trainer",
                "icon": 19,
                "cups": 0,
                "tickets": 0,
                "ownedFigureIDs": ids,
            }
            path = os.path.join("TrainningUsers", "league%d" % league, "trainer%d.json" % k)
            out[path] = json.dumps(user, indent=2) + "\n"
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", default=os.path.join(here, "..", "data"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    return write_or_check(args.data, make(args.data), args.check, "make_trainers.py")


if __name__ == "__main__":
    sys.exit(main())
