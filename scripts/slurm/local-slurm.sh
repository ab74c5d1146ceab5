# A single-node Slurm on this machine, for the tests and the benchmark: munged,
# slurmctld and slurmd started by hand (no systemd needed), everything they
# keep (key, configuration, state, spool, logs, sockets) in one scratch folder,
# on ports nobody listens on. Source this file, then:
#
#   local_slurm_start DIR   # exports SLURM_CONF; returns 0 once the node is idle
#   ...sbatch, squeue...    # talk to it
#   local_slurm_stop        # cancels its jobs, stops the three daemons by PID
#
# Needs root (slurmd runs jobs as their users; munged runs as `munge`) and
# Debian's slurmctld, slurmd, slurm-client and munge. `local_slurm_missing`
# says why it cannot start here, or nothing when it can.

LOCAL_SLURM_DIR=""
LOCAL_SLURM_PIDS=()

local_slurm_missing() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "not root (slurmd and munged must start as root)"
    return 0
  fi
  local c
  for c in munged mungekey slurmctld slurmd sbatch squeue sinfo scontrol scancel runuser ss; do
    if ! command -v "$c" >/dev/null 2>&1; then
      echo "no $c (scripts/install-deps installs slurmctld, slurmd, slurm-client and munge)"
      return 0
    fi
  done
  if ! id munge >/dev/null 2>&1; then
    echo "no munge user"
    return 0
  fi
}

# A TCP port in 20000-39999 that nothing listens on and `taken` does not hold.
_local_slurm_free_port() {
  local taken="$1" port listening
  listening="$(ss -Htln | awk '{print $4}' | sed 's/.*://')"
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 20000))
    if ! grep -qx "$port" <<<"$listening" && [ "$port" != "$taken" ]; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

