#!/usr/bin/env bash
# plot_run_test.sh PLOT_SCRIPT DATA_DIR
#
# Runs tools/plot_run.sh on copies of run directories from DATA_DIR and checks the
# pictures it draws and the barrier and pocket it finds. Exits 77 (skipped) when
# gnuplot is not installed.
set -uo pipefail

script=$1
data=$2

if ! command -v gnuplot >/dev/null 2>&1; then
  echo "SKIPPED: gnuplot is not installed (apt-get install gnuplot-nox); plot_run.sh not tested"
  exit 77
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# A PNG file starts with the bytes 89 50 4E 47 0D 0A 1A 0A.
is_png() {
  [[ -s $1 ]] && [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]]
}

copy_run() {
  cp -R "$data/$1" "$tmp/$1"
  chmod -R u+w "$tmp/$1"
}

# --- A complete run (16O + 208Pb): all three pictures; the barrier is the
# maximum beyond the pocket (76.352 MeV at 11.63 fm), the pocket the minimum.
copy_run o16_pb208
if ! out=$("$script" "$tmp/o16_pb208" 2>&1); then fail "complete run: non-zero exit"; fi
echo "$out"
for png in sigma_cap.png potential.png barrier_distribution.png; do
  is_png "$tmp/o16_pb208/$png" || fail "complete run: $png missing or not a PNG"
done
grep -qx 'plot_run.sh: barrier V = 76.352 MeV at R = 11.63 fm' <<<"$out" ||
  fail "complete run: wrong or no barrier"
grep -qx 'plot_run.sh: pocket V = 59.865 MeV at R = 9.13 fm' <<<"$out" ||
  fail "complete run: wrong or no pocket"

# --- A run with only a pathological Potential.DAT: rows of asterisks and NaN are
# skipped, the inner wall (100 MeV) is higher than the barrier (92 MeV) and must not
# be taken for it; the missing files are skipped without failing.
copy_run inner_wall
if ! out=$("$script" "$tmp/inner_wall" 2>&1); then fail "inner wall: non-zero exit"; fi
echo "$out"
is_png "$tmp/inner_wall/potential.png" || fail "inner wall: potential.png missing or not a PNG"
[[ ! -e $tmp/inner_wall/sigma_cap.png ]] || fail "inner wall: sigma_cap.png drawn without data"
grep -qx 'plot_run.sh: barrier V = 92.000 MeV at R = 7.60 fm' <<<"$out" ||
  fail "inner wall: wrong or no barrier"
grep -qx 'plot_run.sh: pocket V = 85.000 MeV at R = 7.40 fm' <<<"$out" ||
  fail "inner wall: wrong or no pocket"

# --- Nothing to draw, and wrong usage.
mkdir "$tmp/empty"
"$script" "$tmp/empty" >/dev/null 2>&1
status=$?
[[ $status -eq 1 ]] || fail "empty run directory: exit $status, expected 1"
"$script" >/dev/null 2>&1
status=$?
[[ $status -eq 2 ]] || fail "no argument: exit $status, expected 2"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "plot_run.sh: all checks passed"
