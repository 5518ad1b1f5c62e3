#!/usr/bin/env bash
# Installs the project into a scratch prefix, builds tests/consumer against the installed
# package, runs it on the reference table and compares its four files with the reference
# run of 16O + 208Pb.
set -euo pipefail
build_dir="$1" source_dir="$2" reference_dir="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null
cmake -S "$source_dir" -B "$scratch/build" -DCMAKE_PREFIX_PATH="$scratch/prefix" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$scratch/build" >/dev/null

gzip -dc "$reference_dir/table.txt.gz" > "$scratch/table.txt"
mkdir "$scratch/run"
"$scratch/build/consumer" "$scratch/table.txt" "$scratch/run"
expected="$reference_dir/o16_pb208"
cmp "$scratch/run/Potential.DAT" "$expected/Potential.DAT"
cmp "$scratch/run/Bdis.dat" "$expected/Bdis.dat"
cmp "$scratch/run/sigma_cap.DAT" "$expected/sigma_cap.DAT"
gzip -dc "$expected/T.dat.gz" | cmp - "$scratch/run/T.dat"
echo "installed package: the consumer reproduces the reference files"
