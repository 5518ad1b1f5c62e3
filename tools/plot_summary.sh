#!/usr/bin/env bash
# plot_summary.sh [--title TITLE] [--labels] DIR
#
# Draws DIR/summary.png from the summary.csv of a batch in DIR, one marker per reaction:
#   left   the barrier centre Bm against the Coulomb parameter z = Z1 Z2 / (A1^1/3 + A2^1/3)
#   right  the excitation energy E* against the proton number of the compound, Z1 + Z2
# Reactions that warned (a non-empty `warnings` column other than 0, where the summary
# has one) are drawn apart, and the axes fit the reactions without warnings, so that one
# reaction far off cannot squeeze the others: warned ones beyond the axes are counted in
# the key. Reactions without a value to draw (a shallow pocket, an error, nan) are marked
# along the bottom of each panel at their z and Z1 + Z2. Columns are found by their names
# in the header, so columns may be added or moved. The title is TITLE, by default
# "Batch summary: DIR" with DIR as given. --labels writes each drawn reaction's name
# (the `reaction` column) beside its marker, for a scan of a few reactions.
#
# Exit status: 0 when the picture was drawn or the usage shown (--help), 1 when the
# summary has no reaction to draw, 2 for wrong usage or a missing summary, 3 when
# gnuplot or python3 is not installed.
set -euo pipefail

