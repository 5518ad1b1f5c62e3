#!/usr/bin/env bash
# check_version.sh VERSION BIN_DIR SOURCE_DIR
#
# The version is stated once, in the CMake project; `capture --version` and the Python
# module take it from there. Checks them and every file that states it for others:
# pyproject.toml, CITATION.cff, the manual page and the batch document.
set -uo pipefail

version=$1
bin_dir=$2
source_dir=$3
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# The lines of FILE that match PATTERN must be there and hold exactly WANTED.
expect_lines() {
  local file=$1 pattern=$2 wanted=$3 found
  found=$(grep -E -- "$pattern" "$source_dir/$file")
  [[ -n $found ]] || fail "$file states no version (no line matching $pattern)"
  while IFS= read -r line; do
    [[ $line == *"$wanted"* ]] || fail "$file: '$line' is not version $version"
  done <<<"$found"
}

[[ $("$bin_dir/capture" --version) == "capture $version" ]] ||
  fail "capture --version prints '$("$bin_dir/capture" --version)', not 'capture $version'"
expect_lines pyproject.toml '^version *=' "version = \"$version\""
expect_lines CITATION.cff '^version:' "version: \"$version\""
expect_lines capture.1 '"capture [0-9]' "\"capture $version\""
expect_lines docs/batch.md '`capture [0-9]' "\`capture $version\`"

# The Python module, where it was built.
if compgen -G "$bin_dir/python/capture/_capture*.so" >/dev/null; then
  python_version=$(PYTHONPATH=$bin_dir/python /usr/bin/python3 -c \
    'import capture; print(capture.__version__)' 2>&1)
  [[ $python_version == "$version" ]] ||
    fail "capture.__version__ is '$python_version', not '$version'"
fi

if ((failures > 0)); then
  echo "$failures check(s) of the version failed: state $version wherever it is written."
  exit 1
fi
echo "version $version everywhere"