_local_slurm_log_tail() {
  local f
  for f in "$LOCAL_SLURM_DIR"/log/*.log; do
    [ -f "$f" ] || continue
    echo "--- $f (last lines)" >&2
    tail -n 15 "$f" >&2
  done
}

local_slurm_start() {
  local dir="$1"
  local why
  why="$(local_slurm_missing)"
  if [ -n "$why" ]; then
    echo "local-slurm: cannot start here: $why" >&2
    return 1
  fi
  mkdir -p "$dir"
  LOCAL_SLURM_DIR="$(cd "$dir" && pwd)"
  # munged wants its socket's folder reachable by all, its key's private.
  chmod 0755 "$LOCAL_SLURM_DIR"
  mkdir -p "$LOCAL_SLURM_DIR"/{munge-key,munge-run,state,spool,run,log}
  chmod 0700 "$LOCAL_SLURM_DIR/munge-key"
  chmod 0755 "$LOCAL_SLURM_DIR/munge-run"
  chown munge: "$LOCAL_SLURM_DIR/munge-key" "$LOCAL_SLURM_DIR/munge-run"
  if ! runuser -u munge -- test -x "$LOCAL_SLURM_DIR/munge-run"; then
    echo "local-slurm: the munge user cannot reach $LOCAL_SLURM_DIR (a folder above it is private)" >&2
    return 1
  fi
  local key="$LOCAL_SLURM_DIR/munge-key/munge.key"
  local socket="$LOCAL_SLURM_DIR/munge-run/munge.socket"
  mungekey --create --keyfile="$key" >/dev/null || return 1
  chown munge: "$key"
  chmod 0400 "$key"
  # munged goes to the background itself; its pid file names it.
  if ! runuser -u munge -- munged --key-file="$key" --socket="$socket" \
      --pid-file="$LOCAL_SLURM_DIR/munge-run/munged.pid" --log-file="$LOCAL_SLURM_DIR/munge-key/munged.log" \
      --seed-file="$LOCAL_SLURM_DIR/munge-key/munged.seed"; then
    echo "local-slurm: munged did not start" >&2
    cat "$LOCAL_SLURM_DIR/munge-key/munged.log" >&2 2>/dev/null
    return 1
  fi
  LOCAL_SLURM_PIDS+=("$(cat "$LOCAL_SLURM_DIR/munge-run/munged.pid")")

  local host ctldPort slurmdPort node
  host="$(hostname -s)"
  ctldPort="$(_local_slurm_free_port "")" || return 1
  slurmdPort="$(_local_slurm_free_port "$ctldPort")" || return 1
  # The node as slurmd sees it: one declared bigger than it is drains.
  node="$(slurmd -C | head -n 1) NodeAddr=127.0.0.1 State=UNKNOWN"
  export SLURM_CONF="$LOCAL_SLURM_DIR/slurm.conf"
  cat >"$SLURM_CONF" <<EOF
ClusterName=bflocal
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$ctldPort
SlurmdPort=$slurmdPort
SlurmUser=root
AuthType=auth/munge
AuthInfo=socket=$socket
MpiDefault=none
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
ReturnToService=2
MailProg=/bin/true
StateSaveLocation=$LOCAL_SLURM_DIR/state
SlurmdSpoolDir=$LOCAL_SLURM_DIR/spool
SlurmctldPidFile=$LOCAL_SLURM_DIR/run/slurmctld.pid
SlurmdPidFile=$LOCAL_SLURM_DIR/run/slurmd.pid
SlurmctldLogFile=$LOCAL_SLURM_DIR/log/slurmctld.log
SlurmdLogFile=$LOCAL_SLURM_DIR/log/slurmd.log
$node
PartitionName=local Nodes=ALL Default=YES MaxTime=INFINITE State=UP
EOF
  slurmctld -D -c -f "$SLURM_CONF" >>"$LOCAL_SLURM_DIR/log/slurmctld.out" 2>&1 &
  LOCAL_SLURM_PIDS+=("$!")
  slurmd -D -f "$SLURM_CONF" >>"$LOCAL_SLURM_DIR/log/slurmd.out" 2>&1 &
  LOCAL_SLURM_PIDS+=("$!")

  local state=""
  for _ in $(seq 1 150); do
    state="$(sinfo -h -o %t 2>/dev/null | head -n 1)"
    [ "$state" = idle ] && return 0
    local pid
    for pid in "${LOCAL_SLURM_PIDS[@]}"; do
      if ! kill -0 "$pid" 2>/dev/null; then
        echo "local-slurm: a daemon (PID $pid) ended while starting" >&2
        _local_slurm_log_tail
        return 1
      fi
    done
    sleep 0.2
  done
  echo "local-slurm: the node did not become idle in 30 s (state '${state:-unknown}')" >&2
  _local_slurm_log_tail
  return 1
}

# Cancels what runs on it, then stops each daemon it started: TERM, then KILL
# after 15 s. Safe to call twice, and after a start that failed half-way.
local_slurm_stop() {
  [ -n "$LOCAL_SLURM_DIR" ] || return 0
  if [ -n "${SLURM_CONF:-}" ] && [ "${#LOCAL_SLURM_PIDS[@]}" -ge 3 ]; then
    scancel --full --quiet --user=root >/dev/null 2>&1 || true
    for _ in $(seq 1 50); do
      [ -z "$(squeue -h -o %i 2>/dev/null)" ] && break
      sleep 0.2
    done
  fi
  local pid left=()
  for pid in "${LOCAL_SLURM_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null && left+=("$pid"); done
  for _ in $(seq 1 75); do
    local still=()
    for pid in "${left[@]}"; do kill -0 "$pid" 2>/dev/null && still+=("$pid"); done
    left=("${still[@]}")
    [ "${#left[@]}" -eq 0 ] && break
    sleep 0.2
  done
  for pid in "${left[@]}"; do
    echo "local-slurm: PID $pid did not stop on TERM; killing it" >&2
    kill -KILL "$pid" 2>/dev/null || true
  done
  # Reap the ones started from this shell.
  wait "${LOCAL_SLURM_PIDS[@]}" 2>/dev/null || true
  LOCAL_SLURM_PIDS=()
  LOCAL_SLURM_DIR=""
}
