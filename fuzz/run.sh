#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 60), starting from the seed corpus in
# fuzz/corpus/<target>/. New inputs go to build-fuzz/corpus/<target>/, logs and findings
# to build-fuzz/findings/, so the committed seeds stay small. Build first with `make fuzz`.
# Stops with a non-zero status at the first target that reports a finding.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_DIR:-$root/build-fuzz}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
findings="$build/findings"
mkdir -p "$findings"

targets=(free_form_reader_fuzzer field_rendering_fuzzer whole_run_fuzzer table_once_fuzzer
         exfor_reader_fuzzer)
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  log="$findings/$target.log"
  mkdir -p "$corpus"
  echo "== $target: $seconds s"
  # A single input running longer than -timeout is a hang, and so a finding. Inputs of
  # any length up to 4 KiB from the start: the whole run is too slow to grow them.
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
      -max_len=4096 -len_control=0 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "== $target: finding, see $findings" >&2
    exit 1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log"
done
echo "fuzz: ${#targets[@]} passed, 0 failed"
