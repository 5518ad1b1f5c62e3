#!/usr/bin/env bash
# slurm_test.sh BUILD_DIR: a batch on a real Slurm, held against the same batch run here.
#
# Starts munged, slurmctld and slurmd as root with a minimal single-node configuration
# in a temporary directory (installing nothing: Debian's slurm-wlm and munge must be
# there), submits tests/slurm/reactions.txt with tools/slurm/capture-slurm as an array
# of 4 shards and a merge job, waits for them, and checks that the merged summary and
# every reaction directory equal an unsharded local batch byte for byte. Prints the job
# ids and the states of the array tasks. Every daemon it started is stopped on the way
# out, whatever happened.
set -euo pipefail

build=$(cd "${1:?usage: slurm_test.sh BUILD_DIR}" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
shards=4
timeout_seconds=300

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[[ $(id -u) == 0 ]] || fail "run as root: the test starts munged, slurmctld and slurmd"
for command in munged munge unmunge slurmctld slurmd sbatch squeue scontrol sinfo scancel runuser; do
  command -v "$command" >/dev/null || fail "$command not found (Debian: apt-get install slurm-wlm munge)"
done
[[ -x $build/capture && -x $build/make_nuclide_table ]] || fail "build capture and make_nuclide_table first"

work=$(mktemp -d /tmp/capture-slurm-test.XXXXXX)
chmod 755 "$work"

# stop PIDFILE: ends the daemon named in the file, by its pid, and waits for it.
stop() {
  [[ -s $1 ]] || return 0
  local pid
  pid=$(cat "$1")
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
  kill -KILL "$pid" 2>/dev/null || true
}

cleanup() {
  local status=$?
  set +e
  if [[ -f $work/slurm.conf ]] && [[ -s $work/slurmctld.pid ]]; then
    scancel --quiet --user=root 2>/dev/null
  fi
  stop "$work/slurmd.pid"
  stop "$work/slurmctld.pid"
  stop "$work/munge/munged.pid"
  if ((status != 0)); then
    for log in "$work"/log/*.log "$work"/logs/*; do
      [[ -f $log ]] && { echo "--- $log"; tail -n 20 "$log"; }
    done
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A free TCP port on this machine, from a random start.
free_port() {
  local port=$((20000 + RANDOM % 20000))
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  echo "$port"
}

# --- munge, on a socket of its own, as the munge user -------------------------------
install -d -o munge -g munge -m 755 "$work/munge"
runuser -u munge -- munged --socket="$work/munge/munge.socket" --pid-file="$work/munge/munged.pid" \
  --log-file="$work/munge/munged.log" --seed-file="$work/munge/munged.seed"
munge -n -S "$work/munge/munge.socket" | unmunge -S "$work/munge/munge.socket" >/dev/null ||
  fail "munged does not answer"

# --- slurmctld and slurmd ------------------------------------------------------------
host=$(hostname -s)
mkdir -p "$work/state" "$work/spool" "$work/log" "$work/logs" "$work/run"
export SLURM_CONF=$work/slurm.conf
cat >"$SLURM_CONF" <<CONF
ClusterName=capturetest
SlurmctldHost=$host(127.0.0.1)
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
AuthInfo=socket=$work/munge/munge.socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
NodeName=$host NodeAddr=127.0.0.1 CPUs=$(nproc) RealMemory=500 State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
slurmctld -f "$SLURM_CONF"
for _ in $(seq 50); do scontrol ping 2>/dev/null | grep -q UP && break; sleep 0.2; done
slurmd -f "$SLURM_CONF"
state=""
for _ in $(seq 150); do
  state=$(sinfo -h -n "$host" -o %t 2>/dev/null || true)
  [[ $state == idle ]] && break
  sleep 0.2
done
[[ $state == idle ]] || fail "the node is '$state', not idle"
echo "slurm: node $host idle"

# --- the scan, on Slurm and here -----------------------------------------------------
cd "$work/run"
"$build/make_nuclide_table" WS4_Beta4.txt >/dev/null
cp "$source_dir/tests/slurm/reactions.txt" reactions.txt

submitted=$(CAPTURE=$build/capture "$source_dir/tools/slurm/capture-slurm" --shards "$shards" \
  --sbatch "--output=$work/logs/%x-%A_%a.out" reactions.txt --table WS4_Beta4.txt --out sharded)
echo "$submitted"
[[ $submitted =~ array\ job\ ([0-9]+).*merge\ job\ ([0-9]+) ]] || fail "no job ids in: $submitted"
array_job=${BASH_REMATCH[1]}
merge_job=${BASH_REMATCH[2]}

"$build/capture" --batch reactions.txt --table WS4_Beta4.txt --out local --jobs 2 2>/dev/null &&
  fail "the local batch should report the line that holds no reaction"

merge_state=""
for ((waited = 0; waited < timeout_seconds * 5; waited++)); do
  merge_state=$(squeue -h --states=all -j "$merge_job" -o %T 2>/dev/null || true)
  case $merge_state in COMPLETED | FAILED | CANCELLED | TIMEOUT | OUT_OF_MEMORY | NODE_FAIL) break ;; esac
  sleep 0.2
done

echo "array job $array_job, merge job $merge_job"
task_states=$(scontrol -o show job "$array_job" |
  grep -o 'JobId=[0-9]* ArrayJobId=[0-9]* ArrayTaskId=[0-9]*\|JobState=[A-Z_]*\|ExitCode=[0-9:]*' |
  paste -d ' ' - - - | sort -t= -k4 -n)
echo "$task_states"
echo "merge job $merge_job: $merge_state"

# --- the checks ----------------------------------------------------------------------
[[ $(grep -c 'JobState=COMPLETED ExitCode=0:0' <<<"$task_states") == "$shards" ]] ||
  fail "not every one of the $shards array tasks completed"
[[ $merge_state == COMPLETED ]] || fail "the merge job ended $merge_state"
cmp local/summary.csv sharded/summary.csv || fail "the merged summary differs from the local one"
[[ $(ls sharded/summary-*-of-"$shards".csv | wc -l) == "$shards" ]] || fail "shard summaries missing"
diff -r -x "summary-*-of-$shards.csv" local sharded || fail "the reaction directories differ"
echo "slurm test: $shards shards on Slurm equal the local batch byte for byte"
