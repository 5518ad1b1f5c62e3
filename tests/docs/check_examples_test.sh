#!/usr/bin/env bash
# check_examples_test.sh CHECKER BIN_DIR TOOLS_DIR
#
# The example checker on small documents: one whose examples match (every kind of line
# it understands), and ones that must fail, each for one reason.
set -uo pipefail

checker=$1
bin_dir=$2
tools_dir=$3
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# check NAME EXPECTED_STATUS EXPECTED_TEXT [MODE]: runs the checker on $tmp/NAME.md.
check() {
  local out status
  out=$(bash "$checker" "$bin_dir" "$tools_dir" "$tmp/$1.md" ${4-} 2>&1)
  status=$?
  printf '== %s (exit %d)\n%s\n' "$1" "$status" "$out"
  [[ $status -eq $2 ]] || fail "$1: exit $status, expected $2"
  grep -qF -- "$3" <<<"$out" || fail "$1: no '$3' in the checker's output"
}

cat >"$tmp/matching.md" <<'DOC'
A file for the examples, a multi-line command, a `cd` that carries over, the scratch
directory shown as /home/me/run, blank-padded and CR LF output, and "..." for any lines.

```text file=answer.txt
16 8 208 82
```

```console
$ mkdir sub && cd sub && cp ../WS4_Beta4.txt .
$ capture < ../answer.txt
 INPUT REACTION: A1, Z1, A2, Z2
...
$ head -n 3 Potential.DAT
      R(fm)     V(MeV)
...
      7.73      71.376
$ for f in Potential.DAT; do
>   head -n 1 $f
> done
      R(fm)     V(MeV)
$ pwd
/home/me/run/sub
```

```sh
$ not run: only console blocks are
```
DOC
check matching 0 "5 console examples match"

cat >"$tmp/differing.md" <<'DOC'
```console
$ echo 16 8 208 82 | capture > /dev/null
$ head -n 2 Potential.DAT
      R(fm)     V(MeV)
      7.64      72.808
```
DOC
check differing 1 "differing.md:3: the output of this example differs"

cat >"$tmp/missing_line.md" <<'DOC'
```console
$ printf 'a\nb\n'
a
```
DOC
check missing_line 1 "missing_line.md:2: the output of this example differs"

cat >"$tmp/output_first.md" <<'DOC'
```console
an output line before any command
```
DOC
check output_first 1 "output_first.md:2: output in a console block before any command"

cat >"$tmp/unclosed.md" <<'DOC'
```console
$ true
DOC
check unclosed 1 "a fenced block is not closed"

cat >"$tmp/requires.md" <<'DOC'
```console requires=no-such-command-here
$ no-such-command-here
```
DOC
check requires 77 "no-such-command-here is not installed"

# As pasted at the top of the repository: the programs are in build/ and tools/, not on
# PATH, and no table is laid down.
cat >"$tmp/pasted.md" <<'DOC'
```console
$ ls
build
tools
$ build/capture --version | cut -d ' ' -f 1
capture
```
DOC
check pasted 0 "2 console examples match" checkout
cat >"$tmp/not_on_path.md" <<'DOC'
```console
$ capture --version | cut -d ' ' -f 1
capture
```
DOC
check not_on_path 1 "not_on_path.md:2: the output of this example differs" checkout

end_if_failed
echo "check_examples.sh: all checks passed"
