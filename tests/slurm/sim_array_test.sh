#!/usr/bin/env bash
# The simulator on a real Slurm: starts a single-node Slurm in a scratch folder,
# runs a 4-shard job array with scripts/slurm/sim-array.sh, and checks that the
# merged report equals the one-process report byte for byte (the throughput line
# aside), as text and as JSON; then that a run whose tasks fail still ends, with
# the merge naming a missing shard. Every daemon it started is stopped by PID on
# the way out, whether it passed or not.
#   tests/slurm/sim_array_test.sh BRAWLFIELD
# Exit 77 (ctest: skipped) where Slurm cannot start here.
set -uo pipefail
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
# shellcheck source=../../scripts/slurm/local-slurm.sh
source "$repo/scripts/slurm/local-slurm.sh"

why="$(local_slurm_missing)"
if [ -n "$why" ]; then
  echo "slurm test skipped: Slurm cannot start here: $why"
  exit 77
fi

scratch="$(mktemp -d /tmp/bf-slurm-test-XXXXXX)"
chmod 0755 "$scratch"  # munged, as its own user, reaches its socket through it
daemonPids=()
finish() {
  local status=$?
  daemonPids=("${LOCAL_SLURM_PIDS[@]}")
  local_slurm_stop
  local pid alive=()
  for pid in "${daemonPids[@]}"; do kill -0 "$pid" 2>/dev/null && alive+=("$pid"); done
  if [ "${#alive[@]}" -gt 0 ]; then
    echo "FAIL: daemons still running after the stop: ${alive[*]}"
    status=1
  fi
  if [ "$status" -ne 0 ]; then echo "kept for a look: $scratch"; else rm -rf "$scratch"; fi
  exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*"
  exit 1
}

started=$(date +%s.%N)
local_slurm_start "$scratch/slurm" || fail "the single-node Slurm did not start"
echo "Slurm up in $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s (daemons ${LOCAL_SLURM_PIDS[*]})"

run=(--players 8 --levels 2 --seed 7 --revive decline)
# A space in the run's folder: the job scripts and sbatch's options must quote it.
# Under the internal limit, so the trap stops the daemons before ctest's timeout could strike.
timeout 150 "$repo/scripts/slurm/sim-array.sh" --shards 4 --brawlfield "$bin" --dir "$scratch/the run" --wait -- "${run[@]}" \
  >"$scratch/merged.txt" 2>"$scratch/array.err" || {
  cat "$scratch/array.err"
  fail "the 4-shard array did not finish"
}
cat "$scratch/array.err"
"$bin" sim "${run[@]}" --threads 4 >"$scratch/whole.txt" || fail "the one-process run failed"

# Each task ran its own shard.
for k in 1 2 3 4; do
  grep -q "^shard $k/4: 2 of 8 players in " "$scratch/the run/shard-$k.log" ||
    fail "task $k did not run shard $k/4: $(cat "$scratch/the run/shard-$k.log" 2>&1)"
done

same_but_throughput() {  # WHAT FILE-A FILE-B PATTERN
  local what="$1" a="$2" b="$3" pattern="$4"
  grep -q "$pattern" "$a" || fail "$what: no throughput in $a"
  grep -q "$pattern" "$b" || fail "$what: no throughput in $b"
  if ! cmp -s <(sed "s/$pattern.*//" "$a") <(sed "s/$pattern.*//" "$b"); then
    diff <(sed "s/$pattern.*//" "$a") <(sed "s/$pattern.*//" "$b")
    fail "$what: the merged report differs from the one-process report"
  fi
}
grep -q '^    2 ' "$scratch/merged.txt" || fail "no level 2 in the merged report: $(cat "$scratch/merged.txt")"
same_but_throughput text "$scratch/merged.txt" "$scratch/whole.txt" '^throughput: '
echo "text report: the same, $(wc -c <"$scratch/whole.txt") bytes"

"$bin" sim merge --json "$scratch/the run"/shard-{1,2,3,4}.jsonl >"$scratch/merged.json" || fail "merging as JSON failed"
"$bin" sim "${run[@]}" --threads 4 --json >"$scratch/whole.json" || fail "the one-process JSON run failed"
same_but_throughput json "$scratch/merged.json" "$scratch/whole.json" ',"throughput":'
echo "JSON report: the same, $(wc -c <"$scratch/whole.json") bytes"

# The merge job's balance report is the one-process run's page, byte for byte.
"$bin" sim "${run[@]}" --threads 4 --report "$scratch/whole.html" >/dev/null || fail "the one-process report failed"
cmp -s "$scratch/the run/report.html" "$scratch/whole.html" ||
  fail "the merged balance report differs from the one-process one"
echo "balance report: the same, $(wc -c <"$scratch/whole.html") bytes"

# A folder that holds a run is not written over.
if "$repo/scripts/slurm/sim-array.sh" --shards 4 --brawlfield "$bin" --dir "$scratch/the run" -- "${run[@]}" \
  2>"$scratch/again.err"; then
  fail "a second run into the first one's folder was submitted"
fi
grep -q "holds a run already" "$scratch/again.err" || fail "the second run's refusal: $(cat "$scratch/again.err")"
cmp -s "$scratch/merged.txt" "$scratch/the run/report.txt" || fail "the first run's report changed"

# Tasks that fail (the simulator refuses its options) write no shard: the
# merge still runs, and says which shard is missing.
if timeout 60 "$repo/scripts/slurm/sim-array.sh" --shards 2 --brawlfield "$bin" --dir "$scratch/failed" --wait \
  -- --players 0 >"$scratch/failed.out" 2>"$scratch/failed.err"; then
  fail "a run whose tasks failed reported success"
fi
grep -q "$scratch/failed/shard-1.jsonl: no such file" "$scratch/failed.err" ||
  fail "the failed run's merge does not name the missing shard: $(cat "$scratch/failed.err")"
grep -q -- "--players: wants a whole number" "$scratch/failed/shard-1.log" ||
  fail "the failed task's log does not say why: $(cat "$scratch/failed/shard-1.log")"
echo "a run with failed tasks ends, its merge naming the missing shard"
echo "PASS"
