#!/usr/bin/env bash
# Usage: tools/debian_packages.sh GROUP...
# Makes sure the Debian packages of the named groups of debian-packages.txt are installed.
# As root the missing ones are installed (one apt-get update, then apt-get install without
# recommended packages); otherwise it stops with the apt-get line to run. A machine without
# dpkg is left to its owner.
set -euo pipefail
list="$(dirname "$0")/../debian-packages.txt"

if [ $# -eq 0 ]; then
  echo "usage: $0 GROUP..." >&2
  exit 2
fi

wanted=()
for group in "$@"; do
  found=0
  while read -r name package _; do
    if [ "$name" = "$group" ]; then
      wanted+=("$package")
      found=1
    fi
  done < <(sed -e 's/#.*//' "$list")
  if [ $found = 0 ]; then
    echo "$0: no group '$group' in debian-packages.txt" >&2
    exit 2
  fi
done

if ! command -v dpkg-query >/dev/null 2>&1; then
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
  [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

install_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing the missing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  $install_line
else
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them as root, then run make again:" >&2
  echo "  apt-get update && $install_line" >&2
  exit 1
fi
