#!/usr/bin/env bash
# make_python_test.sh SOURCE_DIR: a `make python` that cannot build the package (pybind11
# hidden, or an interpreter that is none) fails saying why, and leaves a build directory
# that `make` and a later `make python` configure as before.
set -uo pipefail

source_dir=$1
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

build=$tmp/build
out=$(make -C "$source_dir" --no-print-directory python BUILD_DIR="$build" \
  CMAKE_FLAGS=-DCMAKE_DISABLE_FIND_PACKAGE_pybind11=ON 2>&1)
status=$?
echo "$out" | tail -n 5
((status != 0)) || fail "make python without pybind11 succeeded"
grep -qF "The Python package cannot be built: pybind11 not found" <<<"$out" ||
  fail "make python did not say why it failed"
grep -qx "CAPTURE_PYTHON:STRING=AUTO" "$build/CMakeCache.txt" ||
  fail "the build cache does not keep CAPTURE_PYTHON=AUTO"

out=$(make -C "$source_dir" --no-print-directory configure BUILD_DIR="$build" 2>&1)
status=$?
((status == 0)) || fail "configuring for make after the failed make python: exit $status
$out"

# A wrong interpreter is not kept in the cache: the next configure finds Debian's again.
build=$tmp/build-wrong-python
out=$(make -C "$source_dir" --no-print-directory python BUILD_DIR="$build" \
  PYTHON=/nonexistent/python3 2>&1)
status=$?
((status != 0)) || fail "make python PYTHON=/nonexistent/python3 succeeded"
grep -qF "/nonexistent/python3 is no Python 3" <<<"$out" ||
  fail "make python did not say that the interpreter is none: $(tail -n 5 <<<"$out")"
out=$(make -C "$source_dir" --no-print-directory configure BUILD_DIR="$build" 2>&1)
grep -q "^Python3_EXECUTABLE:FILEPATH=/usr/bin/python3$" "$build/CMakeCache.txt" ||
  fail "the wrong interpreter stayed in the build cache: $(grep Python3_EXECUTABLE "$build/CMakeCache.txt")"
if [[ -x /usr/bin/python3 ]] && grep -qF "Python package not built" <<<"$out"; then
  fail "after the wrong interpreter the package cannot be built: $(grep -F "Python package" <<<"$out")"
fi

end_if_failed
echo "make python: a failure leaves the build as it was"
