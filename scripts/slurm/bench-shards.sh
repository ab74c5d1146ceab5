#!/usr/bin/env bash
# Wall time of one simulator run two ways on this machine: one process on 4
# threads, and a 4-shard Slurm job array (one thread a task) with its merge, on a
# single-node Slurm this script starts and stops (root; see local-slurm.sh).
#   scripts/slurm/bench-shards.sh [--brawlfield BIN] [--repeat R] [-- SIM-OPTIONS]
# Defaults: build/release/brawlfield, 3 rounds, --players 48 --levels 10 --seed 1.
# The Slurm time runs from submitting the array to the merged report in hand:
# scheduling, four launches and the merge are in it. The two ways alternate, and
# each round checks that both reports agree (throughput aside).
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$repo/build/release/brawlfield"
repeat=3
while [ $# -gt 0 ]; do
  case "$1" in
    --brawlfield) bin="${2:?}"; shift 2 ;;
    --repeat) repeat="${2:?}"; shift 2 ;;
    --) shift; break ;;
    *) echo "bench-shards: unknown option '$1'" >&2; exit 2 ;;
  esac
done
run=("$@")
[ ${#run[@]} -gt 0 ] || run=(--players 48 --levels 10 --seed 1)
[ -x "$bin" ] || { echo "bench-shards: no executable $bin" >&2; exit 2; }
# shellcheck source=local-slurm.sh
source "$repo/scripts/slurm/local-slurm.sh"
scratch="$(mktemp -d /tmp/bf-slurm-bench-XXXXXX)"
chmod 0755 "$scratch"
trap 'local_slurm_stop; rm -rf "$scratch"' EXIT
local_slurm_start "$scratch/slurm"

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "run: sim ${run[*]}"
ones=()
arrays=()
slowest=()
for r in $(seq 1 "$repeat"); do
  t=$(now)
  "$bin" sim "${run[@]}" --threads 4 >"$scratch/one.txt"
  ones+=("$(since "$t")")
  t=$(now)
  "$repo/scripts/slurm/sim-array.sh" --shards 4 --threads 1 --brawlfield "$bin" --dir "$scratch/run-$r" --wait \
    -- "${run[@]}" >"$scratch/array.txt" 2>/dev/null
  arrays+=("$(since "$t")")
  # The tasks' own time, from their logs: the rest of the array's is Slurm's.
  slowest+=("$(sed -n 's/.* players in \([0-9.]*\) s wall.*/\1/p' "$scratch/run-$r"/shard-*.log | sort -g | tail -n 1)")
  if ! cmp -s <(grep -v '^throughput: ' "$scratch/one.txt") <(grep -v '^throughput: ' "$scratch/array.txt"); then
    echo "bench-shards: round $r: the two reports differ" >&2
    exit 1
  fi
  echo "round $r: one process on 4 threads ${ones[-1]} s, 4-shard Slurm array and merge ${arrays[-1]} s" \
    "(its slowest task ${slowest[-1]} s)"
done
one=$(printf '%s\n' "${ones[@]}" | median)
array=$(printf '%s\n' "${arrays[@]}" | median)
task=$(printf '%s\n' "${slowest[@]}" | median)
echo "median of $repeat: one process on 4 threads $one s, 4-shard Slurm array and merge $array s" \
  "($(awk -v a="$array" -v b="$one" 'BEGIN { printf "%.2f", a / b }') times; slowest task $task s);" \
  "reports equal but the throughput"
