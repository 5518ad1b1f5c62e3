#!/usr/bin/env bash
# plot_summary.sh DIR
#
# Draws DIR/summary.png from the summary.csv of a batch in DIR, one marker per reaction:
#   left   the mean barrier Bm against the Coulomb parameter z = Z1 Z2 / (A1^1/3 + A2^1/3)
#   right  the excitation energy E* against the proton number of the compound, Z1 + Z2
# Reactions that warned (a non-empty `warnings` column other than 0, where the summary
# has one) are drawn apart; reactions without a value to draw (a shallow pocket, an
# error, nan) are marked along the bottom of each panel at their z and Z1 + Z2. Columns
# are found by their names in the header, so columns may be added or moved.
#
# Exit status: 0 when the picture was drawn, 1 when the summary has no reaction to
# draw, 2 for wrong usage or a missing summary, 3 when gnuplot is not installed.
set -euo pipefail

prog=${0##*/}
usage() {
  echo "usage: $prog DIR" >&2
  echo "Draws DIR/summary.png from DIR/summary.csv, the summary of a capture batch." >&2
  exit 2
}
warn() { echo "$prog: $*" >&2; }

[[ $# -eq 1 ]] || usage
case $1 in -h | --help) usage ;; esac
dir=$1
summary=$dir/summary.csv
if [[ ! -f $summary ]]; then
  warn "$summary not found"
  exit 2
fi
if ! command -v gnuplot >/dev/null 2>&1; then
  warn "gnuplot is not installed (Debian/Ubuntu: apt-get install gnuplot-nox)"
  exit 3
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sorts the rows into drawn.dat (z Bm Zcn E*), warned.dat (the same) and missing.dat
# (z Zcn), and prints the three counts and the rows without a reaction.
awk -v work="$work" '
  # Splits a CSV record into f[1..n], unquoting quoted fields.
  function split_csv(line, f,    n, i, c, quoted, field) {
    n = 1; field = ""; quoted = 0
    for (i = 1; i <= length(line); i++) {
      c = substr(line, i, 1)
      if (quoted && c == "\"" && substr(line, i + 1, 1) == "\"") { field = field "\""; i++ }
      else if (c == "\"") quoted = !quoted
      else if (!quoted && c == ",") { f[n++] = field; field = "" }
      else field = field c
    }
    f[n] = field
    return n
  }
  function number(x) { return x ~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$/ }
  BEGIN { split("A1 Z1 A2 Z2 Bm E*", needed, " ") }
  { sub(/\r$/, "") }
  /^#/ { next }
  !header {
    split_csv($0, names)
    for (i in names) column[names[i]] = i
    for (i = 1; i in needed; i++) if (!(needed[i] in column)) { print "no column " needed[i] > "/dev/stderr"; exit 2 }
    header = 1
    next
  }
  {
    split_csv($0, f)
    a1 = f[column["A1"]]; z1 = f[column["Z1"]]; a2 = f[column["A2"]]; z2 = f[column["Z2"]]
    if (!(number(a1) && number(z1) && number(a2) && number(z2)) || a1 <= 0 || a2 <= 0) {
      unread++
      next
    }
    z = z1 * z2 / (a1 ^ (1 / 3) + a2 ^ (1 / 3))
    zcn = z1 + z2
    bm = f[column["Bm"]]; estar = f[column["E*"]]
    w = ("warnings" in column) ? f[column["warnings"]] : ""
    if (!number(bm) || !number(estar)) {
      print z, zcn > (work "/missing.dat"); missing++
    } else if (w != "" && w != "0") {
      print z, bm, zcn, estar > (work "/warned.dat"); warned++
    } else {
      print z, bm, zcn, estar > (work "/drawn.dat"); drawn++
    }
  }
  END { printf "%d %d %d %d\n", drawn, warned, missing, unread > (work "/counts") }
' "$summary" 2>"$work/awk.err" || {
  warn "$(cat "$work/awk.err") in $summary"
  exit 2
}
read -r drawn warned missing unread <"$work/counts"
if ((drawn + warned + missing == 0)); then
  warn "no reaction to draw in $summary"
  exit 1
fi

if gnuplot -e 'set terminal pngcairo' >/dev/null 2>&1; then
  terminal="pngcairo enhanced size 1200,520 font ',11'"
else
  terminal="png enhanced size 1200,520"
fi

# plot_panel X_COLUMN Y_COLUMN MISSING_X_COLUMN: the plot command of one panel.
plot_panel() {
  local parts=()
  [[ -s $work/drawn.dat ]] &&
    parts+=("'$work/drawn.dat' using $1:$2 with points pointtype 7 pointsize 1 linecolor rgb '#1f5fa8' title 'reactions ($drawn)'")
  [[ -s $work/warned.dat ]] &&
    parts+=("'$work/warned.dat' using $1:$2 with points pointtype 9 pointsize 1.4 linecolor rgb '#e08a00' title 'warned ($warned)'")
  [[ -s $work/missing.dat ]] &&
    parts+=("'$work/missing.dat' using $3:(0.03) axes x1y2 with points pointtype 2 pointsize 1.4 linewidth 2 linecolor rgb '#c00000' title 'no value: shallow pocket or error ($missing)'")
  local IFS=,
  echo "plot ${parts[*]}"
}

# Without a reaction that has values, the left axis has nothing to scale to.
yrange=""
[[ -s $work/drawn.dat || -s $work/warned.dat ]] || yrange="set yrange [0:1]"

if ! gnuplot <<EOF_GNUPLOT 2>"$work/gnuplot.err"; then
set terminal $terminal
set encoding utf8
set output '$work/summary.png'
set grid
set key below horizontal
set y2range [0:1]
unset y2tics
set offsets graph 0.04, graph 0.04, graph 0.08, graph 0.04
$yrange
set multiplot layout 1,2 title "Batch summary: $(basename "$(cd "$dir" && pwd)" | tr -d "'\"^_@&~{}\\\\")"
set xlabel 'z = Z_1Z_2 / (A_1^{1/3} + A_2^{1/3})'
set ylabel 'B_m (MeV)'
$(plot_panel 1 2 1)
set xlabel 'Z_{CN} = Z_1 + Z_2'
set ylabel 'E* (MeV)'
$(plot_panel 3 4 2)
unset multiplot
set output
EOF_GNUPLOT
  warn "gnuplot failed:"
  cat "$work/gnuplot.err" >&2
  exit 1
fi
mv "$work/summary.png" "$dir/summary.png"
echo "$prog: wrote $dir/summary.png: $drawn reactions, $warned warned, $missing without values, $unread lines without a reaction"
