#!/usr/bin/env bash
# plot_run.sh [--measured FILE] RUN_DIR
#
# Draws PNG pictures of a capture run from the files the run left in RUN_DIR and
# writes them into RUN_DIR:
#   potential.png             nucleus-nucleus potential (Potential.DAT), with the
#                             barrier and the pocket the run found marked
#   sigma_cap.png             capture excitation function (sigma_cap.DAT), log y axis;
#                             with --measured, the measured cross sections of FILE (a
#                             CSV file as in data/measured/: columns Ecm_MeV, sigma_mb
#                             and dsigma_mb found by name, '#' lines skipped) as points
#                             with their error bars
#   barrier_distribution.png  barrier distribution (Bdis.dat)
#
# Every number drawn besides the curves is one the run wrote: the script works nothing
# out again. Its source is the run record, run.txt, that batch mode and Result.write
# leave beside the files (docs/file-formats.md): the reaction, how the run ended, the
# barrier B0 at RB0, the pocket Vpocket at Rpocket, Bm, and where the distribution and
# the energies begin. A console run writes no run record; there the script falls back
# on the report record that closes sigma_cap.DAT for Bm, and marks no barrier or pocket.
#
# Only files of the run that wrote Potential.DAT are drawn. A run writes Potential.DAT
# first and the other files only when its pocket is deep enough, so after a shallow-pocket
# stop (or a failure) sigma_cap.DAT and Bdis.dat may still hold an earlier run:
#   with a run record  it must not be older than Potential.DAT (the run record is
#                      written last; a console run later in the directory leaves it
#                      behind), the files other than Potential.DAT are the run's when it
#                      ended complete, and their first rows must be where the record
#                      says the distribution and the energies begin;
#   without one        sigma_cap.DAT must end with its report record, and neither it nor
#                      Bdis.dat may be older than Potential.DAT.
# A file that fails is skipped with a note on standard error, and its picture with it.
# The titles name the reaction the run record or sigma_cap.DAT names when that is of the
# same run, otherwise the directory.
#
# Rows that are not all numbers (headers, the reaction line, fields of asterisks,
# NaN) are not drawn; CR LF and LF line ends are both accepted.
#
# Exit status: 0 when at least one picture was drawn, 1 when none was, 2 for wrong
# usage, 3 when gnuplot is not installed.
set -euo pipefail

prog=${0##*/}

usage() {
  echo "usage: $prog RUN_DIR"
  echo "       $prog --measured FILE RUN_DIR"
  echo "Draws potential.png, sigma_cap.png and barrier_distribution.png into RUN_DIR"
  echo "from the Potential.DAT, sigma_cap.DAT and Bdis.dat files of a capture run;"
  echo "files not written by the run that wrote Potential.DAT are skipped."
  echo "--measured FILE adds the measured cross sections of FILE (CSV with Ecm_MeV,"
  echo "sigma_mb and dsigma_mb columns) to sigma_cap.png."
}

warn() { echo "$prog: $*" >&2; }

case ${1-} in -h | --help)
  usage
  exit 0
  ;;
