#!/usr/bin/env bash
# capture-array.sbatch: a batch of reactions as a Slurm job array, one shard per task.
#
#   sbatch --array=1-N [--cpus-per-task=C] capture-array.sbatch REACTIONS [CAPTURE OPTIONS]
#
# The K-th task of an array of N tasks runs
#   capture --batch REACTIONS --shard K/N --jobs C --resume [CAPTURE OPTIONS]
# with C the CPUs Slurm allotted to the task, and writes OUT/summary-K-of-N.csv and its
# reaction directories; `capture --merge OUT` joins the shards once every task is done
# (capture-slurm submits that merge as a job of its own). --resume lets a requeued or
# resubmitted task skip what it finished before.
#
# The environment variable CAPTURE names the program (default: capture on PATH). A task
# whose batch ran but had lines without a result (exit status 1: see the summary's `end`
# column) ends COMPLETED; any other failure ends the task FAILED.
#SBATCH --job-name=capture
#SBATCH --output=capture-%A_%a.out
set -euo pipefail

if [[ $# -lt 1 || -z ${SLURM_ARRAY_TASK_ID:-} ]]; then
  echo "usage: sbatch --array=1-N [--cpus-per-task=C] ${0##*/} REACTIONS [CAPTURE OPTIONS]" >&2
  exit 2
fi
reactions=$1
shift

# Task K of N, whatever the array's first index, as long as it has no gaps.
first=${SLURM_ARRAY_TASK_MIN:-1}
count=${SLURM_ARRAY_TASK_COUNT:?}
if ((SLURM_ARRAY_TASK_MAX - first + 1 != count)); then
  echo "${0##*/}: the array must be one range without gaps, such as --array=1-$count" >&2
  exit 2
fi
shard=$((SLURM_ARRAY_TASK_ID - first + 1))/$count
jobs=${SLURM_CPUS_PER_TASK:-$(nproc)}

echo "capture shard $shard of $reactions on $(hostname -s) with $jobs CPUs"
status=0
"${CAPTURE:-capture}" --batch "$reactions" --shard "$shard" --jobs "$jobs" --resume "$@" || status=$?
if ((status == 1)); then
  echo "some lines of shard $shard ended without a result: see the end column of its summary"
  status=0
fi
exit "$status"
