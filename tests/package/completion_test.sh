#!/usr/bin/env bash
# The bash completion, run by ctest on the built programs:
#   completion_test.sh SOURCE_DIR PROGRAM...
# for each program: every long option its --help lists is offered after
# "--"; --device=27C2 (joined, and split at "=" as bash splits it) offers
# the bundled catalogue's names that begin so; --write= offers the image
# files of a folder and its subfolders, not other files. The zsh completion
# is read by zsh when zsh is there.
set -euo pipefail

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

source_dir=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source_dir/examples/." "$work/"
cd "$work"
touch fw.hex FW2.BIN notes.txt image.s19
mkdir sub

# shellcheck source=../../completion/romwriter.bash
. "$source_dir/completion/romwriter.bash"

# The candidates for the last word, one a line, sorted.
candidates() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _romwriter
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

expect() {
  local what=$1 expected=$2 actual=$3
  [ "$expected" = "$actual" ] || fail "$what: expected [$expected], offered [$actual]"
}

for program in "$@"; do
  name=$(basename "$program")
  # The long options of --help, by their lines that begin with "--".
  listed=$("$program" --help | grep -o '^ *--[a-z][a-z-]*' | tr -d ' ' | LC_ALL=C sort -u)
  [ "$(echo "$listed" | wc -l)" -gt 10 ] || fail "$name: --help lists few options: $listed"
  offered=$(candidates "$program" -- | sed 's/=$//' | LC_ALL=C sort -u)
  expect "$name --" "$listed" "$offered"

  names=$("$program" --list-devices | awk '$1 ~ /^27C2/ { print $1 }' | LC_ALL=C sort)
  [ -n "$names" ] || fail "$name: the catalogue has no 27C2 name"
  expect "$name --device=27C2" "$(echo "$names" | sed 's/^/--device=/')" \
    "$(candidates "$program" --device=27C2)"
  expect "$name --device = 27C2" "$names" "$(candidates "$program" --device = 27C2)"
  expect "$name --device 27c2" "$names" "$(candidates "$program" --device 27c2)"
  expect "$name --list-devices 27C2" "$names" "$(candidates "$program" --list-devices 27C2)"

  images=$(printf '%s\n' FW2.BIN fw.hex image.s19 pattern27256.hex sub/ | LC_ALL=C sort)
  expect "$name --write=" "$(echo "$images" | sed 's/^/--write=/')" \
    "$(candidates "$program" --write=)"
  expect "$name --write =" "$images" "$(candidates "$program" --write =)"
  expect "$name --verify f" "fw.hex" "$(candidates "$program" --verify f)"
  expect "$name --copy a.hex F" "FW2.BIN" "$(candidates "$program" --copy a.hex F)"
  expect "$name --format=ih" "$(printf '%s\n' --format=ihex --format=ihex-seg --format=ihex32)" \
    "$(candidates "$program" --format=ih)"
done
echo "bash completion: options, device names and image files of $# programs"

if command -v zsh >/dev/null; then
  zsh -n "$source_dir/completion/_romwriter" || fail "zsh cannot read _romwriter"
  echo "zsh reads _romwriter"
fi
