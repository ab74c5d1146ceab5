#!/bin/sh
# Plays the levels with the hunter bot declining revives and prints the curve
# against what the layouts are tuned for: a line per level, then per ten levels
# the win rate and the median play time of a won level, then every level outside
# the target band or out of line with its neighbours (the balance report's
# rules), with a won median outside 20 to 60 s, and any stuck player or fighter
# off the floor.
#
#   scripts/tune-report.sh [--players P] [--levels L] [--seed S] [--threads T] [--first-level N]
#
# Uses build/release/brawlfield (cmake --preset release && cmake --build --preset
# release -j3); it reads data/levels from this tree, so a layout rewritten by
# scripts/make-levels.py is played without a rebuild.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${BRAWLFIELD:-$root/build/release/brawlfield}
players=16 levels=50 seed=7 threads=3 first=1
while [ $# -gt 0 ]; do
  case $1 in
    --players) players=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --first-level) first=$2; shift 2 ;;
    *) echo "tune-report.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -x "$bin" ] || { echo "tune-report.sh: no $bin (build the release preset first)" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bin" sim --players "$players" --levels "$levels" --seed "$seed" --threads "$threads" \
  --first-level "$first" --bot hunter --revive decline --json >"$out"
python3 - "$out" <<'EOF'
import json, math, sys

doc = json.loads(open(sys.argv[1]).read().splitlines()[0])
levels = [l for l in doc["levels"] if l["attempts"] > 0]

# The balance report's rules (src/app/sim/report_html.cpp).
def target(n):
    return 0.9 - 0.4 * min(max((n - 1) / 49.0, 0.0), 1.0)

def interval(l):
    z, n = 1.96, l["attempts"]
    p = l["wins"] / n
    scale = 1 + z * z / n
    centre = (p + z * z / (2 * n)) / scale
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / scale
    return max(0.0, centre - half), min(1.0, centre + half)

def median(v):
    v = sorted(v)
    return v[len(v) // 2] if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2

band, line, slow = [], [], []
for i, l in enumerate(levels):
    low, high = interval(l)
    if high < target(l["level"]) - 0.1 or low > target(l["level"]) + 0.1:
        band.append(l["level"])
    near = sorted((j for j in range(len(levels)) if j != i), key=lambda j: abs(j - i))[:4]
    if len(near) >= 2:
        m = median([levels[j]["win_rate"] for j in near])
        if abs(l["win_rate"] - m) > 0.15 and not low <= m <= high:
            line.append(l["level"])
    won = l["median_won_play_time"]
    if won is None or not 20 <= won <= 60:
        slow.append(l["level"])

print("level  attempts  win_rate  target  median_won_s  mean_play_s")
for l in levels:
    won = l["median_won_play_time"]
    marks = ("  band" if l["level"] in band else "") + ("  line" if l["level"] in line else "")
    print(f"{l['level']:>5}  {l['attempts']:>8}  {l['win_rate']:8.3f}  {target(l['level']):6.3f}"
          f"  {won if won is not None else float('nan'):12.1f}  {l['mean_play_time']:11.1f}{marks}")
print()
print("levels     win_rate  target  median_won_s")
for start in range(0, len(levels), 10):
    chunk = levels[start:start + 10]
    attempts = sum(l["attempts"] for l in chunk)
    wins = sum(l["wins"] for l in chunk)
    mid = (chunk[0]["level"] + chunk[-1]["level"]) / 2
    times = [l["median_won_play_time"] for l in chunk if l["median_won_play_time"] is not None]
    print(f"{chunk[0]['level']:>2}-{chunk[-1]['level']:<2}      {wins / attempts:6.3f}   {target(mid):5.3f}"
          f"  {median(times) if times else float('nan'):8.1f}")
print("outside the target band:", band or "none")
print("out of line with the four nearest levels:", line or "none")
print("won median outside 20-60 s:", slow or "none")
print("stuck players:", len(doc["stuck"]) or "none")
for s in doc["stuck"]:
    print(f"  player {s['player']} at level {s['level']}: {s['reason']}")
print("frames with a fighter off the floor:", doc["off_floor"]["frames"])
EOF
