# Sourced by the shell tests: a scratch directory $tmp, removed on exit; fail MESSAGE,
# which counts a failed check in $failures and goes on; is_png FILE; skip_without_gnuplot
# [NOTE], which ends the test as skipped (77) where gnuplot is missing; and
# end_if_failed, which ends it with status 1 after any failed check.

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

skip_without_gnuplot() {
  if ! command -v gnuplot >/dev/null 2>&1; then
    echo "SKIPPED: gnuplot is not installed (apt-get install gnuplot-nox)$*"
    exit 77
  fi
}

end_if_failed() {
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
}
