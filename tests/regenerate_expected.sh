#!/usr/bin/env bash
# regenerate_expected.sh [BUILD_DIR]
#
# Rewrites the stored expected outputs of the tests (tests/data/warning_runs/) from the
# program built in BUILD_DIR (default: build), then says which files changed and shows the
# first lines that differ in each. Run it only after a change meant to alter those outputs,
# and read what it reports before committing them. The reference runs of
# tests/data/reference/ come from elsewhere and are never rewritten.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
stored=tests/data/warning_runs

cmake --build "$build" --target capture warning_run_test
# A run whose warnings or exit status are not the expected ones still fails here.
CAPTURE_REGENERATE_EXPECTED=1 "$build/tests/driver/warning_run_test" \
  --gtest_filter='*WarningRun*' --gtest_brief=1

cd "$root"
changed=$(git status --porcelain --untracked-files=all -- "$stored")
if [[ -z $changed ]]; then
  echo "The expected outputs in $stored are unchanged."
  exit 0
fi
echo "Changed expected outputs in $stored:"
while read -r state path; do
  echo
  if [[ $state == "??" ]]; then
    echo "new: $path"
    continue
  fi
  echo "changed: $path"
  show=cat
  [[ $path == *.gz ]] && show="gzip -dc"
  diff <(git show "HEAD:$path" | $show) <($show "$path") | head -n 20 || true
done <<<"$changed"
