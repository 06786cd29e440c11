#!/usr/bin/env python3
"""Makes the game's own figure catalogue: data/Figures.json, data/teamColors.json and
data/teamLogos.json.

Every name is invented: the clubs, their towns and the players. The catalogue covers every
figure type (also figures of two types), every bonus kind with its partners and targets, every
quality, several seasons and editions, left- and right-handed players, hot-or-cold flags and
alternative names. Figure ids stay within 1..899 (900 and up are packs and bundles).

The output depends only on this file: run it again to re-make the data, or with --check to
verify that the data in the repository is what it makes.

    tools/make_figures.py [--out DATA_FOLDER] [--check]
"""

import argparse
import json
import os
import sys

from generated import write_or_check

# ---------------------------------------------------------------- deterministic draws

class Draw:
    """A small fixed generator (64-bit LCG, top bits), the same on every Python."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) & 0xFFFFFFFFFFFFFFFF
        return self.state >> 33

    def below(self, n):
        return self.next() % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def pick(self, items):
        return items[self.below(len(items))]

    def chance(self, percent):
        return self.below(100) < percent


# ---------------------------------------------------------------- clubs
# (logo value, club name, team code, colour); the team code is letters only, so teams stay
# apart by their letters. Second designs of a club's logo carry the code plus a digit.

CLUBS = [
    (1, "Harbour Gulls", "hbg", (32, 96, 160)),
    (2, "Northmere Lynx", "nml", (90, 60, 140)),
    (3, "Ironvale Foxes", "ivf", (200, 90, 30)),
    (4, "Kestrel Bay Skaters", "kbs", (20, 140, 120)),
    (5, "Duskwater Otters", "dwo", (70, 50, 40)),
    (6, "Fernhollow Stags", "fhs", (40, 110, 50)),
    (7, "Saltmarsh Herons", "smh", (150, 170, 190)),
    (8, "Brackwell Badgers", "bwb", (60, 60, 60)),
    (9, "Glimmerford Comets", "gfc", (230, 190, 40)),
    (10, "Tarnby Ravens", "tbr", (25, 25, 45)),
    (11, "Copperlake Beavers", "clb", (170, 100, 60)),
    (12, "Windmoor Hares", "wmh", (210, 200, 170)),
    (13, "Ashcombe Owls", "aco", (120, 100, 80)),
    (14, "Frostholm Walrus", "fhw", (150, 200, 230)),
    (15, "Millbrook Millers", "mbm", (180, 40, 50)),
    (16, "Pinecrest Wolverines", "pcw", (50, 80, 30)),
    (17, "Stoneharbour Mariners", "shm", (10, 60, 110)),
    (18, "Quillon Porcupines", "qlp", (130, 90, 150)),
    (20, "Emberly Salamanders", "ems", (220, 70, 20)),
    (21, "Glenrock Rams", "grr", (110, 110, 130)),
    (22, "Hollowmere Bats", "hmb", (40, 20, 60)),
    (23, "Lanternport Keepers", "lpk", (240, 160, 60)),
    (24, "Marrowfield Boars", "mfb", (100, 40, 30)),
    (25, "Oxwater Cranes", "oxc", (200, 210, 220)),
    (26, "Rivenhold Pikes", "rhp", (60, 130, 90)),
    (27, "Silverbirch Elks", "sbe", (170, 180, 160)),
    (28, "Thornbury Hedgehogs", "tbh", (140, 110, 70)),
    (29, "Umberdale Bisons", "udb", (90, 60, 30)),
    (30, "Vesper Falls Swifts", "vfs", (70, 90, 200)),
    (31, "Whitcliff Puffins", "wcp", (250, 250, 250)),
    (32, "Yarrowby Weasels", "ywb", (190, 140, 90)),
    (33, "Zephyr Point Kites", "zpk", (100, 200, 230)),
]

# Second designs: (logo value, team code of the club whose logo it redraws).
SECOND_DESIGNS = [(39, "hbg"), (40, "nml"), (41, "ivf"), (42, "kbs"), (43, "dwo"), (44, "fhs"), (54, "smh")]

# ---------------------------------------------------------------- players

FIRST_NAMES = [
    "Aren", "Bastiel", "Corvin", "Daxel", "Elio", "Fenn", "Gideo", "Halvar", "Ivo", "Jarek", "Kellan",
    "Lorcan", "Mattis", "Nilo", "Oren", "Pellam", "Quillan", "Rasko", "Soril", "Tamsen", "Ulric",
    "Vesko", "Wrenn", "Yannic", "Zevan", "Anselm", "Brio", "Casimo", "Dorian", "Eskil", "Folke",
    "Garan", "Hesper", "Isak", "Joran", "Kjell", "Linus", "Marek", "Noak", "Orvar", "Petrus",
]
SURNAME_STEMS = [
    "Brask", "Dravo", "Fennik", "Garro", "Hesk", "Jorvo", "Kesta", "Lumo", "Marro", "Nesko",
    "Ostra", "Pellu", "Ravo", "Sarko", "Tervi", "Ulma", "Varro", "Wesko", "Yllo", "Zaro",
]
SURNAME_ENDS = ["vik", "dal", "rin", "mere", "stel", "quist", "holt", "brann", "sko", "wend", "gard", "ley",
                "mont", "ridge", "fell", "tor"]
NICKNAMES = [
    "The Wall", "Ace", "Quickstick", "Iceman Junior", "Lamplighter", "Old Oak", "Sparrow",
    "Boomer", "Foghorn", "Pitchfork", "Snowplough", "Mapmaker", "Lighthouse", "Kettle",
]

# Figure types: (flags, position weight); two-type figures are rarer.
FORWARD, DEFENDER, GOALER = 1, 2, 4

# ---------------------------------------------------------------- bonuses
# Kinds by number: (name, needs partners, actions it may apply to)
SHORT_PASS, FACEOFF, LONG_PASS, PASS, ANY_PASS, SHOT, INTERCEPTION, SHOT_BLOCK = 2, 3, 4, 5, 6, 8, 16, 32
BONUS_KINDS = [
    ("none", False, [0]),
    ("rerollXDice", False, [SHOT, PASS, INTERCEPTION, SHOT_BLOCK]),
    ("changeXDice", False, [SHOT, PASS, SHORT_PASS, LONG_PASS]),
    ("chooseFaceoffPosition", False, [FACEOFF]),
    ("defenseAndForward", False, [0]),
    ("quorvalPair", False, [SHOT, PASS]),
    ("rerollXDiceDuo", True, [SHOT, PASS, ANY_PASS]),
    ("automaticSuccess", False, [SHORT_PASS]),
    ("addDice", False, [SHOT, PASS, FACEOFF, INTERCEPTION]),
    ("addDiceWhenPlayersOnBoard", True, [SHOT, PASS, SHOT_BLOCK]),
    ("changeXDiceWhenPlayersOnBoard", True, [SHOT, ANY_PASS]),
    ("disableFirePucks", False, [SHOT, PASS, INTERCEPTION]),
    ("reduceResult", False, [SHOT, PASS, SHOT_BLOCK]),
    ("reduceResultWhenPlayersOnBoard", True, [SHOT, PASS]),
    ("disableOpponentBonus", False, [SHOT, PASS, INTERCEPTION]),
    ("disableOpponentBonusWhenPlayersOnBoard", True, [SHOT, PASS]),
    ("teamSalaryDiscount", False, [0]),
]
# Kinds whose bonus may be handed to a teammate.
GIVABLE = {1, 2, 8}

SEASONS = [1, 2, 3, 4]
# Editions: special cards; their names begin with "d" so the edition hiding can name them.
EDITIONS = ["dGold", "dFrost", "dHeritage"]

MAX_ID = 899


def player_name(draw, used):
    """A first name and a surname built from syllables, never the same full name twice."""
    for _ in range(10000):
        first = draw.pick(FIRST_NAMES)
        last = draw.pick(SURNAME_STEMS) + draw.pick(SURNAME_ENDS)
        if (first, last) not in used:
            used.add((first, last))
            return first, last
    raise RuntimeError("out of names")


def stats_for(draw, flags, quality):
    boost = quality  # rarer cards are a little stronger
    def stat(base):
        return max(1, min(6, base + draw.between(-1, 1) + (1 if draw.below(4) < boost else 0)))
    if flags & GOALER and not flags & FORWARD:
        return dict(shot=1, **{"pass": stat(2)}, faceoff=1, interception=stat(2), shortpass=stat(3),
                    longpass=stat(2), shotblock=stat(4))
    if flags & FORWARD and not flags & DEFENDER:
        return dict(shot=stat(4), **{"pass": stat(3)}, faceoff=stat(3), interception=stat(1),
                    shortpass=stat(2), longpass=stat(2), shotblock=stat(1))
    if flags & DEFENDER and not flags & FORWARD:
        return dict(shot=stat(2), **{"pass": stat(3)}, faceoff=stat(1), interception=stat(4),
                    shortpass=stat(2), longpass=stat(2), shotblock=stat(3))
    return dict(shot=stat(3), **{"pass": stat(3)}, faceoff=stat(2), interception=stat(3),
                shortpass=stat(2), longpass=stat(2), shotblock=stat(2))


def make_catalogue():
    draw = Draw(20240605)
    used_names = set()
    figures = []
    next_id = [1]

    def new_id():
        i = next_id[0]
        next_id[0] += 1
        if i > MAX_ID:
            raise RuntimeError("figure ids must stay within 1..%d" % MAX_ID)
        return i

    second_design = {code: value for value, code in SECOND_DESIGNS}
    # Position plan of one club's roster: two goalies, three defenders, four forwards, and one
    # player of two types.
    roster_plan = [GOALER, GOALER, DEFENDER, DEFENDER, DEFENDER, FORWARD, FORWARD, FORWARD, FORWARD]
    two_types = [FORWARD | DEFENDER, FORWARD | GOALER, DEFENDER | GOALER]

    rosters = {}
    for ci, (logo_value, club, code, _) in enumerate(CLUBS):
        players = []
        plan = roster_plan + [two_types[ci % len(two_types)]]
        for flags in plan:
            first, last = player_name(draw, used_names)
            players.append({
                "first": first,
                "last": last,
                "flags": flags,
                "number": draw.between(1, 98),
                "lefty": draw.chance(35),
            })
        rosters[code] = players

    bonus_cursor = [1]

    def next_bonus_kind():
        kind = bonus_cursor[0]
        bonus_cursor[0] = kind % 16 + 1
        return kind

    for ci, (logo_value, club, code, _) in enumerate(CLUBS):
        players = rosters[code]
        names = ["%s %s" % (p["first"], p["last"]) for p in players]
        for pi, p in enumerate(players):
            # Each player has a card in one or two seasons.
            seasons = [SEASONS[(ci + pi) % len(SEASONS)]]
            if (ci * 7 + pi) % 4 == 0:
                seasons.append(SEASONS[(ci + pi + 1) % len(SEASONS)])
            for si, season in enumerate(seasons):
                quality = draw.pick([0, 0, 0, 1, 1, 2])
                flags = p["flags"]
                name = names[pi]
                figure = {
                    "id": new_id(),
                    "figuretype": flags,
                    "name": name,
                    "othernames": "",
                    "number": p["number"],
                    "season": season,
                    "edition": "",
                    "years": "%d-%d" % (2000 + season * 3 + draw.below(3), 2003 + season * 3 + draw.below(4)),
                    "code": 1000 + ci * 100 + pi * 10 + si,
                }
                figure.update(stats_for(draw, flags, quality))
                figure["points"] = max(1, min(7, (figure["shot"] + figure["pass"] + figure["interception"] + figure["shotblock"]) // 3 + quality - 1))
                figure.update(bonus_for(draw, next_bonus_kind() if draw.chance(55) else 0, flags, names, pi))
                design = code + "2" if code in second_design and draw.chance(30) else code
                figure["logo"] = design
                figure["isLefty"] = p["lefty"]
                figure["bonusto"] = figure.pop("_bonusto")
                figure["quality"] = quality
                figure["altlogo"] = ""
                figure["hotOrCold"] = False
                figures.append(figure)

    # Edition cards: special editions of some players, each with a nickname as alternative name.
    for ei, edition in enumerate(EDITIONS):
        for k in range(8):
            ci = (ei * 11 + k * 4) % len(CLUBS)
            logo_value, club, code, _ = CLUBS[ci]
            players = rosters[code]
            names = ["%s %s" % (p["first"], p["last"]) for p in players]
            pi = (k * 3 + ei) % len(players)
            p = players[pi]
            figure = {
                "id": new_id(),
                "figuretype": p["flags"],
                "name": names[pi],
                "othernames": NICKNAMES[(ei * 8 + k) % len(NICKNAMES)],
                "number": p["number"],
                "season": SEASONS[k % len(SEASONS)],
                "edition": edition,
                "years": "%d" % (2010 + k),
                "code": 9000 + ei * 100 + k,
            }
            figure.update(stats_for(draw, p["flags"], 3))
            figure["points"] = max(3, min(8, (figure["shot"] + figure["pass"] + figure["interception"] + figure["shotblock"]) // 3 + 2))
            figure.update(bonus_for(draw, next_bonus_kind(), p["flags"], names, pi))
            figure["logo"] = code
            figure["isLefty"] = p["lefty"]
            figure["bonusto"] = figure.pop("_bonusto")
            figure["quality"] = 3
            figure["altlogo"] = "_gold" if edition == "dGold" else ""
            figure["hotOrCold"] = False
            figures.append(figure)

    # Alternative names on ordinary cards: initial and surname, and a pair of players who go by
    # each other's names (the lookup must end on such a cycle).
    for f in figures[::9]:
        if not f["othernames"]:
            first, last = f["name"].split(" ", 1)
            f["othernames"] = "%s. %s" % (first[0], last)
    a, b = figures[3], figures[4]
    a["othernames"] = (a["othernames"] + ", " if a["othernames"] else "") + b["name"]
    b["othernames"] = (b["othernames"] + ", " if b["othernames"] else "") + a["name"]

    # The period's hot and cold players, as a title-data change would mark them.
    for f in figures[5::40]:
        f["hotOrCold"] = True

    return figures


def bonus_for(draw, kind, flags, names, self_index):
    """Bonus members of one card. Kinds tied to a position move to a fitting card's kind."""
    if kind == 3 and not flags & FORWARD:
        kind = 8
    if kind == 7 and not flags & GOALER:
        kind = 1
    name, partners, actions = BONUS_KINDS[kind]
    others = [n for i, n in enumerate(names) if i != self_index]
    duo = ""
    if partners:
        count = 1 + draw.below(2)
        chosen = []
        while len(chosen) < count:
            n = draw.pick(others)
            if n not in chosen:
                chosen.append(n)
        duo = " and ".join(chosen)
    bonusto = ""
    if kind in GIVABLE and draw.chance(35):
        bonusto = draw.pick(others)
    value = 0 if kind in (0, 3, 4, 7) else (1 if kind in (11, 12, 13, 14, 15, 16) else draw.between(1, 2))
    return {
        "bonustype": kind,
        "bonusvalue": value,
        "bonusduo": duo,
        "bonusactiontype": draw.pick(actions),
        "_bonusto": bonusto,
    }