esac
measured_file=""
if [[ ${1-} == --measured ]]; then
  if [[ $# -lt 2 ]]; then
    usage >&2
    exit 2
  fi
  measured_file=$2
  shift 2
fi
if [[ $# -ne 1 ]]; then
  usage >&2
  exit 2
fi
run_dir=$1
if [[ -n $measured_file && ! -f $measured_file ]]; then
  warn "$measured_file not found"
  exit 2
fi
if [[ ! -d $run_dir ]]; then
  warn "$run_dir is not a directory"
  exit 2
fi
if ! command -v gnuplot >/dev/null 2>&1; then
  warn "gnuplot is not installed (Debian/Ubuntu: apt-get install gnuplot-nox)"
  exit 3
fi

potential_file=$run_dir/Potential.DAT
sigma_file=$run_dir/sigma_cap.DAT
bdis_file=$run_dir/Bdis.dat
record_file=$run_dir/run.txt
if [[ ! -f $potential_file ]]; then
  warn "$potential_file not found: no run to draw"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A number as the program writes it: sign, digits, point, and an E or D exponent.
number_pattern='^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eEdD][-+]?[0-9]+)?$'

# numeric_rows FILE NCOLS: the rows of FILE made of exactly NCOLS numbers, CR removed,
# D exponents (1.5D2) turned into E.
numeric_rows() {
  awk -v ncols="$2" -v number="$number_pattern" '
    { sub(/\r$/, "") }
    NF != ncols { next }
    {
      for (i = 1; i <= NF; i++)
        if ($i !~ number) next
      gsub(/[dD]/, "E")
      print
    }' "$1"
}

# first_value FILE: the first field of the first row of FILE made of numbers only.
first_value() {
  awk -v number="$number_pattern" '
    { sub(/\r$/, "") }
    NF >= 2 && $1 ~ number && $2 ~ number { print $1; exit }' "$1"
}

# same_value A B TOLERANCE: true when |A - B| <= TOLERANCE.
same_value() {
  awk -v a="$1" -v b="$2" -v tol="$3" 'BEGIN { d = a - b; exit !(d <= tol && -d <= tol) }'
}

# is_number TEXT: true when TEXT is a finite number.
is_number() { [[ $1 =~ $number_pattern ]]; }

# The run record's values by name: each line "name value [unit]", '#' lines skipped.
declare -A run
record_of_run=0
if [[ -f $record_file ]]; then
  if [[ $potential_file -nt $record_file ]]; then
    warn "$record_file is older than Potential.DAT, from an earlier run; not read: the barrier and the pocket are not marked"
  else
    while read -r name value _; do
      [[ -z $name || $name == \#* ]] || run[$name]=${value-}
    done < <(tr -d '\r' <"$record_file")
    record_of_run=1
  fi
fi

# --- which files belong to the run of Potential.DAT --------------------------------
sigma_of_run=0
bdis_of_run=0
bm=""
if ((record_of_run)); then
  if [[ ${run[end]-} != complete ]]; then
    for file in "$sigma_file" "$bdis_file"; do
      [[ ! -s $file ]] || warn "$file is not of this run, which ended ${run[end]-unrecorded}; its picture is skipped"
    done
  else
    bm=${run[Bm]-}
    # check_start FILE RECORD_NAME TOLERANCE: true when the first row of FILE starts at the
    # value the record gives, to the rounding of the file's field.
    check_start() {
      local first
      first=$(first_value "$1")
      if [[ ! -f $1 ]]; then
        warn "$1 not found; its picture is skipped"
      elif ! is_number "$first" || ! is_number "${run[$2]-}" || ! same_value "$first" "${run[$2]}" "$3"; then
        warn "$1 is not of this run (its first row ${first:-is missing}, the run record's $2 ${run[$2]-is missing}); its picture is skipped"
      else
        return 0
      fi
      return 1
    }
    check_start "$sigma_file" E_first 0.0051 && sigma_of_run=1
    check_start "$bdis_file" B_first 0.000051 && bdis_of_run=1
  fi
else
  [[ -f $record_file ]] ||
    warn "$record_file not found: the barrier and the pocket are not marked (batch mode and Result.write leave a run record; a console run does not)"
  # Bm from the report record that closes sigma_cap.DAT: the first 9-column field after
  # its label (docs/file-formats.md).
  label=' Bm, RB, hw, W1, Bcap = '
  if [[ ! -f $sigma_file ]]; then
    warn "$sigma_file not found; sigma_cap.png skipped"
  elif ! bm=$(tr -d '\r' <"$sigma_file" | awk -v label="$label" '
      index($0, label) == 1 { value = substr($0, length(label) + 1, 9); gsub(/ /, "", value) }
      END { if (value == "") exit 1; print value }'); then
    warn "$sigma_file holds no report record (the run stopped before it); sigma_cap.png skipped"
  elif [[ $sigma_file -ot $potential_file ]]; then
    warn "$sigma_file is older than Potential.DAT, from an earlier run; sigma_cap.png skipped"
  else
    sigma_of_run=1
  fi
  if [[ ! -f $bdis_file ]]; then
    warn "$bdis_file not found; barrier_distribution.png skipped"
  elif [[ $bdis_file -ot $potential_file ]]; then
    warn "$bdis_file is older than Potential.DAT, from an earlier run; barrier_distribution.png skipped"
  elif ((!sigma_of_run)); then
    warn "$bdis_file cannot be tied to the run without its sigma_cap.DAT; barrier_distribution.png skipped"
  else
    bdis_of_run=1
  fi
  ((sigma_of_run)) || bm=""
fi
is_number "$bm" || bm=""

# --- titles ---------------------------------------------------------------------------
# The reaction as plain text ("16O + 208Pb") and as gnuplot enhanced text
# ("^{16}O + ^{208}Pb"): from the run record's names of the partners, or from the first
# record of sigma_cap.DAT ("16 O + 208 Pb") when that file is of the run; the
# directory's name otherwise.
title_text=""
title_markup=""
# markup NAME: "^{16}O" for "16O"; nothing for a name of another form.
markup() { [[ $1 =~ ^([0-9]+)([A-Za-z]+)$ ]] && echo "^{${BASH_REMATCH[1]}}${BASH_REMATCH[2]}"; }
if ((record_of_run)); then
  p=${run[projectile]-} t=${run[target]-}
  if mp=$(markup "$p") && mt=$(markup "$t"); then
    title_text="$p + $t"
    title_markup="$mp + $mt"
  fi
elif ((sigma_of_run)); then
  line=$(head -n 1 "$sigma_file" | tr -d '\r' | awk '{$1 = $1; print}')
  if [[ $line =~ ^([0-9]+)\ ([A-Za-z]+)\ \+\ ([0-9]+)\ ([A-Za-z]+)$ ]]; then
    a1=${BASH_REMATCH[1]} sym1=${BASH_REMATCH[2]} a2=${BASH_REMATCH[3]} sym2=${BASH_REMATCH[4]}
    title_text="$a1$sym1 + $a2$sym2"
    title_markup="^{$a1}$sym1 + ^{$a2}$sym2"
  fi
fi
if [[ -z $title_text ]]; then
  # The name as it is: in the markup the characters of gnuplot's enhanced mode are
  # escaped and the quote of its single-quoted string doubled.
  name=$(cd "$run_dir" && pwd)
  title_text="run $(basename "$name")"
  title_markup=$(printf '%s' "$title_text" | sed -e 's/[\\^_@&~{}]/\\&/g' -e "s/'/''/g")
fi

if gnuplot -e 'set terminal pngcairo' >/dev/null 2>&1; then
  terminal="pngcairo enhanced size 900,600 font ',11'"
else
  terminal="png enhanced size 900,600"
fi

drawn=0
drawn_names=" "

# draw NAME TITLE SCRIPT: runs the gnuplot SCRIPT under the title "TITLE, <reaction>",
# which writes $work/NAME, and moves the picture into the run directory.
draw() {
  local name=$1 title=$2 script=$3
  if ! gnuplot <<<"set terminal $terminal
set encoding utf8
set output '$work/$name'
set grid
set key top left
set title '$title, $title_markup'
$script
set output" 2>"$work/gnuplot.err"; then
    warn "gnuplot failed on $name:"
    cat "$work/gnuplot.err" >&2
    return 0
  fi
  mv "$work/$name" "$run_dir/$name"
  echo "$prog: wrote $run_dir/$name: $title, $title_text"
  drawn=$((drawn + 1))
  drawn_names+="$name "
}

# --- potential ----------------------------------------------------------------------
numeric_rows "$potential_file" 2 >"$work/potential.dat"
if [[ -s $work/potential.dat ]]; then
  # The barrier B0 at RB0 and the pocket Vpocket at Rpocket, as the run record gives
  # them where the run found them.
  marks_plot=""
  if ((record_of_run)); then
    for mark in "barrier B0 RB0" "pocket Vpocket Rpocket"; do
      read -r kind v r <<<"$mark"
      v=${run[$v]-} r=${run[$r]-}
      if [[ ${run[${kind}_found]-} != yes ]] || ! is_number "$v" || ! is_number "$r"; then
        warn "the run found no $kind: none marked"
        continue
      fi
      printf '%s: %s V = %.3f MeV at R = %.2f fm\n' "$prog" "$kind" "$v" "$r"
      echo "$r $v" >"$work/$kind.dat"
      # The barrier's label goes above its point, the pocket's below.
      if [[ $kind == pocket ]]; then offset=-1.2; else offset=1.2; fi
      marks_plot+=", '$work/$kind.dat' using 1:2 with points pointtype 7 pointsize 1.5 linecolor rgb 'red' notitle, \
'' using 1:2:(sprintf('$kind: %.2f MeV at %.2f fm', \$2, \$1)) with labels offset 0, $offset notitle"
    done
  fi
  draw potential.png "Nucleus-nucleus potential" "set xlabel 'R (fm)'
set ylabel 'V (MeV)'
set offsets 0, 0, graph 0.1, graph 0.1
plot '$work/potential.dat' using 1:2 with lines linewidth 2 title 'V(R)'$marks_plot"
else
  warn "no numeric rows in $potential_file; potential.png skipped"
fi

# The mean barrier height Bm, marked on the other two pictures.
bm_line=""
if [[ -n $bm ]]; then
  bm_line="set arrow from $bm, graph 0 to $bm, graph 1 nohead dashtype 2 linecolor rgb 'gray40'
set label 'B_m = $bm MeV' at $bm, graph 0.95 offset 0.5, 0 textcolor rgb 'gray30'"
fi

# measured_points FILE: "E sigma dsigma" for each point of a measured CSV file whose
# cross section is positive (dsigma 0 where none is given); the columns are found by the
# names of the header, the first line that is neither blank nor a '#' line. Fails when
# the header lacks Ecm_MeV or sigma_mb.
measured_points() {
  tr -d '\r' <"$1" | awk -F, -v number="$number_pattern" '
    /^#/ || /^[ \t]*$/ { next }
    !header {
      for (i = 1; i <= NF; i++) { name = $i; gsub(/[ \t]/, "", name); column[name] = i }
      if (!("Ecm_MeV" in column) || !("sigma_mb" in column)) exit 1
      header = 1
      next
    }
    {
      e = $column["Ecm_MeV"]; s = $column["sigma_mb"]
      d = ("dsigma_mb" in column) ? $column["dsigma_mb"] : ""
      gsub(/[ \t]/, "", e); gsub(/[ \t]/, "", s); gsub(/[ \t]/, "", d)
      if (e !~ number || s !~ number || s + 0 <= 0) next
      print e, s, (d ~ number ? d : 0)
    }
    END { if (!header) exit 1 }'
}

# --- capture excitation function -------------------------------------------------
measured_plot=""
if ((sigma_of_run)) && [[ -n $measured_file ]]; then
  if ! measured_points "$measured_file" >"$work/measured.dat"; then
    warn "$measured_file has no header with Ecm_MeV and sigma_mb; its points are not drawn"
  elif [[ ! -s $work/measured.dat ]]; then
    warn "$measured_file holds no positive cross section; its points are not drawn"
  else
    measured_title=$(basename "$measured_file" .csv | tr '_' ' ' | tr -d "'\"^@&~{}\\\\")
    measured_plot=", '$work/measured.dat' using 1:2:(\$2 - \$3 > 0 ? \$2 - \$3 : 0.01 * \$2):(\$2 + \$3) \
with yerrorbars pointtype 7 pointsize 1 linecolor rgb 'red' title 'measured, $measured_title'"
    echo "$prog: $(wc -l <"$work/measured.dat") measured points from $measured_file"
  fi
fi
if ((sigma_of_run)); then
  # Only positive cross sections can be shown on the logarithmic axis.
  numeric_rows "$sigma_file" 2 | awk '$2 + 0 > 0' >"$work/sigma.dat"
  if [[ -s $work/sigma.dat ]]; then
    draw sigma_cap.png "Capture cross section" "set xlabel 'E_{c.m.} (MeV)'
set ylabel 'σ_{cap} (mb)'
set logscale y
set format y '10^{%L}'
$bm_line
plot '$work/sigma.dat' using 1:2 with linespoints pointtype 7 pointsize 0.5 linewidth 2 title 'σ_{cap}'$measured_plot"
  else
    warn "no positive cross sections in $sigma_file; sigma_cap.png skipped"
  fi
fi

# --- barrier distribution -----------------------------------------------------------
if ((bdis_of_run)); then
  numeric_rows "$bdis_file" 2 >"$work/bdis.dat"
  draw barrier_distribution.png "Barrier distribution" "set xlabel 'B (MeV)'
set ylabel 'D(B) (1/MeV)'
set key top right
set offsets 0, 0, graph 0.12, 0
$bm_line
plot '$work/bdis.dat' using 1:2 with lines linewidth 2 title 'D(B)'"
fi

# A picture of an earlier drawing that this one did not replace shows another run.
for name in potential.png sigma_cap.png barrier_distribution.png; do
  if [[ -e $run_dir/$name && $drawn_names != *" $name "* ]]; then
    warn "$run_dir/$name is left from an earlier run; remove it"
  fi
done

if ((drawn == 0)); then
  warn "no picture drawn from $run_dir"
  exit 1
fi
