#!/usr/bin/env python3
"""Writes the level layouts data/levels/Level0.json .. Level50.json.

The layouts are generated so that the difficulty curve lives in one place and the
files can be rebuilt exactly: every draw comes from a small seeded generator of our
own, not from Python's `random`, whose sequences are not promised across versions.

    scripts/make-levels.py           rewrite the files
    scripts/make-levels.py --check   exit 1 if a committed file differs from what this writes

Coordinates are local to the layout's root: x across the screen, z up the screen,
y up; the floor's top face is y = 0 and its centre is the root. Angles are degrees
about y, 0 facing +z.
"""
import argparse
import json
import math
import pathlib
import re
import sys

LAST_LAYOUT = 50

# A fighter grows at once by several units when it absorbs a heavy kill; walls this
# thick and tall push the grown body back into the arena rather than over or
# through them.
WALL_THICKNESS = 10.0
WALL_HEIGHT = 60.0
# The band a rival must cross before it reaches a wall: deep enough that a fighter
# moving a few centimetres per frame cannot step over it, lifted off the floor and
# kept clear of the wall so that neither touches it at rest.
BAND_DEPTH = 1.0
BAND_GAP = 0.05
BAND_BOTTOM = 0.05
BAND_HEIGHT = 2.5

# Room kept clear around a rival's start: its body at the starting scale is 0.7
# wide (half a diagonal of 0.5), and a first kill grows it by half again.
RIVAL_RADIUS = 1.0
START_CLEARANCE = 0.5     # free space between a rival's start and any band
RIVAL_SPACING = 3.0       # between two rivals' starts: their bodies stay apart
PLAYER_KEEP_OUT = 3.5     # the player starts at the centre
AMONG_FROM = 3            # layouts from here on may hold sword rivals that never grow
AMONG_ONE_IN = 3          # of the sword rivals there, about one in this many
# A boss every few layouts: it waits at the far (north) end, facing the centre.
# Its body at its starting build is 1.8 across.
BOSS_EVERY = 5
BOSS_RADIUS = 1.0
# A slime is wider than a fighter (1.3 across at the starting scale); it keeps
# the rivals' spacing from every other opponent's start.
MONSTER_RADIUS = 1.0
MONSTERS_FROM = 2         # the first layout with a monster
MONSTER_KINDS = 4
# Some rivals bring a pet along, for show: from layout 4 on, on every third
# layout, one pet and one more every 12 layouts. Each trots 2 units toward +x
# and +z of its rival, so only a rival with room there takes one.
PETS_FROM = 4
PETS_EVERY = 3
PETS_MOST = 4
PET_KINDS = 8
PET_OFFSET = (2.0, 2.0)
PET_RADIUS = 0.5


class SplitMix64:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next_u64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def uniform(self, lo, hi):
        return lo + (hi - lo) * (self.next_u64() >> 11) / float(1 << 53)

    def integer(self, lo, hi):  # both ends included
        return lo + self.next_u64() % (hi - lo + 1)


# ---- the difficulty curve ----

