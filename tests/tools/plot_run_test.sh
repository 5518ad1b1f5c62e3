#!/usr/bin/env bash
# plot_run_test.sh PLOT_SCRIPT DATA_DIR
#
# Runs tools/plot_run.sh on copies of run directories from DATA_DIR and checks the
# pictures it draws, their titles, the barrier and pocket it finds, and that it draws
# no file left by an earlier run. Exits 77 (skipped) when gnuplot is not installed.
set -uo pipefail

script=$1
data=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
skip_without_gnuplot "; plot_run.sh not tested"

# copy_run NAME COPY: a copy of run NAME whose files were all written at the same moment,
# as a run writes them, however long the copying takes.
copy_run() {
  cp -R "$data/$1" "$tmp/$2"
  chmod -R u+w "$tmp/$2"
  find "$tmp/$2" -type f -exec touch -d '2026-01-01 12:00:00' {} +
}

# plot CASE DIR: runs the script on DIR; sets out, err and status.
plot() {
  "$script" "$2" >"$tmp/out" 2>"$tmp/err"
  status=$?
  out=$(<"$tmp/out")
  err=$(<"$tmp/err")
  printf '== %s (exit %d)\n%s\n%s\n' "$1" "$status" "$out" "$err"
}

expect_line() { grep -qxF -- "$2" <<<"$3" || fail "$1: no line '$2'"; }
expect_text() { grep -qF -- "$2" <<<"$3" || fail "$1: no '$2'"; }
expect_pictures() {
  local case=$1 dir=$2 name
  shift 2
  for name in potential.png sigma_cap.png barrier_distribution.png; do
    if [[ " $* " == *" $name "* ]]; then
      is_png "$dir/$name" || fail "$case: $name missing or not a PNG"
    else
      [[ ! -e $dir/$name ]] || fail "$case: $name drawn"
    fi
  done
}

# --- A complete run (16O + 208Pb): all three pictures, titled with the reaction; the
# barrier is the maximum beyond the pocket (76.352 MeV at 11.63 fm), the pocket the minimum.
run=$tmp/complete
copy_run o16_pb208 complete
plot "complete run" "$run"
[[ $status -eq 0 ]] || fail "complete run: exit $status"
expect_pictures "complete run" "$run" potential.png sigma_cap.png barrier_distribution.png
expect_line "complete run" "plot_run.sh: barrier V = 76.352 MeV at R = 11.63 fm" "$out"
expect_line "complete run" "plot_run.sh: pocket V = 59.865 MeV at R = 9.13 fm" "$out"
for picture in "potential.png: Nucleus-nucleus potential" "sigma_cap.png: Capture cross section" \
  "barrier_distribution.png: Barrier distribution"; do
  expect_line "complete run" "plot_run.sh: wrote $run/$picture, 16O + 208Pb" "$out"
done
[[ -z $err ]] || fail "complete run: notes on standard error"

# --- A shallow-pocket run (80Se + 208Pb) in the same directory: it rewrote only
# Potential.DAT, so the 16O + 208Pb files and pictures beside it are not drawn or named.
cp "$data/se80_pb208/Potential.DAT" "$run/Potential.DAT"
plot "shallow pocket after a complete run" "$run"
[[ $status -eq 0 ]] || fail "shallow pocket: exit $status"
expect_line "shallow pocket" "plot_run.sh: wrote $run/potential.png: Nucleus-nucleus potential, run complete" "$out"
for name in sigma_cap barrier_distribution; do
  if grep -q "wrote.*$name" <<<"$out"; then fail "shallow pocket: $name.png redrawn"; fi
done
if grep -q "16O" <<<"$out"; then fail "shallow pocket: a title names the earlier reaction"; fi
expect_text "shallow pocket" \
  "sigma_cap.DAT is from another run (Bcap 16.486 MeV, Potential.DAT gives 0.549 MeV); sigma_cap.png skipped" "$err"
expect_text "shallow pocket" "Bdis.dat cannot be tied to the run without its sigma_cap.DAT" "$err"
expect_text "shallow pocket" "sigma_cap.png is left from an earlier run" "$err"

# --- Files of the same reaction, but written an hour before Potential.DAT: an earlier
# run whose successor stopped after Potential.DAT. The title names the directory as it
# is, underscore and all.
run=$tmp/older_run
copy_run o16_pb208 older_run
touch -d '2026-01-01 11:00:00' "$run/sigma_cap.DAT" "$run/Bdis.dat"
plot "older files" "$run"
[[ $status -eq 0 ]] || fail "older files: exit $status"
expect_pictures "older files" "$run" potential.png
expect_text "older files" "sigma_cap.DAT is 3600 s older than Potential.DAT, from an earlier run" "$err"
expect_line "older files" "plot_run.sh: wrote $run/potential.png: Nucleus-nucleus potential, run older_run" "$out"

