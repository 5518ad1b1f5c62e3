#!/usr/bin/env bash
# plot_run.sh RUN_DIR
#
# Draws PNG pictures of a capture run from the files the run left in RUN_DIR and
# writes them into RUN_DIR:
#   sigma_cap.png             capture excitation function (sigma_cap.DAT), log y axis
#   potential.png             nucleus-nucleus potential (Potential.DAT), with the
#                             barrier and the pocket marked
#   barrier_distribution.png  barrier distribution (Bdis.dat)
#
# Rows that are not all numbers (headers, the reaction line, fields of asterisks,
# NaN) are skipped; CR LF and LF line ends are both accepted. A picture whose data
# file is missing or holds no data is skipped with a warning.
#
# Exit status: 0 when at least one picture was drawn, 1 when none was, 2 for wrong
# usage, 3 when gnuplot is not installed.
set -euo pipefail

prog=${0##*/}

usage() {
  echo "usage: $prog RUN_DIR" >&2
  echo "Draws sigma_cap.png, potential.png and barrier_distribution.png into RUN_DIR" >&2
  echo "from the sigma_cap.DAT, Potential.DAT and Bdis.dat files of a capture run." >&2
  exit 2
}

warn() { echo "$prog: $*" >&2; }

[[ $# -eq 1 ]] || usage
case $1 in -h | --help) usage ;; esac
run_dir=$1
if [[ ! -d $run_dir ]]; then
  warn "$run_dir is not a directory"
  exit 2
fi
if ! command -v gnuplot >/dev/null 2>&1; then
  warn "gnuplot is not installed (Debian/Ubuntu: apt-get install gnuplot-nox)"
  exit 3
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# numeric_rows FILE NCOLS: the rows of FILE made of exactly NCOLS numbers, CR removed,
# D exponents (1.5D2) turned into E.
numeric_rows() {
  awk -v ncols="$2" '
    { sub(/\r$/, "") }
    NF != ncols { next }
    {
      for (i = 1; i <= NF; i++)
        if ($i !~ /^[-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eEdD][-+]?[0-9]+)?$/) next
      gsub(/[dD]/, "E")
      print
    }' "$1"
}

# The reaction from the first line of sigma_cap.DAT, e.g. "16 O + 208 Pb", as
# gnuplot enhanced text ("^{16}O + ^{208}Pb"); the directory name otherwise.
reaction_title() {
  local line=""
  if [[ -f $run_dir/sigma_cap.DAT ]]; then
    line=$(head -n 1 "$run_dir/sigma_cap.DAT" | tr -d '\r' | awk '{$1 = $1; print}')
  fi
  if [[ $line =~ ^([0-9]+)\ ([A-Za-z]+)\ \+\ ([0-9]+)\ ([A-Za-z]+)$ ]]; then
    printf '^{%s}%s + ^{%s}%s' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" \
      "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]}"
  else
    # Plain text: drop the characters that gnuplot's enhanced mode treats specially.
    local name
    name=$(cd "$run_dir" && pwd)
    printf 'run %s' "$(basename "$name" | tr -d "'\"^_@&~{}\\\\")"
  fi
}

# Bm, the mean barrier height, from the " Bm, RB, hw, W1, Bcap = ..." line.
mean_barrier() {
  [[ -f $run_dir/sigma_cap.DAT ]] || return 0
  tr -d '\r' <"$run_dir/sigma_cap.DAT" | awk -F'=' '
    /^ *Bm,/ && $2 ~ /^ *[-+]?[0-9]*\.?[0-9]+/ { split($2, v, " "); print v[1]; exit }'
}

if gnuplot -e 'set terminal pngcairo' >/dev/null 2>&1; then
  terminal="pngcairo enhanced size 900,600 font ',11'"
else
  terminal="png enhanced size 900,600"
fi

title=$(reaction_title)
bm=$(mean_barrier)
drawn=0

# draw NAME SCRIPT: runs the gnuplot SCRIPT, which writes $work/NAME, and moves the
# picture into the run directory.
draw() {
  local name=$1 script=$2
  if ! gnuplot <<<"set terminal $terminal
set encoding utf8
set output '$work/$name'
set grid
set key top left
$script
set output" 2>"$work/gnuplot.err"; then
    warn "gnuplot failed on $name:"
    cat "$work/gnuplot.err" >&2
    return 0
  fi
  mv "$work/$name" "$run_dir/$name"
  echo "$prog: wrote $run_dir/$name"
  drawn=$((drawn + 1))
}

bm_line=""
if [[ -n $bm ]]; then
  bm_line="set arrow from $bm, graph 0 to $bm, graph 1 nohead dashtype 2 linecolor rgb 'gray40'
