#!/usr/bin/env bash
# Builds and reports the class forest of a generated hierarchy of 10,000
# classes (deep chains and wide fans, in C++ and Java) and, when it is there,
# of the JDK's java.base sources, and prints the time each run took. Then
# times the building of the forest of chains of 100,000 classes (a plain
# chain, and one whose classes have a second base), declared base first and
# derived first: a run that builds the forest (-Tp, which writes only the
# quality profile) against one that reads the same classes without it (-To),
# the difference being the build.
#
#   bench/class_forest.sh [TVK]
#
# TVK  the tvk executable (default: build/tvk beside this script's repository)
#
# The hierarchy is written under $TVK_BENCH_DIR (default /var/tmp/tvk-bench),
# outside the repository; the JDK tree is looked for at
# $TVK_BENCH_DIR/jdk17/java.base.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TVK=$(readlink -f "${1:-$HERE/../build/tvk}")
BENCH_DIR=${TVK_BENCH_DIR:-/var/tmp/tvk-bench}
GEN=$BENCH_DIR/forest
[ -x "$TVK" ] || { echo "tvk executable not found: $TVK" >&2; exit 2; }

# A scratch configuration: nothing is written beside the executable.
mkdir -p "$BENCH_DIR/home"
export TVKHOME=$BENCH_DIR/home/
unset TVKCFGHOME TVKDEBUG TVKCLASSMF POSIXLY_CORRECT
rm -rf "$GEN"
mkdir -p "$GEN/cpp" "$GEN/java/gen"
# C++: 20 chains of 200 classes, one base with 3,000 derived classes, and
# 3,000 classes under 300 bases of 10 each; ten classes a file.
awk -v dir="$GEN/cpp" 'BEGIN {
  n = 0
  for (c = 0; c < 20; c++)
    for (d = 0; d < 200; d++) {
      base = d == 0 ? "" : sprintf(" : public Chain%d_%d", c, d - 1)
      emit(sprintf("class Chain%d_%d%s {\npublic:\n  int v%d;\n  void f%d(int a);\n};\n", c, d, base, d, d))
    }
  emit("class Root {\n  virtual ~Root();\n};\n")
  for (k = 0; k < 3000; k++) emit(sprintf("class Fan%d : public Root {\n  int x;\n};\n", k))
  for (b = 0; b < 300; b++) {
    emit(sprintf("namespace ns%d {\nclass Base%d {\n};\n}\n", b, b))
    for (k = 0; k < 9; k++) emit(sprintf("class Leaf%d_%d : public ns%d::Base%d, public Root {\n};\n", b, k, b, b))
  }
  close(file)
}
function emit(text) {
  if (n % 10 == 0) { if (file) close(file); file = sprintf("%s/f%05d.hpp", dir, n / 10) }
  printf "%s", text >> file
  n++
}'
# Java: one chain of 1,000 classes and a fan of 1,000, one class a file.
for i in $(seq 0 999); do
  if [ "$i" = 0 ]; then ext=""; else ext=" extends J$((i - 1))"; fi
  printf 'package gen;\npublic class J%d%s {\n  private int v;\n  public void m() {\n  }\n}\n' "$i" "$ext" >"$GEN/java/gen/J$i.java"
  printf 'package gen;\nclass K%d extends J0 implements Runnable {\n  public void run() {\n  }\n}\n' "$i" >"$GEN/java/gen/K$i.java"
done

run() {
  local label=$1
  shift
  local start end
  start=$(date +%s.%N)
  "$TVK" "$@" -O "$BENCH_DIR/forest.out" >/dev/null 2>&1 || true
  end=$(date +%s.%N)
  printf '%-34s %6.2f s  %s\n' "$label" "$(echo "$end - $start" | bc)" \
    "$(grep -c 'Class\|Struct' "$BENCH_DIR/forest.out" || true) report lines naming classes"
}

run "generated C++ (-Ta)" -Ta "-rhpp $GEN/cpp"
run "generated Java (-Ta)" -Ta "-rjava $GEN/java"
run "generated C++ (-o -i -n)" -o -i -n "-rhpp $GEN/cpp"
JDK=$BENCH_DIR/jdk17/java.base
if [ -d "$JDK" ]; then
  run "JDK java.base (-Ta)" -Ta "-rjava $JDK"
  run "JDK java.base (-o -i -n -H)" -o -i -n -H "-rjava $JDK"
fi

# ---- Chains of 100,000 classes ----
WORK=$BENCH_DIR
. "$HERE/timing.sh"
chain() {  # order (base or derived), second base (0 or 1)
  awk -v n=100000 -v order="$1" -v mixin="$2" 'BEGIN {
    if (mixin) printf "class M {\n};\n"
    for (k = 0; k < n; k++) {
      i = order == "base" ? k : n - 1 - k
      if (i == 0) printf "class C0 {\n};\n"
      else printf "class C%d : public C%d%s {\n};\n", i, i - 1, mixin ? ", public M" : ""
    }
  }' >"$GEN/chain.hpp"
}
printf '\n%-34s %8s %8s %8s\n' "100,000-class chain" "-To s" "-Tp s" "build s"
for mixin in 0 1; do
  for order in base derived; do
    chain "$order" "$mixin"
    read -r without _ < <(measure "$TVK" -To "$GEN/chain.hpp" -O "$BENCH_DIR/forest.out")
    read -r with rss < <(measure "$TVK" -Tp "$GEN/chain.hpp" -O "$BENCH_DIR/forest.out")
    label="declared $order first"
    if [ "$mixin" = 1 ]; then label="$label, second base"; fi
    printf '%-34s %8.2f %8.2f %8.2f  (%.0f MB)\n' "$label" "$without" "$with" \
      "$(echo "$with - $without" | bc)" "$(echo "$rss / 1024" | bc)"
  done
done
