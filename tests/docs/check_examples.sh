#!/usr/bin/env bash
# check_examples.sh BIN_DIR TOOLS_DIR DOCUMENT [checkout]
#
# Runs the console examples of a Markdown DOCUMENT and compares what they print with
# what the document shows, so that no example drifts from the program.
#
# What counts as an example:
#   ```console      a block of commands and their output. A line starting "$ " is a
#                   command, a line starting "> " continues it (as bash's PS2 shows it);
#                   the lines after a command, up to the next command or the end of the
#                   block, are its expected output, standard output and standard error
#                   together. A line holding only "..." stands for any number of lines.
#   ```console requires=COMMAND
#                   the same, run only where COMMAND is installed (for example gnuplot);
#                   elsewhere the block is skipped, and the check ends as skipped (77).
#   ```LANG file=NAME
#                   a file the later examples use: its lines are written to NAME.
# Other fenced blocks are text for the reader and are not run.
#
# All examples of a document run one after another, in one scratch directory that
# starts with the default nuclide table as WS4_Beta4.txt (made by make_nuclide_table),
# with BIN_DIR (capture, make_nuclide_table) and TOOLS_DIR (plot_run.sh) first on PATH.
# With `checkout` the examples are run as pasted at the top of the repository after its
# Quick start: the scratch directory holds only build/ (BIN_DIR) and tools/ (TOOLS_DIR),
# and PATH is the system's alone (/usr/bin:/bin), so no command finds them there.
# A `cd` carries over to the next command. In the output, the scratch directory's path
# reads /home/me/run, and line ends are compared without carriage returns and trailing
# blanks (the program ends its records with CR LF, which a terminal does not show).
set -uo pipefail

