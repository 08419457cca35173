#!/usr/bin/env bash
# Runs every command of README.md's "Use" section, as a reader who copies
# them would, in a scratch copy of a small project (tests/readme/project),
# with `tvk` on the PATH. Each command must end as README says it does: no
# "Error" in what it writes, no signal, status 0 unless it switches quality
# notices on (then the status is the notice count), each file named with -O
# written (XML well-formed where xmllint is installed), each differential
# reported. Prints nothing when every command passes.
#   check.sh README TVK PROJECT
set -u
README=$1
TVK=$(readlink -f "$2")
PROJECT=$(readlink -f "$3")
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

mkdir -p "$SCRATCH/bin" "$SCRATCH/home" "$SCRATCH/work"
ln -s "$TVK" "$SCRATCH/bin/tvk"
cp -r "$PROJECT/src" "$SCRATCH/work/src"
# Two versions of the tree: the second has one more function.
cp -r "$PROJECT/src" "$SCRATCH/work/v1"
cp -r "$PROJECT/src" "$SCRATCH/work/v2"
printf '\nint stack_size(const struct stack *s)\n{\n    return s->top;\n}\n' >> "$SCRATCH/work/v2/lib/stack.c"

# The commands: the indented lines of the section, up to the next "## ".
mapfile -t COMMANDS < <(awk '/^## /{use = ($0 == "## Use")} use && /^    [^ ]/ {sub(/^    /, ""); print}' "$README")
if [ "${#COMMANDS[@]}" -lt 10 ]; then
  echo "README.md: the Use section holds ${#COMMANDS[@]} commands; expected at least 10"
  exit 1
fi

failed=0
n=0
for cmd in "${COMMANDS[@]}"; do
  n=$((n + 1))
  out="$SCRATCH/out.$n" err="$SCRATCH/err.$n"
  (cd "$SCRATCH/work" && HOME="$SCRATCH/home" TVKHOME="$SCRATCH/home/" PATH="$SCRATCH/bin:$PATH" \
     bash -c "$cmd" >"$out" 2>"$err")
  status=$?
  problems=()
  [ "$status" -ge 128 ] && problems+=("ended by a signal (status $status)")
  case " $cmd " in
    *" -T"* | *" -n"* | *" -N"*) ;;
    *) [ "$status" = 0 ] || problems+=("status $status") ;;
  esac
  grep -q "Error" "$out" "$err" && problems+=("an error message: $(grep -h -m1 Error "$out" "$err")")
  for word in $cmd; do
    case $word in
      -O*)
        f="$SCRATCH/work/${word#-O}"
        if [ ! -s "$f" ]; then
          problems+=("no report written to ${word#-O}")
        elif [ "${f##*.}" = xml ] && command -v xmllint >/dev/null && ! xmllint --noout "$f" 2>/dev/null; then
          problems+=("${word#-O} is not well-formed XML")
        fi ;;
    esac
  done
  case $cmd in
    *'-w"x '*) grep -q "Metrics Differential" "$out" || problems+=("no differential report") ;;
    tvk*-O*) ;;
    tvk*'> /dev/null'*) ;;
    tvk*) [ -s "$out" ] || problems+=("no report on standard output") ;;
  esac
  if [ ${#problems[@]} -gt 0 ]; then
    failed=1
    echo "README command failed: $cmd"
    printf '  %s\n' "${problems[@]}"
    head -c 2000 "$err"
  fi
done
exit $failed