def make_colors():
    table = {}
    second_design = {code: value for value, code in SECOND_DESIGNS}
    for _, _, code, (r, g, b) in CLUBS:
        table[code] = {"r": r, "g": g, "b": b, "a": 255}
        if code in second_design:
            table[code + "2"] = {"r": 255 - r // 2, "g": 255 - g // 2, "b": 255 - b // 2, "a": 255}
    return table


def make_shields():
    return {club: "shield_" + code for _, club, code, _ in CLUBS}


def make_clubs():
    clubs = []
    for value, club, code, _ in CLUBS:
        clubs.append({"logo": "club%02d" % value, "name": club, "team": code})
    for value, code in SECOND_DESIGNS:
        club = next(c for _, c, k, _ in CLUBS if k == code)
        clubs.append({"logo": "club%02d" % value, "name": club, "team": code + "2"})
    return clubs


def render(obj):
    """An object with one member per line; lists with one element per line."""
    def one(value):
        return json.dumps(value, ensure_ascii=False)
    lines = []
    items = list(obj.items())
    for i, (key, value) in enumerate(items):
        comma = "," if i + 1 < len(items) else ""
        if isinstance(value, list):
            inner = ",\n".join("  " + one(v) for v in value)
            lines.append(" %s: [\n%s\n ]%s" % (one(key), inner, comma))
        else:
            lines.append(" %s: %s%s" % (one(key), one(value), comma))
    return "{\n" + "\n".join(lines) + "\n}\n"


def outputs():
    catalogue = {
        "comment": "Made by tools/make_figures.py; every name is invented. \"clubs\" maps the club logos to their teams.",
        "clubs": make_clubs(),
        "figures": make_catalogue(),
    }
    return {
        "Figures.json": render(catalogue),
        "teamColors.json": render(make_colors()),
        "teamLogos.json": render(make_shields()),
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "data"), help="data folder")
    parser.add_argument("--check", action="store_true", help="fail when the files differ from what this makes")
    args = parser.parse_args()
    return write_or_check(args.out, outputs(), args.check, "make_figures.py")


if __name__ == "__main__":
    sys.exit(main())