# --- A Bdis.dat of another run beside this run's sigma_cap.DAT (a run with no energies
# writes no Bdis.dat records); and a sigma_cap.DAT without its closing record.
run=$tmp/bdis
copy_run o16_pb208 bdis
sed -i '1s/54\.4534/60.1234/' "$run/Bdis.dat"
plot "Bdis.dat of another run" "$run"
expect_pictures "Bdis.dat of another run" "$run" potential.png sigma_cap.png
expect_text "Bdis.dat of another run" \
  "Bdis.dat is from another run (lowest barrier 60.1234 MeV, sigma_cap.DAT gives 54.4495 MeV)" "$err"

run=$tmp/unfinished
copy_run o16_pb208 unfinished
head -n 40 "$data/o16_pb208/sigma_cap.DAT" >"$run/sigma_cap.DAT"
plot "sigma_cap.DAT without summary" "$run"
expect_pictures "sigma_cap.DAT without summary" "$run" potential.png
expect_text "sigma_cap.DAT without summary" "sigma_cap.DAT holds no barrier summary" "$err"

# --- A run with only a pathological Potential.DAT: rows of asterisks and NaN are
# skipped, the inner wall (100 MeV) is higher than the barrier (92 MeV) and must not
# be taken for it; the missing files are skipped without failing.
run=$tmp/inner_wall
copy_run inner_wall inner_wall
plot "inner wall" "$run"
[[ $status -eq 0 ]] || fail "inner wall: exit $status"
expect_pictures "inner wall" "$run" potential.png
expect_line "inner wall" "plot_run.sh: barrier V = 92.000 MeV at R = 7.60 fm" "$out"
expect_line "inner wall" "plot_run.sh: pocket V = 85.000 MeV at R = 7.40 fm" "$out"

# --- Measured points on sigma_cap.png: the columns found by name in any order, a '#'
# line and a blank one skipped, a cross section of 0 (no place on the log axis) and an
# empty uncertainty taken; a file without the columns leaves the picture without points.
run=$tmp/measured
copy_run o16_pb208 measured
printf '# reaction: 16O_208Pb\n\nsigma_mb,subentry,Ecm_MeV,dsigma_mb\n4.3,A,72.43,0.1\n0,A,68,\n26.3,B,74.47,\n' \
  >"$tmp/points.csv"
"$script" --measured "$tmp/points.csv" "$run" >"$tmp/out" 2>"$tmp/err"
status=$?
[[ $status -eq 0 ]] || fail "measured points: exit $status"
expect_pictures "measured points" "$run" potential.png sigma_cap.png barrier_distribution.png
expect_line "measured points" "plot_run.sh: 2 measured points from $tmp/points.csv" "$(<"$tmp/out")"
[[ ! -s $tmp/err ]] || fail "measured points: notes on standard error: $(<"$tmp/err")"
printf 'E,sigma\n70,1\n' >"$tmp/no_columns.csv"
"$script" --measured "$tmp/no_columns.csv" "$run" >"$tmp/out" 2>"$tmp/err"
status=$?
[[ $status -eq 0 ]] || fail "measured file without columns: exit $status"
expect_pictures "measured file without columns" "$run" potential.png sigma_cap.png barrier_distribution.png
expect_text "measured file without columns" "no_columns.csv has no header with Ecm_MeV and sigma_mb" "$(<"$tmp/err")"
"$script" --measured "$tmp/missing.csv" "$run" >/dev/null 2>&1
status=$?
[[ $status -eq 2 ]] || fail "missing measured file: exit $status, expected 2"

# --- Nothing to draw, help and wrong usage.
mkdir "$tmp/empty"
plot "empty run directory" "$tmp/empty"
[[ $status -eq 1 ]] || fail "empty run directory: exit $status, expected 1"
out=$("$script" --help 2>/dev/null)
status=$?
[[ $status -eq 0 ]] || fail "--help: exit $status, expected 0"
expect_text "--help" "usage: plot_run.sh RUN_DIR" "$out"
"$script" >/dev/null 2>&1
status=$?
[[ $status -eq 2 ]] || fail "no argument: exit $status, expected 2"

end_if_failed
echo "plot_run.sh: all checks passed"
