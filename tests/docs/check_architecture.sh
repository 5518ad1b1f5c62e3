#!/usr/bin/env bash
# check_architecture.sh SOURCE_DIR
#
# Checks docs/architecture.md against the tree: every path it names (src/..., include/...,
# python/..., tests/..., tools/..., docs/..., cmake/..., a '*' standing for any part of a
# name) exists, and every arrow "src/A -> src/B" it draws is an #include of B's headers
# in A.
set -uo pipefail

root=$(cd "$1" && pwd)
document=$root/docs/architecture.md
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

paths=$(grep -oE '(src|include|python|tests|tools|docs|cmake)/[A-Za-z0-9_.*/+-]*[A-Za-z0-9_*/]' \
  "$document" | sort -u)
[[ -n $paths ]] || fail "$document names no path"
for path in $paths; do
  # A glob matches at least one file; "python/capture/" names a directory.
  matches=$(cd "$root" && compgen -G "${path%/}") || matches=""
  [[ -n $matches ]] || fail "$document names $path, which does not exist"
done

arrows=$(grep -oE 'src/[a-z_]+( -> src/[a-z_]+)+' "$document")
while read -r chain; do
  [[ -n $chain ]] || continue
  read -r -a modules <<<"${chain// -> / }"
  for ((i = 0; i + 1 < ${#modules[@]}; i++)); do
    from=${modules[i]} to=${modules[i + 1]#src/}
    grep -rqE "#include \"$to/" "$root/$from" ||
      fail "$document draws $from -> src/$to, but $from includes nothing of $to"
  done
done <<<"$arrows"

if ((failures > 0)); then
  echo "$failures check(s) of $document failed; update it."
  exit 1
fi
echo "$document: every path and arrow it names exists"
