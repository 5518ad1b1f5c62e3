#!/usr/bin/env bash
# shipped_calibration_test.sh CHECKER STEP TEMPLATE DATA_DIR
#
# The build's step that writes data/'s calibration into the library (STEP, run by cmake -P
# as the build runs it) refuses a calibration the library could not use, naming its file
# and line, and writes nothing then; the shipped one it writes in whole.
set -uo pipefail

checker=$1 step=$2 template=$3 data=$4
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

quantiles=$data/calibration.csv classes=$data/calibration_classes.csv

# step QUANTILES CLASSES: the build's step into $tmp/out.cpp, its messages in $tmp/messages.
step() {
  rm -f "$tmp/out.cpp"
  cmake -DCHECKER="$checker" -DQUANTILES="$1" -DCLASSES="$2" -DTEMPLATE="$template" \
    -DOUTPUT="$tmp/out.cpp" -P "$step" >"$tmp/messages" 2>&1
}

head -n 1 "$quantiles" >"$tmp/header_alone.csv"
head -c 500 "$quantiles" >"$tmp/cut.csv"
awk -F, -v OFS=, 'NR == 4 { $5 = "nan" } 1' "$quantiles" >"$tmp/nan_node.csv"
grep -v '^heavy,' "$classes" >"$tmp/no_heavy.csv"

# file, classes file, line, what is wrong
while read -r file class_file line why; do
  if step "$tmp/$file" "$class_file"; then
    fail "$file: the step accepted it"
  fi
  where="line $line of $tmp/$file: $why"
  grep -qF -- "$where" "$tmp/messages" || fail "$file: no '$where' in: $(cat "$tmp/messages")"
  [[ ! -e $tmp/out.cpp ]] || fail "$file: the step wrote the library's source all the same"
done <<END
header_alone.csv $classes 2 no nodes
cut.csv $classes $(($(tr -cd '\n' <"$tmp/cut.csv" | wc -c) + 1)) the last line has no line end
nan_node.csv $classes 4 lo_50 "nan" is not finite
END
cp "$quantiles" "$tmp/shipped.csv"
step "$tmp/shipped.csv" "$tmp/no_heavy.csv" && fail "no_heavy.csv: the step accepted it"
grep -qF "line $(($(wc -l <"$tmp/no_heavy.csv") + 1)) of $tmp/no_heavy.csv: the file ends without a row of class heavy" \
  "$tmp/messages" || fail "no_heavy.csv: $(cat "$tmp/messages")"

if step "$quantiles" "$classes"; then
  grep -qF "$(tail -n 1 "$quantiles")" "$tmp/out.cpp" || fail "the shipped calibration is not in the source"
else
  fail "the shipped calibration was refused: $(cat "$tmp/messages")"
fi

end_if_failed
echo "the calibration step refuses what the library cannot read, by file and line"