def arena_size(n):
    """Floor width (x) and depth (z): portrait, growing every 5 and 10 layouts.

    Fighters start 0.7 units wide and about two tall (scale 4): the first arena is
    some seventeen of them across, room for the giants a level's kills make."""
    width = 12 + 1.2 * (n // 5)
    depth = width + 4 + 1.2 * (n // 10)
    return round(width, 3), round(depth, 3)


def rival_count(n):
    if n == 0:
        return 2  # the tutorial
    if n <= 2:
        return 3
    return min(4 + (n - 3) // 4, 15)


def monster_count(n):
    """None in the tutorial and the first level; one from layout 2, one more every 8."""
    if n < MONSTERS_FROM:
        return 0
    return min(1 + (n - MONSTERS_FROM) // 8, 7)


def obstacle_count(n):
    return min(n // 10, 4)


def role_pool(n):
    """Weapon kinds met so far: the sword alone at first, all five from layout 16."""
    return list(range(1, min(5, 1 + n // 4) + 1))


def skin_range(n):
    return (0, 3) if n == 0 else (0, 31)


# ---- geometry ----

def box(center, size):
    return {"center": [float(round(c, 3)) for c in center], "size": [float(round(s, 3)) for s in size]}


def perimeter_walls(width, depth):
    hx, hz = width / 2, depth / 2
    t, h = WALL_THICKNESS, WALL_HEIGHT
    band_y = BAND_BOTTOM + BAND_HEIGHT / 2
    inset = BAND_GAP + BAND_DEPTH / 2
    walls = [
        ("WallNorth", (0, h / 2, hz + t / 2), (width + 2 * t, h, t),
         (0, band_y, hz - inset), (width, BAND_HEIGHT, BAND_DEPTH)),
        ("WallSouth", (0, h / 2, -hz - t / 2), (width + 2 * t, h, t),
         (0, band_y, -hz + inset), (width, BAND_HEIGHT, BAND_DEPTH)),
        ("WallEast", (hx + t / 2, h / 2, 0), (t, h, depth),
         (hx - inset, band_y, 0), (BAND_DEPTH, BAND_HEIGHT, depth)),
        ("WallWest", (-hx - t / 2, h / 2, 0), (t, h, depth),
         (-hx + inset, band_y, 0), (BAND_DEPTH, BAND_HEIGHT, depth)),
    ]
    return [dict(name=name, **box(c, s), band=box(bc, bs)) for name, c, s, bc, bs in walls]


def obstacles(n, width, depth):
    # Fixed slots a quarter of the way in, off the player's start at the centre.
    slots = [
        ((-width / 4, depth / 4), (2.0, 1.0)),
        ((width / 4, -depth / 4), (2.0, 1.0)),
        ((width / 4, depth / 4), (1.0, 2.0)),
        ((-width / 4, -depth / 4), (1.0, 2.0)),
    ]
    out = []
    for i, ((x, z), (sx, sz)) in enumerate(slots[: obstacle_count(n)]):
        # The band surrounds the block: a rival meets it from whichever side it comes.
        band = box((x, BAND_BOTTOM + BAND_HEIGHT / 2, z),
                   (sx + 2 * BAND_DEPTH, BAND_HEIGHT, sz + 2 * BAND_DEPTH))
        out.append(dict(name=f"Obstacle{i + 1}", **box((x, WALL_HEIGHT / 2, z), (sx, WALL_HEIGHT, sz)),
                        band=band))
    return out


def has_boss(n):
    return n > 0 and n % BOSS_EVERY == 0


def clear_of_bands(x, z, walls, radius=RIVAL_RADIUS):
    r = radius + START_CLEARANCE
    for w in walls:
        (cx, _, cz), (sx, _, sz) = w["band"]["center"], w["band"]["size"]
        if abs(x - cx) < sx / 2 + r and abs(z - cz) < sz / 2 + r:
            return False
    return True


def place_boss(n, width, depth, walls):
    if not has_boss(n):
        return None
    z = round(depth / 2 - BAND_GAP - BAND_DEPTH - BOSS_RADIUS - START_CLEARANCE - 0.5, 1)
    if not clear_of_bands(0.0, z, walls, BOSS_RADIUS):
        sys.exit(f"Level{n}: no room for the boss")
    return {"position": [0.0, 0.0, z], "facing": 180.0}


def place_rivals(n, width, depth, walls, boss=None):
    rng = SplitMix64(0xB4A3F1E1D0000000 + n)
    # A stream of its own, so that marking rivals moves none of them.
    among_rng = SplitMix64(0x5A4D0C3E70000000 + n)
    pool = role_pool(n)
    skin_lo, skin_hi = skin_range(n)
    hx, hz = width / 2, depth / 2
    rivals = []
    for _ in range(rival_count(n)):
        for _attempt in range(10000):
            x = round(rng.uniform(-hx, hx), 1)
            z = round(rng.uniform(-hz, hz), 1)
            if math.hypot(x, z) < PLAYER_KEEP_OUT or not clear_of_bands(x, z, walls):
                continue
            if any(math.hypot(x - o["position"][0], z - o["position"][2]) < RIVAL_SPACING for o in rivals):
                continue
            if boss and math.hypot(x - boss["position"][0], z - boss["position"][2]) < RIVAL_SPACING + BOSS_RADIUS:
                continue
            break
        else:
            sys.exit(f"Level{n}: no room for rival {len(rivals) + 1}")
        # Facing the centre, where the fight begins.
        facing = round(math.degrees(math.atan2(-x, -z))) % 360
        drawn = pool[rng.integer(0, len(pool) - 1)]
        # Every weapon kind met so far is in the arena at least once.
        role = pool[len(rivals)] if len(rivals) < len(pool) else drawn
        rival = {
            "position": [x, 0.0, z],
            "facing": float(facing),
            "role": role,
            "skin": rng.integer(skin_lo, skin_hi),
        }
        if role == 1 and n >= AMONG_FROM and among_rng.integer(1, AMONG_ONE_IN) == 1:
            rival["isAmong"] = True
        rivals.append(rival)
    return rivals


def place_monsters(n, width, depth, walls, rivals, boss=None):
    # A stream of its own, so that adding monsters moves no rival.
    rng = SplitMix64(0x6D0E57E250000000 + n)
    hx, hz = width / 2, depth / 2
    taken = [(o["position"][0], o["position"][2]) for o in rivals]
    monsters = []
    for _ in range(monster_count(n)):
        for _attempt in range(10000):
            x = round(rng.uniform(-hx, hx), 1)
            z = round(rng.uniform(-hz, hz), 1)
            if math.hypot(x, z) < PLAYER_KEEP_OUT or not clear_of_bands(x, z, walls, MONSTER_RADIUS):
                continue
            if any(math.hypot(x - ox, z - oz) < RIVAL_SPACING for ox, oz in taken):
                continue
            if boss and math.hypot(x - boss["position"][0], z - boss["position"][2]) < RIVAL_SPACING + BOSS_RADIUS:
                continue
            break
        else:
            sys.exit(f"Level{n}: no room for monster {len(monsters) + 1}")
        taken.append((x, z))
        facing = round(math.degrees(math.atan2(-x, -z))) % 360
        monsters.append({"position": [x, 0.0, z], "facing": float(facing),
                         "kind": rng.integer(1, MONSTER_KINDS)})
    return monsters


def place_pets(n, walls, rivals):
    if n < PETS_FROM or (n - PETS_FROM) % PETS_EVERY != 0:
        return []
    # A stream of its own, so that pets move no opponent.
    rng = SplitMix64(0x7E75F00D00000000 + n)
    roomy = [i for i, r in enumerate(rivals)
             if clear_of_bands(r["position"][0] + PET_OFFSET[0], r["position"][2] + PET_OFFSET[1], walls, PET_RADIUS)]
    count = min(1 + (n - PETS_FROM) // 12, PETS_MOST, len(roomy))
    pets = []
    for _ in range(count):
        rival = roomy.pop(rng.integer(0, len(roomy) - 1))
        pets.append({"rival": rival, "pet": rng.integer(0, PET_KINDS - 1)})
    return sorted(pets, key=lambda p: p["rival"])


def pets_field(n, walls, rivals):
    """Written only where a rival brings a pet; a missing field reads as none."""
    pets = place_pets(n, walls, rivals)
    return {"pets": pets} if pets else {}


# ---- arena objects and the level's options ----

# A few timed bonus levels: one rival, a field of coins and a clock; when the
# clock runs out the last opponent is taken off the count and the level is won.
BONUS_LEVELS = (7, 17, 27, 37, 47)
BONUS_SECONDS = 20
PADS_FROM = 4             # the first layout with a pair of teleport pads
PAD_CLEARANCE = 3.0       # a pad's centre from any opponent's start: none hops in its first second
PAD_PAIR_APART = 0.4      # of the arena's depth, at least, between the two pads of a pair
PROP_CLEARANCE = 2.0      # a prop's from any start
PROPS_FROM = 1
EXPLOSIVES_FROM = 6
OBJECT_SPACING = 1.8      # between any two pads, props and coins
# The boosters come in one at a time as the player learns the game.
BOOSTER_FROM = {"isBooster1": 1, "isBooster2": 2, "isBooster3": 4}


def is_bonus(n):
    return n in BONUS_LEVELS


def pad_pairs(n):
    return 0 if n < PADS_FROM else min(1 + (n - PADS_FROM) // 16, 3)


def prop_count(n):
    return 0 if n < PROPS_FROM else min(1 + n // 6, 8)


def coin_count(n):
    return 12 + n // 4 if is_bonus(n) else min(3 + n // 4, 15)


def crate_pieces():
    # A box with a darker lid.
    return [box((0, 0.4, 0), (0.8, 0.8, 0.8)), box((0, 0.86, 0), (0.9, 0.12, 0.9))]


def barrel_pieces():
    # Three drums stacked, each its own body when the barrel goes up.
    return [box((0, 0.2 + 0.4 * i, 0), (0.6, 0.38, 0.6)) for i in range(3)]


class Spots:
    """Free places on the floor, clear of the bands, the starts and each other."""

    def __init__(self, rng, width, depth, walls, starts):
        self.rng, self.hx, self.hz, self.walls = rng, width / 2, depth / 2, walls
        self.taken = list(starts)

    def free(self, x, z, near_start):
        if math.hypot(x, z) < PLAYER_KEEP_OUT or not clear_of_bands(x, z, self.walls, radius=0.5):
            return False
        for (ox, oz, is_start) in self.taken:
            if math.hypot(x - ox, z - oz) < (near_start if is_start else OBJECT_SPACING):
                return False
        return True

    def take(self, n, what, near_start=PAD_CLEARANCE, away_from=None, apart=0.0):
        for _attempt in range(10000):
            x = round(self.rng.uniform(-self.hx, self.hx), 1)
            z = round(self.rng.uniform(-self.hz, self.hz), 1)
            if away_from and math.hypot(x - away_from[0], z - away_from[1]) < apart:
                continue
            if self.free(x, z, near_start):
                self.taken.append((x, z, False))
                return x, z
        sys.exit(f"Level{n}: no room for {what}")


def arena_objects(n, width, depth, walls, rivals, monsters, boss):
    # A stream of its own, so that adding objects moves no opponent.
    rng = SplitMix64(0x7E1E9027A0000000 + n)
    starts = [(o["position"][0], o["position"][2], True) for o in rivals + monsters]
    if boss:
        starts.append((boss["position"][0], boss["position"][2], True))
    spots = Spots(rng, width, depth, walls, starts)
    teleports = []
    for _ in range(pad_pairs(n)):
        # The two ends of a pair far apart: a hop crosses the arena.
        a = spots.take(n, "a pad")
        b = spots.take(n, "a pad", away_from=a, apart=PAD_PAIR_APART * depth)
        teleports.append({"position": [a[0], 0.0, a[1]], "teleportTo": [b[0], 0.0, b[1]]})
        teleports.append({"position": [b[0], 0.0, b[1]], "teleportTo": [a[0], 0.0, a[1]]})
    props = []
    for i in range(prop_count(n)):
        x, z = spots.take(n, "a prop", near_start=PROP_CLEARANCE)
        explosive = n >= EXPLOSIVES_FROM and i % 3 == 2
        props.append({"kind": "explosive" if explosive else "breakable", "position": [x, 0.0, z],
                      "facing": float(rng.integer(0, 3) * 90 + 15 if not explosive else 0),
                      "pieces": barrel_pieces() if explosive else crate_pieces(),
                      "coins": min(2 + n // 10, 6)})
    coins = []
    for _ in range(coin_count(n)):
        x, z = spots.take(n, "a coin", near_start=1.0)
        coins.append({"position": [x, 0.0, z]})
    return teleports, props, coins


def level_info(n):
    if is_bonus(n):
        # A short timed level: nothing to buy.
        return {"isBooster1": False, "isBooster2": False, "isBooster3": False, "isBonus": True, "c": BONUS_SECONDS}
    info = {name: n >= first for name, first in BOOSTER_FROM.items()}
    info["isBonus"] = False
    return info


def layout(n):
    width, depth = arena_size(n)
    walls = perimeter_walls(width, depth) + obstacles(n, width, depth)
    boss = place_boss(n, width, depth, walls)
    rivals = place_rivals(n, width, depth, walls, boss)
    monsters = place_monsters(n, width, depth, walls, rivals, boss)
    if is_bonus(n):
        rivals, monsters = rivals[:1], []
    teleports, props, coins = arena_objects(n, width, depth, walls, rivals, monsters, boss)
    return {
        "format": 1,
        "level": n,
        "position": [0.0, 0.0, 0.0],
        "floor": {"size": [width, depth]},
        "walls": walls,
        "opponents": rivals,
        **pets_field(n, walls, rivals),
        "monsters": monsters,
        "boss": boss,
        # Arena objects and the level's options.
        "teleports": teleports,
        "props": props,
        "coins": coins,
        "levelInfo": level_info(n),
    }


def render(doc):
    text = json.dumps(doc, indent=2)
    # Short number lists on one line, so a diff shows the coordinate that moved.
    return re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda m: "[" + re.sub(r",\s+", ", ", m.group(1)) + "]", text) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    parser.add_argument("--out", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent / "data" / "levels")
    args = parser.parse_args()

    stale = []
    if not args.check:
        args.out.mkdir(parents=True, exist_ok=True)
    for n in range(LAST_LAYOUT + 1):
        path = args.out / f"Level{n}.json"
        text = render(layout(n))
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.name)
        else:
            path.write_text(text)
    if stale:
        print("out of date (run scripts/make-levels.py): " + ", ".join(stale))
        return 1
    if not args.check:
        print(f"wrote Level0..Level{LAST_LAYOUT} to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
