#!/usr/bin/env bash
# plot_run_test.sh PLOT_SCRIPT CAPTURE TABLE_GZ DATA_DIR
#
# Runs tools/plot_run.sh on directories that the program CAPTURE wrote with the nuclide
# table TABLE_GZ (batch directories with their run record, console runs without one) and
# on the files of DATA_DIR, and checks the pictures it draws, their titles, that the
# barrier and pocket it marks are those of the run record, and that it draws no file left
# by an earlier run. Exits 77 (skipped) when gnuplot is not installed.
set -uo pipefail

script=$1
capture=$2
table_gz=$3
data=$4
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
skip_without_gnuplot "; plot_run.sh not tested"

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
expect_no_text() { if grep -qF -- "$2" <<<"$3"; then fail "$1: '$2' shown"; fi; }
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

# The runs: a batch of a complete and a shallow-pocket reaction, with their run records.
gunzip -c "$table_gz" >"$tmp/WS4_Beta4.txt"
printf '16O 208Pb\n80Se 208Pb\n' >"$tmp/reactions.txt"
(cd "$tmp" && "$capture" --batch reactions.txt --out batch --jobs 1 --quiet) ||
  fail "the batch failed"
# batch_copy NAME COPY: a copy of a batch directory, its files' times kept.
batch_copy() { cp -pR "$tmp/batch/$1" "$tmp/$2"; }
# console_run DIR A1 Z1 A2 Z2: a console run in DIR, which then holds no run record.
console_run() {
  mkdir -p "$1" && cp "$tmp/WS4_Beta4.txt" "$1/"
  (cd "$1" && echo "$2 $3 $4 $5" | "$capture" >/dev/null) || fail "console run $*"
}

# --- A complete run (16O + 208Pb): all three pictures, titled with the reaction; the
# barrier and the pocket marked where the run record puts them.
run=$tmp/complete
batch_copy 16O_208Pb complete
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

# --- The record is the source: moved marks in it move the marks drawn, and a run that
# found no barrier has none marked.
sed -i -e 's/^RB0 .*/RB0 11.5 fm/' -e 's/^barrier_found yes/barrier_found no/' "$run/run.txt"
sed -i 's/^Vpocket .*/Vpocket 60.25 MeV/' "$run/run.txt"
plot "edited record" "$run"
expect_line "edited record" "plot_run.sh: pocket V = 60.250 MeV at R = 9.13 fm" "$out"
expect_no_text "edited record" "barrier V =" "$out"
expect_text "edited record" "the run found no barrier: none marked" "$err"

# --- A shallow-pocket run (80Se + 208Pb): only the potential, with the pocket the run
# took (the lowest point at or inside the touching radius, not the curve's dip beyond it).
run=$tmp/shallow
batch_copy 80Se_208Pb shallow
plot "shallow pocket" "$run"
[[ $status -eq 0 ]] || fail "shallow pocket: exit $status"
expect_pictures "shallow pocket" "$run" potential.png
expect_line "shallow pocket" "plot_run.sh: barrier V = 285.440 MeV at R = 13.08 fm" "$out"
expect_line "shallow pocket" "plot_run.sh: pocket V = 284.891 MeV at R = 12.18 fm" "$out"
expect_line "shallow pocket" "plot_run.sh: wrote $run/potential.png: Nucleus-nucleus potential, 80Se + 208Pb" "$out"
[[ -z $err ]] || fail "shallow pocket: notes on standard error"

# --- The complete run's directory, then a console run of 80Se + 208Pb there: the record
# and the files it wrote are left behind, and nothing of 16O + 208Pb is drawn or named.
run=$tmp/console_after_batch
batch_copy 16O_208Pb console_after_batch
(cd "$run" && "$script" . >/dev/null 2>&1)
console_run "$run" 80 34 208 82
plot "console run after a batch" "$run"
[[ $status -eq 0 ]] || fail "console run after a batch: exit $status"
expect_text "console run after a batch" "run.txt is older than Potential.DAT, from an earlier run; not read" "$err"
expect_text "console run after a batch" "sigma_cap.DAT is older than Potential.DAT, from an earlier run; sigma_cap.png skipped" "$err"
expect_text "console run after a batch" "Bdis.dat is older than Potential.DAT" "$err"
expect_text "console run after a batch" "sigma_cap.png is left from an earlier run" "$err"
expect_line "console run after a batch" "plot_run.sh: wrote $run/potential.png: Nucleus-nucleus potential, run console_after_batch" "$out"
expect_no_text "console run after a batch" "16O" "$out"

# --- A file of another run beside a record: the distribution must begin where the
# record says.
run=$tmp/bdis
batch_copy 16O_208Pb bdis
sed -i '1s/^ *[0-9.]*/    60.1234/' "$run/Bdis.dat"
plot "Bdis.dat of another run" "$run"
expect_pictures "Bdis.dat of another run" "$run" potential.png sigma_cap.png
expect_text "Bdis.dat of another run" "Bdis.dat is not of this run (its first row 60.1234, the run record's B_first 54.4533911481032)" "$err"

# --- Console runs, without a run record: Bm from the report record that closes
# sigma_cap.DAT, no barrier or pocket marked, the title from its reaction record.
run=$tmp/console
console_run "$run" 16 8 208 82
plot "console run" "$run"
[[ $status -eq 0 ]] || fail "console run: exit $status"
expect_pictures "console run" "$run" potential.png sigma_cap.png barrier_distribution.png
expect_text "console run" "run.txt not found: the barrier and the pocket are not marked" "$err"
expect_no_text "console run" "V =" "$out"
expect_line "console run" "plot_run.sh: wrote $run/sigma_cap.png: Capture cross section, 16O + 208Pb" "$out"
rm "$run"/*.png
head -n 40 "$run/sigma_cap.DAT" >"$tmp/unfinished" && cat "$tmp/unfinished" >"$run/sigma_cap.DAT"
plot "sigma_cap.DAT without its report record" "$run"
expect_pictures "sigma_cap.DAT without its report record" "$run" potential.png
expect_text "sigma_cap.DAT without its report record" "sigma_cap.DAT holds no report record" "$err"
expect_text "sigma_cap.DAT without its report record" "Bdis.dat cannot be tied to the run" "$err"

# --- A pathological Potential.DAT alone: rows of asterisks and NaN are skipped, the
# missing files skipped without failing.
cp -R "$data/inner_wall" "$tmp/inner_wall"
plot "inner wall" "$tmp/inner_wall"
[[ $status -eq 0 ]] || fail "inner wall: exit $status"
expect_pictures "inner wall" "$tmp/inner_wall" potential.png

# --- Measured points on sigma_cap.png: the columns found by name in any order, a '#'
# line and a blank one skipped, a cross section of 0 (no place on the log axis) and an
# empty uncertainty taken; a file without the columns leaves the picture without points.
run=$tmp/measured
batch_copy 16O_208Pb measured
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
