#!/usr/bin/env bash
# The direction of the source tree's dependencies, read from its #include
# lines. Each folder of src/ is a layer and includes only the layers below
# it:
#
#   core      nothing of the others
#   analysis  core
#   report    core, analysis
#   diff      core, analysis, report
#   app       core, analysis, report, diff
#
# and main.cpp includes src/app alone. A folder that is no layer of this
# list, or an include of a layer above its own (by "layer/...", <layer/...>
# or "../layer/..."), is reported.
#
#   tests/layering/check.sh SRC_DIR
#
# Prints every include that goes the wrong way; the status is 1 when there is
# one, 0 otherwise.
set -u
src=${1:?usage: check.sh SRC_DIR}
[ -d "$src/core" ] || { echo "no $src/core" >&2; exit 2; }

layers=(core analysis report diff app)
declare -A below=(
  [core]=""
  [analysis]="core"
  [report]="core analysis"
  [diff]="core analysis report"
  [app]="core analysis report diff"
)

# The includes of a layer's header in the files given: file:line:text.
includes_of() {  # layer file...
  local layer=$1
  shift
  [ $# -gt 0 ] || return 0
  grep -nHE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\.\./)*$layer/" "$@"
}

found=0
report() {  # what, matches
  [ -n "$2" ] || return 0
  echo "$1:"
  echo "$2" | sed 's/^/    /'
  found=1
}

for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [ -z "${below[$folder]+set}" ]; then
    report "a folder of src/ that is no layer (tests/layering/check.sh lists them)" "$dir"
    continue
  fi
  mapfile -t files < <(find "$dir" -type f \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' \
                                              -o -name '*.hpp' -o -name '*.inc' \) | sort)
  for layer in "${layers[@]}"; do
    [ "$layer" = "$folder" ] && continue
    case " ${below[$folder]} " in *" $layer "*) continue ;; esac
    report "$folder includes $layer, a layer above it" "$(includes_of "$layer" "${files[@]}")"
  done
done

# The program's entry point: src/app only.
mapfile -t top < <(find "$src" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
for layer in core analysis report diff; do
  report "the entry point includes $layer (it reaches the program through src/app)" \
    "$(includes_of "$layer" "${top[@]}")"
done

[ "$found" = 0 ] && echo "layering: every include goes down"
exit "$found"