if [[ $# -ne 3 && ! ($# -eq 4 && $4 == checkout) ]]; then
  echo "usage: check_examples.sh BIN_DIR TOOLS_DIR DOCUMENT [checkout]" >&2
  exit 2
fi
bin_dir=$(cd "$1" && pwd)
tools_dir=$(cd "$2" && pwd)
document=$3
shown_dir=/home/me/run
example_path="$bin_dir:$tools_dir:$PATH"
[[ ${4-} != checkout ]] || example_path=/usr/bin:/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
scratch=$work/run
mkdir "$scratch"
scratch=$(cd "$scratch" && pwd -P)
if [[ ${4-} == checkout ]]; then
  ln -s "$bin_dir" "$scratch/build"
  ln -s "$tools_dir" "$scratch/tools"
elif ! "$bin_dir/make_nuclide_table" "$scratch/WS4_Beta4.txt" 2>"$work/table.err"; then
  cat "$work/table.err"
  exit 1
fi
echo "$scratch" >"$work/cwd"

failures=0
examples=0
skipped_blocks=0

# matches EXPECTED ACTUAL: the lines of file ACTUAL match those of EXPECTED, where a
# line "..." in EXPECTED matches any number of lines (wildcard matching with backtracking
# to the last "...").
matches() {
  local -a want got
  mapfile -t want <"$1"
  mapfile -t got <"$2"
  local i=0 j=0 star=-1 mark=0
  while ((j < ${#got[@]})); do
    if ((i < ${#want[@]})) && [[ ${want[i]} == "..." ]]; then
      star=$i mark=$j i=$((i + 1))
    elif ((i < ${#want[@]})) && [[ ${want[i]} == "${got[j]}" ]]; then
      i=$((i + 1)) j=$((j + 1))
    elif ((star >= 0)); then
      i=$((star + 1)) mark=$((mark + 1)) j=$mark
    else
      return 1
    fi
  done
  while ((i < ${#want[@]})) && [[ ${want[i]} == "..." ]]; do i=$((i + 1)); done
  ((i == ${#want[@]}))
}

# normalise: CR and trailing blanks removed, the scratch path shown as /home/me/run.
normalise() {
  sed -e 's/\r$//' -e 's/[[:blank:]]*$//' -e "s|$scratch|$shown_dir|g"
}

# run_command LINE: runs the command collected in $work/command (begun at LINE of the
# document) and compares its output with $work/expected.
run_command() {
  local line=$1
  examples=$((examples + 1))
  {
    echo 'cd "$(cat "$CHECK_CWD_FILE")" || exit 1'
    echo '{'
    cat "$work/command"
    echo '} 2>&1'
    echo 'status=$?'
    echo 'pwd -P >"$CHECK_CWD_FILE"'
    echo 'exit $status'
  } >"$work/script"
  CHECK_CWD_FILE=$work/cwd PATH=$example_path LC_ALL=C \
    timeout 120 bash "$work/script" </dev/null 2>&1 | normalise >"$work/actual"
  normalise <"$work/expected" >"$work/expected.n"
  if ! matches "$work/expected.n" "$work/actual"; then
    failures=$((failures + 1))
    echo "FAIL: $document:$line: the output of this example differs from the document:"
    sed 's/^/    $ /' "$work/command"
    echo "  --- the document shows, +++ the program prints:"
    diff -u "$work/expected.n" "$work/actual" | tail -n +3 | sed 's/^/  /'
  fi
}

in_block=""     # "", "console", "skipped" or "file"
file_name=""
have_command=0
line_number=0
command_line=0
while IFS= read -r line || [[ -n $line ]]; do
  line_number=$((line_number + 1))
  if [[ -z $in_block ]]; then
    if [[ $line =~ ^\`\`\`console([[:space:]]+requires=([^[:space:]]+))?[[:space:]]*$ ]]; then
      in_block="console"
      have_command=0
      required=${BASH_REMATCH[2]}
      if [[ -n $required ]] && ! PATH=$example_path command -v "$required" >/dev/null; then
        echo "SKIPPED: $document:$line_number: $required is not installed"
        skipped_blocks=$((skipped_blocks + 1))
        in_block="skipped"
      fi
    elif [[ $line =~ ^\`\`\`[A-Za-z0-9_-]*[[:space:]]+file=([^[:space:]]+)[[:space:]]*$ ]]; then
      in_block="file"
      file_name=${BASH_REMATCH[1]}
      : >"$work/file"
    fi
    continue
  fi
  if [[ $line =~ ^\`\`\`[[:space:]]*$ ]]; then
    if [[ $in_block == console ]] && ((have_command)); then run_command "$command_line"; fi
    if [[ $in_block == file ]]; then
      (cd "$(cat "$work/cwd")" && cp "$work/file" "$file_name")
    fi
    in_block=""
    continue
  fi
  if [[ $in_block == skipped ]]; then
    continue
  elif [[ $in_block == file ]]; then
    printf '%s\n' "$line" >>"$work/file"
  elif [[ $line == '$ '* ]]; then
    if ((have_command)); then run_command "$command_line"; fi
    printf '%s\n' "${line#\$ }" >"$work/command"
    : >"$work/expected"
    have_command=1
    command_line=$line_number
  elif [[ $line == '> '* ]] && ((have_command)) && [[ ! -s $work/expected ]]; then
    printf '%s\n' "${line#> }" >>"$work/command"
  elif ((have_command)); then
    printf '%s\n' "$line" >>"$work/expected"
  else
    failures=$((failures + 1))
    echo "FAIL: $document:$line_number: output in a console block before any command"
  fi
done <"$document"
if [[ -n $in_block ]]; then
  failures=$((failures + 1))
  echo "FAIL: $document: a fenced block is not closed"
fi

if ((failures > 0)); then
  echo "$document: $failures check(s) failed, $examples console examples run. Run the examples"
  echo "and paste what the program prints now (see tests/docs/check_examples.sh)."
  exit 1
fi
echo "$document: $examples console examples match"
if ((skipped_blocks > 0)); then exit 77; fi