set label 'B_m = $bm MeV' at $bm, graph 0.95 offset 0.5, 0 textcolor rgb 'gray30'"
fi

# --- capture excitation function -------------------------------------------------
if [[ -f $run_dir/sigma_cap.DAT ]]; then
  # Only positive cross sections can be shown on the logarithmic axis.
  numeric_rows "$run_dir/sigma_cap.DAT" 2 | awk '$2 + 0 > 0' >"$work/sigma.dat"
  if [[ -s $work/sigma.dat ]]; then
    draw sigma_cap.png "set title 'Capture cross section, $title'
set xlabel 'E_{c.m.} (MeV)'
set ylabel 'σ_{cap} (mb)'
set logscale y
set format y '10^{%L}'
$bm_line
plot '$work/sigma.dat' using 1:2 with linespoints pointtype 7 pointsize 0.5 linewidth 2 title 'σ_{cap}'"
  else
    warn "no positive cross sections in $run_dir/sigma_cap.DAT; sigma_cap.png skipped"
  fi
else
  warn "$run_dir/sigma_cap.DAT not found; sigma_cap.png skipped"
fi

# --- potential ----------------------------------------------------------------------
if [[ -f $run_dir/Potential.DAT ]]; then
  numeric_rows "$run_dir/Potential.DAT" 2 >"$work/potential.dat"
  if [[ -s $work/potential.dat ]]; then
    # Pocket: the first local minimum going outward from the innermost point.
    # Barrier: the highest point beyond the pocket (beyond the touching region), or,
    # without a pocket, the first local maximum. A highest point on the last row is
    # no barrier: the potential is still rising where the data end.
    awk '
      { r[NR] = $1; v[NR] = $2 }
      END {
        n = NR; p = 0; b = 0
        for (i = 2; i < n; i++) if (v[i] < v[i - 1] && v[i] <= v[i + 1]) { p = i; break }
        if (p) {
          b = p + 1
          for (i = p + 1; i <= n; i++) if (v[i] > v[b]) b = i
          if (b == n) b = 0
        } else {
          for (i = 2; i < n; i++) if (v[i] > v[i - 1] && v[i] >= v[i + 1]) { b = i; break }
        }
        if (b) printf "%s %s barrier\n", r[b], v[b]
        if (p) printf "%s %s pocket\n", r[p], v[p]
      }' "$work/potential.dat" >"$work/marks.dat"
    marks_plot=""
    if [[ -s $work/marks.dat ]]; then
      while read -r r v kind; do
        echo "$prog: $kind V = $v MeV at R = $r fm"
        echo "$r $v" >"$work/$kind.dat"
        # The barrier's label goes above its point, the pocket's below.
        if [[ $kind == pocket ]]; then offset=-1.2; else offset=1.2; fi
        marks_plot+=", '$work/$kind.dat' using 1:2 with points pointtype 7 pointsize 1.5 linecolor rgb 'red' notitle, \
'' using 1:2:(sprintf('$kind: %.2f MeV at %.2f fm', \$2, \$1)) with labels offset 0, $offset notitle"
      done <"$work/marks.dat"
    else
      warn "no barrier or pocket found in $run_dir/Potential.DAT"
    fi
    draw potential.png "set title 'Nucleus-nucleus potential, $title'
set xlabel 'R (fm)'
set ylabel 'V (MeV)'
set offsets 0, 0, graph 0.1, graph 0.1
plot '$work/potential.dat' using 1:2 with lines linewidth 2 title 'V(R)'$marks_plot"
  else
    warn "no numeric rows in $run_dir/Potential.DAT; potential.png skipped"
  fi
else
  warn "$run_dir/Potential.DAT not found; potential.png skipped"
fi

# --- barrier distribution -----------------------------------------------------------
if [[ -f $run_dir/Bdis.dat ]]; then
  numeric_rows "$run_dir/Bdis.dat" 2 >"$work/bdis.dat"
  if [[ -s $work/bdis.dat ]]; then
    draw barrier_distribution.png "set title 'Barrier distribution, $title'
set xlabel 'B (MeV)'
set ylabel 'D(B) (1/MeV)'
set key top right
set offsets 0, 0, graph 0.12, 0
$bm_line
plot '$work/bdis.dat' using 1:2 with lines linewidth 2 title 'D(B)'"
  else
    warn "no numeric rows in $run_dir/Bdis.dat; barrier_distribution.png skipped"
  fi
else
  warn "$run_dir/Bdis.dat not found; barrier_distribution.png skipped"
fi

if ((drawn == 0)); then
  warn "no picture drawn from $run_dir"
  exit 1
fi
