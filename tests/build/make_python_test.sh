#!/usr/bin/env bash
# make_python_test.sh SOURCE_DIR: a `make python` that cannot build the package (pybind11
# hidden) fails saying why, and leaves a build directory that `make` configures as before.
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

end_if_failed
echo "make python: a failure leaves the build as it was"