prog=${0##*/}
usage() {
  echo "usage: $prog [--title TITLE] [--labels] DIR"
  echo "Draws DIR/summary.png from DIR/summary.csv, the summary of a capture batch,"
  echo "titled TITLE (default: \"Batch summary: DIR\"); --labels names each reaction drawn."
}
warn() { echo "$prog: $*" >&2; }

title=""
labels=0
while [[ $# -gt 0 ]]; do
  case $1 in
    -h | --help)
      usage
      exit 0
      ;;
    --title)
      [[ $# -ge 2 ]] || { usage >&2; exit 2; }
      title=$2
      shift 2
      ;;
    --labels)
      labels=1
      shift
      ;;
    *) break ;;
  esac
done
if [[ $# -ne 1 ]]; then
  usage >&2
  exit 2
fi
dir=$1
[[ -n $title ]] || title="Batch summary: $dir"
summary=$dir/summary.csv
if [[ ! -f $summary ]]; then
  warn "$summary not found"
  exit 2
fi
if ! command -v gnuplot >/dev/null 2>&1; then
  warn "gnuplot is not installed (Debian/Ubuntu: apt-get install gnuplot-nox)"
  exit 3
fi
if ! command -v python3 >/dev/null 2>&1; then
  warn "python3 is not installed (Debian/Ubuntu: apt-get install python3)"
  exit 3
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Sorts the rows into drawn.dat (z Bm Zcn E* name), warned.dat (the same) and missing.dat
# (z Zcn), and writes the three counts and the rows without a reaction to counts. The
# summary is read by Python's csv module, each byte a character (latin-1), so that a
# quoted field is one field whatever commas, quotes or bytes it holds, and a field a row
# lacks is empty. Numbers are written as awk prints them, which the ranges below read.
if ! python3 -I - "$work" "$summary" <<'EOF_PYTHON' 2>"$work/reader.err"; then
import csv
import math
import re
import sys

work, summary = sys.argv[1:]
NUMBER = re.compile(r"[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?")
# A field may be as long as the batch lets a line of its list be.
csv.field_size_limit(2**31 - 1)


def rows_of(file):
    """The CSV rows of `file`, its lines that begin with '#' left out."""
    rows = csv.reader(line for line in file if not line.startswith("#"))
    try:
        yield from rows
    except csv.Error as error:
        sys.exit(f"line {rows.line_num}: {error}")


def field(row, column, name):
    """The field of `row` in the column `name`, empty where there is none."""
    i = column.get(name, len(row))
    return row[i] if i < len(row) else ""


def shown(x):
    """x as awk prints it: a whole number as an integer, another to 6 digits."""
    return str(int(x)) if math.isfinite(x) and x == int(x) else "%.6g" % x


points = {"drawn": [], "warned": [], "missing": []}
unread = 0
with open(summary, newline="", encoding="latin-1") as file:
    rows = rows_of(file)
    header = next(rows, [])
    column = {name: i for i, name in enumerate(header)}
    for needed in ("A1", "Z1", "A2", "Z2", "Bm", "Estar"):
        if header and needed not in column:
            sys.exit(f"no column {needed}")
    for row in rows:
        numbers = [field(row, column, name) for name in ("A1", "Z1", "A2", "Z2")]
        if not all(NUMBER.fullmatch(text) for text in numbers) or \
                float(numbers[0]) <= 0 or float(numbers[2]) <= 0:
            unread += 1
            continue
        A1, Z1, A2, Z2 = map(float, numbers)
        # The Coulomb parameter, the x of the left panel.
        z = Z1 * Z2 / (A1 ** (1 / 3) + A2 ** (1 / 3))
        Zcn = Z1 + Z2
        Bm, Estar = field(row, column, "Bm"), field(row, column, "Estar")
        name = re.sub(r"[^A-Za-z0-9_.+-]", "_", field(row, column, "reaction")) or "?"
        warnings = field(row, column, "warnings")
        ended = field(row, column, "end") if "end" in column else "complete"
        if ended != "complete" or not NUMBER.fullmatch(Bm) or not NUMBER.fullmatch(Estar):
            points["missing"].append(f"{shown(z)} {shown(Zcn)}")
        elif warnings not in ("", "0"):
            points["warned"].append(f"{shown(z)} {Bm} {shown(Zcn)} {Estar} {name}")
        else:
            points["drawn"].append(f"{shown(z)} {Bm} {shown(Zcn)} {Estar} {name}")
for kind, lines in points.items():
    if lines:
        with open(f"{work}/{kind}.dat", "w", encoding="latin-1") as out:
            out.write("".join(line + "\n" for line in lines))
with open(f"{work}/counts", "w") as out:
    out.write(f"{len(points['drawn'])} {len(points['warned'])} {len(points['missing'])} "
              f"{unread}\n")
EOF_PYTHON
  warn "$(cat "$work/reader.err") in $summary"
  exit 2
fi
read -r drawn warned missing unread <"$work/counts"
if ((drawn + warned + missing == 0)); then
  warn "no reaction to draw in $summary"
  exit 1
fi

# The axes of the two panels fit the reactions without warnings (the warned ones when
# there are none), 5 % wider on each side, and along x also the reactions without values
# (file MISSING, marked at the bottom); warned reactions beyond them are counted.
# ranges FITTED MISSING: prints x1 x2 y1 y2 of the left panel, then those of the right.
ranges() {
  awk '
    function widen(name, value) {
      if (!(name in lo) || value < lo[name]) lo[name] = value
      if (!(name in hi) || value > hi[name]) hi[name] = value
    }
    function pad(name,    m) {
      m = (hi[name] - lo[name]) * 0.05
      if (m == 0) m = lo[name] == 0 ? 1 : (lo[name] < 0 ? -lo[name] : lo[name]) * 0.05
      return (lo[name] - m) " " (hi[name] + m)
    }
    FILENAME == ARGV[1] { widen("x", $1); widen("y", $2); widen("u", $3); widen("v", $4) }
    FILENAME == ARGV[2] { widen("x", $1); widen("u", $2) }
    END { print pad("x"), pad("y"), pad("u"), pad("v") }
  ' "$1" "$2"
}
outside=0
range_left="" range_right=""
fitted=$work/drawn.dat
[[ -s $fitted ]] || fitted=$work/warned.dat
if [[ -s $fitted ]]; then
  touch "$work/missing.dat"
  read -r x1 x2 y1 y2 u1 u2 v1 v2 < <(ranges "$fitted" "$work/missing.dat")
  range_left="set xrange [$x1:$x2]; set yrange [$y1:$y2]"
  range_right="set xrange [$u1:$u2]; set yrange [$v1:$v2]"
  if [[ -s $work/warned.dat ]]; then
    outside=$(awk -v x1="$x1" -v x2="$x2" -v y1="$y1" -v y2="$y2" -v u1="$u1" -v u2="$u2" \
      -v v1="$v1" -v v2="$v2" '
      $1 < x1 || $1 > x2 || $2 < y1 || $2 > y2 || $3 < u1 || $3 > u2 || $4 < v1 || $4 > v2 { n++ }
      END { print n + 0 }' "$work/warned.dat")
  fi
fi
warned_note="warned ($warned)"
((outside == 0)) || warned_note="warned ($warned, $outside beyond the axes)"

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
    parts+=("'$work/warned.dat' using $1:$2 with points pointtype 9 pointsize 1.4 linecolor rgb '#e08a00' title '$warned_note'")
  [[ -s $work/missing.dat ]] &&
    parts+=("'$work/missing.dat' using $3:(0.03) axes x1y2 with points pointtype 2 pointsize 1.4 linewidth 2 linecolor rgb '#c00000' title 'no value: shallow pocket or error ($missing)'")
  local file
  if ((labels)); then
    for file in drawn warned; do
      [[ -s $work/$file.dat ]] &&
        parts+=("'$work/$file.dat' using $1:$2:5 with labels left offset 0.7,0.3 font ',8' noenhanced notitle")
    done
  fi
  local IFS=,
  echo "plot ${parts[*]}"
}

# Without a reaction that has values, the left axis has nothing to scale to.
[[ -n $range_left ]] || range_left="set yrange [0:1]" range_right="set yrange [0:1]"
# The title as given: gnuplot sees it as a quoted string without markup.
title_string=$(printf '%s' "$title" | sed -e 's/\\/\\\\/g' -e 's/"/\\"/g')

if ! gnuplot <<EOF_GNUPLOT 2>"$work/gnuplot.err"; then
set terminal $terminal
set encoding utf8
set output '$work/summary.png'
set grid
set key below horizontal
set y2range [0:1]
unset y2tics
set offsets graph 0.04, graph 0.04, graph 0.08, graph 0.04
set multiplot layout 1,2 title "$title_string" noenhanced
set xlabel 'z = Z_1Z_2 / (A_1^{1/3} + A_2^{1/3})'
set ylabel 'B_m (MeV)'
$range_left
$(plot_panel 1 2 1)
$range_right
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
echo "$prog: wrote $dir/summary.png: $drawn reactions, $warned warned ($outside beyond the axes), $missing without values, $unread lines without a reaction"
