#!/usr/bin/env bash
# Runs `brawlfield sim` on a Slurm cluster as a job array, one task per shard
# (`sim --shard K/N --out DIR/shard-K.jsonl`, K from SLURM_ARRAY_TASK_ID), and a
# merge job that starts when every task has ended and writes the run's report,
# the same as one process running the whole run would print.
#
# On a cluster:
#   1. Build a release binary on a file system every node mounts. The binary
#      reads the game data (data/levels, data/remote_config.json) from the source
#      tree it was built in, so that tree must be on the shared file system too:
#        cmake --preset release && cmake --build --preset release -j8 --target brawlfield
#   2. From a login node, name a run folder on the shared file system and give the
#      simulator's options after `--`:
#        scripts/slurm/sim-array.sh --shards 16 --threads 8 --dir /shared/runs/seed7 \
#            --sbatch --partition=short --sbatch --time=30:00 \
#            -- --players 512 --levels 50 --seed 7 --revive decline
#   3. The report lands in DIR/report.txt (DIR/report.json with --json among the
#      options) and its balance report, a page with plots, in DIR/report.html; the tasks' logs in DIR/shard-K.log, the merge's in DIR/merge.log.
#      A failed task leaves no shard file, and the merge names the one missing.
#      `--wait` waits for the merge here and prints the report.
# DIR also keeps the two job scripts, so a run can be sent again with sbatch
# (give --output, and the merge its --dependency, on sbatch's command line).
#
# Options:
#   --shards N        tasks in the array (default 4)
#   --threads T       threads of each task, and the CPUs it asks for (default 1)
#   --dir DIR         the run folder (default runs/sim-DATE-TIME under the current one)
#   --brawlfield BIN  the executable (default build/release/brawlfield of this tree)
#   --sbatch ARG      one more sbatch option for both jobs; repeat for more
#   --wait            wait for the merge, print the report, exit with its status
set -euo pipefail

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d' | sed 's/^# \{0,1\}//' >&2
  exit 2
}
die() {
  echo "sim-array: $*" >&2
  exit 2
}

shards=4
threads=1
dir=""
bin="$(cd "$(dirname "$0")/../.." && pwd)/build/release/brawlfield"
sbatchArgs=()
wait=false
while [ $# -gt 0 ]; do
  case "$1" in
    --shards) shards="${2:?--shards wants a number}"; shift 2 ;;
    --threads) threads="${2:?--threads wants a number}"; shift 2 ;;
    --dir) dir="${2:?--dir wants a folder}"; shift 2 ;;
    --brawlfield) bin="${2:?--brawlfield wants the executable}"; shift 2 ;;
    --sbatch) sbatchArgs+=("${2:?--sbatch wants an sbatch option}"); shift 2 ;;
    --wait) wait=true; shift ;;
    --) shift; break ;;
    -h | --help) usage ;;
    *) die "unknown option '$1' (the simulator's options go after --)" ;;
  esac
done
[[ "$shards" =~ ^[1-9][0-9]*$ ]] && [ "$shards" -le 10000 ] || die "--shards wants a whole number from 1 to 10000 (got '$shards')"
[[ "$threads" =~ ^[1-9][0-9]*$ ]] && [ "$threads" -le 1024 ] || die "--threads wants a whole number from 1 to 1024 (got '$threads')"
[ -x "$bin" ] || die "no executable $bin (build it, or name it with --brawlfield)"
bin="$(cd "$(dirname "$bin")" && pwd)/$(basename "$bin")"
command -v sbatch >/dev/null || die "no sbatch here: run this where Slurm's clients are"

# The simulator's options go to every task, but --json is the merge's, and the
# shard, its file and the threads are this script's.
simArgs=()
mergeArgs=()
report=report.txt
for a in "$@"; do
  case "$a" in
    --json) mergeArgs+=(--json); report=report.json ;;
    --shard | --shard=* | --out | --out=* | --threads | --threads=*) die "$a is set by this script" ;;
    *) simArgs+=("$a") ;;
  esac
done

[ -n "$dir" ] || dir="runs/sim-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
# An earlier run's shards or report would be mixed up with this one's: its folder is left alone.
for old in "$dir"/shard-*.jsonl "$dir"/report.txt "$dir"/report.json "$dir"/report.html; do
  if [ -e "$old" ]; then die "$dir holds a run already ($(basename "$old")): name another --dir, or remove that one"; fi
done
# The balance report of the merged run beside the printed one.
mergeArgs+=(--report "$dir/report.html")

q() { printf '%q ' "$@"; }
q1() { printf '%q' "$1"; }
shardFiles=()
for k in $(seq 1 "$shards"); do shardFiles+=("$dir/shard-$k.jsonl"); done

cat >"$dir/shard.sbatch" <<EOF
#!/usr/bin/env bash
#SBATCH --job-name=bf-sim-shard
#SBATCH --array=1-$shards
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=$threads
exec $(q "$bin" sim "${simArgs[@]}") --threads $threads --shard "\${SLURM_ARRAY_TASK_ID}/$shards" --out $(q1 "$dir")/shard-\${SLURM_ARRAY_TASK_ID}.jsonl
EOF
cat >"$dir/merge.sbatch" <<EOF
#!/usr/bin/env bash
#SBATCH --job-name=bf-sim-merge
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
set -e
$(q "$bin" sim merge "${mergeArgs[@]}" "${shardFiles[@]}")> $(q "$dir/$report.part")
mv $(q1 "$dir/$report.part") $(q1 "$dir/$report")
EOF

# The logs' paths go on the command line: an #SBATCH line would split a folder with a space.
array="$(sbatch --parsable --output="$dir/shard-%a.log" "${sbatchArgs[@]}" "$dir/shard.sbatch")"
array="${array%%;*}"
# afterany, not afterok: with a task failed, the merge still runs and names the missing shard.
merge="$(sbatch --parsable --output="$dir/merge.log" "${sbatchArgs[@]}" --dependency="afterany:$array" \
  "$dir/merge.sbatch")"
merge="${merge%%;*}"
echo "sim-array: shards in job array $array (1-$shards), merge in job $merge; report to $dir/$report" >&2

$wait || exit 0

# sbatch --wait polls every 10 s or so; scontrol answers at once.
state=""
unknown=0
while :; do
  line="$(scontrol show job -o "$merge" 2>/dev/null || true)"
  state="$(sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p' <<<"$line")"
  case "$state" in
    PENDING | CONFIGURING | RUNNING | COMPLETING | SUSPENDED | REQUEUED | RESIZING) unknown=0 ;;
    "")
      # Forgotten by the controller (it keeps ended jobs for minutes): the report tells.
      if [ -f "$dir/$report" ]; then state=COMPLETED; break; fi
      unknown=$((unknown + 1))
      if [ "$unknown" -ge 40 ]; then state="unknown to scontrol"; break; fi
      ;;
    *) break ;;
  esac
  sleep 0.25
done
if [ "$state" = COMPLETED ] && [ -f "$dir/$report" ]; then
  cat "$dir/$report"
  exit 0
fi
echo "sim-array: the merge job ended $state:" >&2
cat "$dir/merge.log" >&2 2>/dev/null || true
exit 1
