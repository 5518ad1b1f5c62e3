#!/usr/bin/env bash
# plot_summary_test.sh PLOT_SCRIPT: tools/plot_summary.sh on small summaries, checking
# the picture and how it sorts the reactions. Exits 77 (skipped) without gnuplot.
set -uo pipefail

script=$1
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"
skip_without_gnuplot

# check NAME EXPECTED_STATUS EXPECTED_LINE: runs the script on $tmp/NAME.
check() {
  local out status
  out=$("$script" "$tmp/$1" 2>&1)
  status=$?
  echo "$out"
  [[ $status -eq $2 ]] || fail "$1: exit $status, expected $2"
  [[ -z $3 ]] || grep -qxF "$3" <<<"$out" || fail "$1: expected the line: $3"
}

# A summary as a batch writes it (CR LF, a quoted line that is no reaction, a shallow
# pocket) with a warnings column after the others and a stamp record, as a shard has.
# 12C + 12C warned and lies far from the others: the axes leave it out. The last row
# holds numbers where its end says it has none: it is no point of the picture.
mkdir "$tmp/scan"
printf '%s\r\n' \
  '# capture shard 1 of 1' \
  'line,reaction,end,A1,Z1,A2,Z2,B0,RB,Bm,hw,hw0,W1,Bcap,Qvalue,Estar,energies,warnings' \
  '1,16O_208Pb,complete,16,8,208,82,76.35,11.58,74.18,1.96,4.66,2.07,16.48,-30.59,45.75,83,' \
  '2,48Ca_238U,complete,48,20,238,92,192.48,10.90,190.46,2.44,3.53,3.29,5.91,-158.95,33.53,129,0' \
  '3,40000Ca_208Pb,shallow_pocket,40000,20,208,82,285.44,,,,,,-500,,,,63' \
  '4,"16, 8, 208, Pb",error 59,,,,,,,,,,,,,,,' \
  '5,12C_12C,complete,12,6,12,6,6.18,7.68,5.95,0.75,2.82,0.71,20.00,20.41,26.60,50,63' \
  '6,80Se_208Pb,shallow_pocket,80,34,208,82,285.44,,,,,,0.54,,,,' \
  '7,86Kr_208Pb,shallow_pocket,86,36,208,82,290.10,1.0,70.00,,,,0.50,,-65.00,,' >"$tmp/scan/summary.csv"
check scan 0 "plot_summary.sh: wrote $tmp/scan/summary.png: 2 reactions, 1 warned (1 beyond the axes), 3 without values, 1 lines without a reaction"
is_png "$tmp/scan/summary.png" || fail "scan: summary.png missing or not a PNG"

# The same with each reaction's name beside its marker.
out=$("$script" --title "labelled" --labels "$tmp/scan" 2>&1) || fail "labels: exit $?: $out"
is_png "$tmp/scan/summary.png" || fail "labels: summary.png missing or not a PNG"

# Columns in another order, a quoted name holding a comma and quotes, and a row cut short
# after a whole one: the short row is a line without a reaction, none of its fields taken
# from the row before.
mkdir "$tmp/moved"
printf '%s\r\n' 'Estar,Bm,reaction,end,Z2,A2,Z1,A1' \
  '45.5,74.1,"16O, ""208Pb""",complete,82,208,8,16' \
  '30,190,cut_short' >"$tmp/moved/summary.csv"
check moved 0 "plot_summary.sh: wrote $tmp/moved/summary.png: 1 reactions, 0 warned (0 beyond the axes), 0 without values, 1 lines without a reaction"

# Nothing to draw: only a line that holds no reaction.
mkdir "$tmp/none"
printf '%s\r\n' 'line,reaction,end,A1,Z1,A2,Z2,B0,RB,Bm,hw,hw0,W1,Bcap,Qvalue,Estar,energies' \
  '1,12 6,error 24,,,,,,,,,,,,,,' >"$tmp/none/summary.csv"
check none 1 ""
[[ ! -e $tmp/none/summary.png ]] || fail "none: a picture without reactions"

# Not a summary, no summary, no argument.
mkdir "$tmp/other" "$tmp/empty"
printf 'a,b,c\r\n1,2,3\r\n' >"$tmp/other/summary.csv"
check other 2 ""
check empty 2 ""
"$script" >/dev/null 2>&1
[[ $? -eq 2 ]] || fail "no argument: expected exit 2"
help=$("$script" --help 2>/dev/null)
[[ $? -eq 0 && $help == usage:* ]] || fail "--help: expected the usage on standard output and exit 0"

end_if_failed
echo "plot_summary.sh: all checks passed"
