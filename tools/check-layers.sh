#!/usr/bin/env bash
# Checks the layer rules at header level: every library sees the whole tree, so a
# header of a higher layer (a constant or inline function) would build without a word.
# Fails naming each file, line and include that crosses a rule. Runs with the tests
# (ctest: "layers"); by hand: bash tools/check-layers.sh [source root].
#
# What a file may include, by the folder it lies in (its own folder always):
#   platform        nothing of the project above it
#   toolkit         platform
#   common          nothing of the project
#   services        toolkit, platform
#   game            common, services, toolkit, platform
#   roster          common, toolkit, platform
#   shell           everything of the program above
#   assets          nothing of the program (the build-time generator stands alone)
#   tests/support   platform (every layer's tests share it)
#   tests/<layer>   what the layer may, the layer itself and tests/support
#   tests/app, tests/shell   everything
#   bench           what the shell may, and the fixtures beside a layer's tests
#                   (tests/<layer>/, such as tests/game/FieldUnderTest.h) but not
#                   tests/support, which brings GoogleTest with it
# A file of any other folder under tests/ has no rule yet and fails the check.
set -u

root=$(cd "${1:-$(dirname "$0")/..}" && pwd) || exit 2

declare -A may=(
  [platform]="platform"
  [toolkit]="toolkit platform"
  [common]="common"
  [services]="services toolkit platform"
  [game]="game common services toolkit platform"
  [roster]="roster common toolkit platform"
  [shell]="shell game roster services common toolkit platform"
  [assets]="assets"
  [tests/support]="tests/support platform"
)
layers="platform toolkit common services game roster shell"
for layer in $layers; do may[tests/$layer]="${may[$layer]} tests/$layer tests/support"; done
may[bench]="${may[shell]} bench $(for layer in $layers app; do printf 'tests/%s ' "$layer"; done)"
everything="$layers assets bench tests/support $(for layer in $layers app; do printf 'tests/%s ' "$layer"; done)"
may[tests/app]=$everything
may[tests/shell]=$everything

# The folder that decides a path's rule: tests/<x> under tests, else the top folder.
# Sets group.
group_of() {
  case "$1" in
    tests/*/*) group=${1#tests/}; group="tests/${group%%/*}" ;;
    */*) group=${1%%/*} ;;
    *) group="" ;;
  esac
}

# The project file an include names, relative to the root; empty for a system header.
# Searched as the compiler does: beside the file (quoted form only), then the root,
# then tests/ for the tests (their support folder's include root). Sets target.
resolve() {
  local file=$1 form=$2 name=$3 candidate
  local -a candidates=()
  [[ $form == '"' ]] && candidates+=("${file%/*}/$name")
  candidates+=("$name")
  [[ $file == tests/* ]] && candidates+=("tests/$name")
  target=""
  for candidate in "${candidates[@]}"; do
    [[ -f $candidate ]] || continue
    if [[ $candidate == *../* || $candidate == *./* ]]; then
      target=$(realpath -m --relative-to=. "$candidate")
    else
      target=$candidate
    fi
    return
  done
}

cd "$root" || exit 2
mapfile -d '' files < <(find platform toolkit common services game roster shell assets tests bench \
                           -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null | sort -z)
failures=0
checked=0
for file in "${files[@]}"; do
  group_of "$file"
  if [[ -z ${may[$group]-} ]]; then
    echo "$file: no layer rule for the folder $group; add one to tools/check-layers.sh"
    failures=$((failures + 1))
  else
    checked=$((checked + 1))
  fi
done

include_re='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
while IFS= read -r hit; do
  [[ $hit =~ $include_re ]] || continue
  file=${BASH_REMATCH[1]} line=${BASH_REMATCH[2]} form=${BASH_REMATCH[3]} name=${BASH_REMATCH[4]}
  group_of "$file"
  allowed=${may[$group]-}
  [[ -z $allowed ]] && continue  # reported above
  resolve "$file" "$form" "$name"
  [[ -z $target ]] && continue
  includer=$group
  group_of "$target"
  if [[ " $allowed " != *" $group "* ]]; then
    echo "$file:$line: includes \"$name\" ($group), which $includer may not use"
    failures=$((failures + 1))
  fi
done < <(((${#files[@]} > 0)) && grep -nE -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' -- "${files[@]}")

if ((checked == 0)); then
  echo "no sources found under $root"
  exit 2
fi
if ((failures > 0)); then
  echo "$failures include(s) cross the layer rules"
  exit 1
fi
echo "layer rules hold for $checked files"
