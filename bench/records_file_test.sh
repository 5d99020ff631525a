#!/usr/bin/env bash
# records_file --write-club writes only into the folder it is told, never over a records
# file, and answers 0 only once the file is saved. Run by ctest as records_file_options:
#
#   bash bench/records_file_test.sh <build>/bench/records_file
set -uo pipefail

program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
name='もくせなの記録'
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Every run, even one of a faulty program, sees a made-up user: HOME in the scratch
# folder and no $XDG_CONFIG_HOME, so the Preferences folder is that HOME's ~/.config.
home="$scratch/home"
export HOME="$home"
unset XDG_CONFIG_HOME
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A user's own records in ~/.config, made by the program's store itself so that they
# carry our codes however this filesystem keeps them.
mkdir -p "$home/.config" "$scratch/first"
if ! "$program" --write-club=20 --into="$scratch/first"; then
  fail "an empty folder: not written"
fi
[[ "$(head -c 2 "$scratch/first/$name" 2>/dev/null)" == 00 ]] || fail "an empty folder: no records file"
cp -a "$scratch/first/." "$home/.config/"
cp -a "$home/.config/$name" "$scratch/user-records"
listing() { (cd "$1" && find . | sort); }
listing "$home/.config" >"$scratch/user-listing"

user_records_kept() {
  cmp -s "$home/.config/$name" "$scratch/user-records" || fail "$1: the user's records changed"
  listing "$home/.config" | cmp -s - "$scratch/user-listing" || fail "$1: a file came or went in ~/.config"
}

# Each refused run answers non-zero and leaves the user's records byte for byte (a
# club of 30 would differ from them).
refused() {
  local why="$1"
  shift
  if (cd "$scratch" && "$@") 2>/dev/null; then
    fail "$why: answered 0"
  fi
  user_records_kept "$why"
}

mkdir -p "$scratch/other" "$scratch/plain" "$scratch/empty"
: >"$scratch/other/${name}_12"
printf '00not ours' >"$scratch/plain/$name"
refused "no folder named" "$program" --write-club=30
refused "an empty folder name" "$program" --write-club=30 --into=
refused "a count of 0" "$program" --write-club=0 --into="$scratch/empty"
refused "a count that is not a number" "$program" --write-club=2x --into="$scratch/empty"
refused "a folder that does not exist" "$program" --write-club=30 --into="$scratch/missing"
refused "~/.config named, holding the user's records" "$program" --write-club=30 --into="$home/.config"
refused "a folder holding a _12 alternative" "$program" --write-club=30 --into="$scratch/other"
refused "a folder holding a file of the name without our codes" "$program" --write-club=30 --into="$scratch/plain"
[[ -z "$(ls -A "$scratch/empty")" ]] || fail "a refused run wrote into the empty folder"
[[ "$(ls -A "$scratch/other")" == "${name}_12" ]] || fail "a refused run wrote beside the _12 file"
cmp -s "$scratch/plain/$name" <(printf '00not ours') || fail "the file without our codes changed"

# A relative folder is the one under the current folder, never ~/.config.
if ! (cd "$scratch" && "$program" --write-club=20 --into=empty); then
  fail "a relative folder: not written"
fi
[[ -f "$scratch/empty/$name" ]] || fail "a relative folder: no records file there"
user_records_kept "a relative folder"

# A save that fails (no file may grow past one block) answers non-zero and leaves no
# records file.
mkdir -p "$scratch/small"
if (trap '' XFSZ && ulimit -f 1 && exec "$program" --write-club=200 --into="$scratch/small") 2>/dev/null; then
  fail "a failed save: answered 0"
fi
[[ ! -e "$scratch/small/$name" ]] || fail "a failed save: left a records file"

exit $((failures > 0))
