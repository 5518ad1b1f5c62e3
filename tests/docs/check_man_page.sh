#!/usr/bin/env bash
# check_man_page.sh BIN_DIR MAN_PAGE
#
# Checks the manual page against the program: every option that `capture --help` lists
# is documented, the example report is what a run of 16O + 208Pb on the default table
# prints, and groff (where installed) formats the page without a warning.
set -uo pipefail

bin_dir=$(cd "$1" && pwd)
page=$2
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# Options as the usage text lists them, e.g. "--batch"; in roff a minus is written "\-".
options=$("$bin_dir/capture" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[[ -n $options ]] || fail "capture --help lists no option"
for option in $options; do
  grep -qF -- "${option//-/\\-}" "$page" || fail "$page does not document $option"
done

(
  cd "$tmp" &&
    "$bin_dir/make_nuclide_table" WS4_Beta4.txt 2>/dev/null &&
    echo 16 8 208 82 | "$bin_dir/capture" | tr -d '\r' | grep -E '^ (Bm, RB|B0, Qvalue)'
) >"$tmp/run" || fail "the run of 16O + 208Pb failed"
# The page's example, its roff minus signs turned back into minus signs.
grep -E '^ (Bm, RB|B0, Qvalue)' "$page" | sed 's/\\-/-/g' >"$tmp/page"
if ! diff -u "$tmp/page" "$tmp/run"; then
  fail "the example report in $page (-) differs from a run of 16 8 208 82 (+)"
fi

if command -v groff >/dev/null 2>&1; then
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [[ -z $warnings ]] || fail "groff warns about $page: $warnings"
fi

if ((failures > 0)); then
  echo "$failures check(s) of $page failed; update the manual page."
  exit 1
fi
echo "$page: options and example report match the program"
