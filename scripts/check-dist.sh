#!/usr/bin/env bash
# Checks the four deliverables that scripts/dist.sh put under dist/.
#
#   check-dist.sh files     `file` says of each what its name says (64/32-bit,
#                           dynamically/statically linked); the dynamic ones
#                           need the PCRE2 libraries once the sources use them
#   check-dist.sh e2e       the end-to-end cases pass against each deliverable
#                           (tests/e2e/run_case.sh, every case of every
#                           deliverable side by side)
#   check-dist.sh compare   all four write the same reports (and the same files
#                           in their home), byte for byte, over tvk's own
#                           sources and the end-to-end fixtures
#   check-dist.sh [all]     the three in this order
#
# Where the kernel cannot run 32-bit programs, the i386 builds run under the
# user-mode emulator qemu-i386 (package qemu-user, in scripts/deps.sh --ci).
set -u
cd "$(dirname "$0")/.."
ROOT=$(pwd)
JOBS=${JOBS:-$(nproc)}
NAMES="x86_64 x86_64-static i386 i386-static"
RUN_DIR=$ROOT/build/dist/run

fail() { echo "check-dist: $*" >&2; exit 1; }

for name in $NAMES; do
  [ -x "dist/tvk-$name" ] || fail "dist/tvk-$name is missing (run scripts/dist.sh)"
  if [ -n "$(find src -newer "dist/tvk-$name" -type f -print -quit)" ]; then
    echo "check-dist: warning: dist/tvk-$name is older than the sources (run scripts/dist.sh)"
  fi
done

# Which deliverables this machine runs natively; the others run under the
# emulator.
# (The probe gets a home of its own: tvk writes its configuration files there.)
PROBE_HOME=$(mktemp -d)
runs_natively() { TVKHOME="$PROBE_HOME/" "$1" </dev/null >/dev/null 2>&1; [ $? != 126 ]; }
EMULATE=""
for name in $NAMES; do
  if ! runs_natively "dist/tvk-$name"; then EMULATE="$EMULATE $name"; fi
done
rm -rf "$PROBE_HOME"
case " $EMULATE " in *" x86_64 "*|*" x86_64-static "*) fail "the x86-64 builds do not run here";; esac
if [ -n "$EMULATE" ]; then
  command -v qemu-i386 >/dev/null || fail "this kernel cannot run 32-bit programs and qemu-i386 is missing (apt-get install qemu-user)"
  echo "check-dist: running$EMULATE under $(qemu-i386 --version | head -1)"
fi
# Runs dist/tvk-NAME with argv[0] "tvk", natively or under the emulator.
emulated() { case " $EMULATE " in *" $1 "*) return 0;; esac; return 1; }
run_as_tvk() {  # NAME ARGS...
  local name=$1; shift
  if emulated "$name"; then
    qemu-i386 -0 tvk "$ROOT/dist/tvk-$name" "$@"
  else
    (exec -a tvk "$ROOT/dist/tvk-$name" "$@")
  fi
}

# One executable per deliverable for the test harness: the binary itself, or a
# launcher that runs it under the emulator.
make_launchers() {
  mkdir -p "$RUN_DIR"
  for name in $NAMES; do
    rm -f "$RUN_DIR/tvk-$name"
    if emulated "$name"; then
      # argv[0] is the name the launcher was called by, as for a native
      # program (a case may call it through a link of its own).
      printf '#!/bin/sh\nexec qemu-i386 -0 "$0" "%s" "$@"\n' "$ROOT/dist/tvk-$name" >"$RUN_DIR/tvk-$name"
      chmod +x "$RUN_DIR/tvk-$name"
    else
      ln -s "$ROOT/dist/tvk-$name" "$RUN_DIR/tvk-$name"
    fi
  done
}

check_files() {
  local bad=0 uses_pcre=0
  grep -rqs --include='*.cpp' --include='*.h' 'pcre2posix\.h' src && uses_pcre=1
  for name in $NAMES; do
    local f want_bits want_arch want_link
    f=$(file -b "dist/tvk-$name")
    case $name in i386*) want_bits="ELF 32-bit"; want_arch="Intel 80386";;
                  *) want_bits="ELF 64-bit"; want_arch="x86-64";; esac
    case $name in *-static) want_link="statically linked";; *) want_link="dynamically linked";; esac
    if [[ $f == *"$want_bits"* && $f == *"$want_arch"* && $f == *"$want_link"* ]]; then
      echo "ok   tvk-$name: $want_bits, $want_arch, $want_link"
    else
      echo "FAIL tvk-$name: expected $want_bits, $want_arch, $want_link; file says: $f"
      bad=1
    fi
    local needed
    needed=$(readelf -d "dist/tvk-$name" 2>/dev/null | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    case $name in
      *-static)
        if [ -n "$needed" ]; then echo "FAIL tvk-$name needs shared libraries: $needed"; bad=1; fi ;;
      *)
        if [ "$uses_pcre" = 1 ] && [[ $needed != *libpcre2-posix* || $needed != *libpcre2-8* ]]; then
          echo "FAIL tvk-$name does not load PCRE2 (needs: $needed)"; bad=1
        else
          echo "     tvk-$name needs: $needed"
        fi ;;
    esac
  done
  return $bad
}

check_e2e() {
  make_launchers
  local cases=() name c
  mapfile -t cases < <(find tests/e2e/cases -mindepth 2 -maxdepth 2 -name cmd -printf '%h\n' | LC_ALL=C sort)
  if [ ${#cases[@]} = 0 ]; then echo "check-dist: no end-to-end cases yet"; return 0; fi
  local logs=$ROOT/build/dist/e2e
  rm -rf "$logs"
  mkdir -p "$logs"
  echo "== end-to-end cases (${#cases[@]}) against each of: $NAMES"
  # One job per case and deliverable, JOBS at a time; each leaves its output
  # in a log named after both, and a .failed mark when it fails.
  for name in $NAMES; do
    for c in "${cases[@]}"; do printf '%s\0%s\0' "$name" "$c"; done
  done | xargs -0 -n2 -P"$JOBS" sh -c '
    log="$0/$2.$(basename "$3").log"
    bash tests/e2e/run_case.sh "$1/tvk-$2" "$3" >"$log" 2>&1 || touch "${log%.log}.failed"' \
    "$logs" "$RUN_DIR"
  local bad=0 f
  for name in $NAMES; do
    local failed=0
    for c in "${cases[@]}"; do
      f=$logs/$name.$(basename "$c")
      if [ -e "$f.failed" ]; then
        failed=$((failed + 1))
        echo "FAIL e2e.$(basename "$c") against tvk-$name:"
        head -60 "$f.log"
      fi
    done
    echo "$( [ $failed = 0 ] && echo "ok  " || echo "FAIL") tvk-$name: $(( ${#cases[@]} - failed )) of ${#cases[@]} cases pass"
    [ $failed = 0 ] || bad=1
  done
  return $bad
}

# The runs compared, each a list of words in shell quoting, followed by every
# file of the tree (the walk and the list file read the tree themselves).
COMPARE_RUNS=(
  ""
  "-n -fa"
  "-H -n -fa -o -i"
  "-C -fa -s"
  "-X -n -fa"
  "-Ta"
  "-c -o -i -m -a -v -e -fd -Ns"
  "-Es"
  "-Ec"
  "-p"
  "-y"
  "-Rn '-rc,h,cpp,hpp,java,cs,C .' -Ta"
  "-F../list.lst -Ta"
)
# The list file of the -F run: files, directory lines, a variable reference.
COMPARE_LIST='# a list file
./src/main.cpp
  %TVK_COMPARE_DIR%/core/core.h
-n cpp,h ./src/core
-r c,h,cpp,hpp,java,cs,C ./fixtures
-r cpp,h "./src"
'

# A configuration file for the second pass: integers beyond 32 and 64 bits and
# decimals that round differently in single and double precision, so that
# the builds must read, narrow and print them alike. Its older version line
# makes tvk rewrite it with the values read.
STRESS_CFG='TVK CFG Version: 7.74
Maximum Line Length: 4294967396
Maximum Function Name Length: 99999999999999999999
Maximum functional cyclomatic complexity: 2147483648
Maximum functional interface complexity: -2147483649
Maximum depth of scope: 18446744073709551617
Progress status interval number of files: 3000000000
Printed Line Length: 4294967316
Printed Page Length: 2147483647
Header File Function Points per LOC: 0.1
C File Function Points per eLOC: 33.333333333
C++ File Function Points per lLOC: 1e40
Java File Function Points per LOC: 7.005
C# File Function Points per eLOC: 16777217
Minimum File Whitespace Percent: 12.345
Minimum Function Comment Line Percent: 0.3e1
'

check_compare() {
  local top=$ROOT/build/dist/compare
  rm -rf "$top"
  mkdir -p "$top/work/fixtures" "$top/out"
  cp -R src "$top/work/src"
  local d
  for d in tests/e2e/cases/*/fixtures; do
    [ -d "$d" ] && cp -R "$d" "$top/work/fixtures/$(basename "$(dirname "$d")")"
  done
  printf '%s' "$COMPARE_LIST" >"$top/list.lst"
  find "$top/work" -exec touch -h -d "2001-02-03 04:05:06 UTC" {} + 2>/dev/null
  local files=()
  mapfile -d '' files < <(cd "$top/work" && find . -type f -print0 | LC_ALL=C sort -z)
  echo "== comparing the four builds over ${#files[@]} files, ${#COMPARE_RUNS[@]} runs each," \
       "with the default configuration and with an unusual one"
  local today name i home out args
  today=$(date -u +"%a %b %e")
  for name in $NAMES; do
    for home in default unusual; do
      for i in "${!COMPARE_RUNS[@]}"; do
        out=$top/out/$name.$home.$i
        rm -rf "$top/home"; mkdir -p "$top/home"
        [ $home = unusual ] && printf '%s' "$STRESS_CFG" >"$top/home/tvk.cfg"
        eval "args=(${COMPARE_RUNS[$i]})"
        (cd "$top/work" && unset POSIXLY_CORRECT TVKDEBUG TVKCFGHOME TVKCLASSMF &&
          TZ=UTC LC_ALL=C TVKHOME="$top/home/" TVK_COMPARE_DIR=./src \
          run_as_tvk "$name" "${args[@]}" "${files[@]}" \
            >"$out.raw" 2>/dev/null </dev/null
          echo "status $?" >>"$out.raw")
        # The files tvk wrote into its home (the configuration template) too.
        (cd "$top/home" && find . -type f -print0 | LC_ALL=C sort -z |
          while IFS= read -r -d '' f; do echo "== home/$f"; cat "$f"; done) >>"$out.raw"
        sed -E -e 's/[A-Z][a-z]{2} [ 0-9][0-9] [0-9]{4}/@BUILD_DATE@/g' \
               -e 's/[A-Z][a-z]{2} [0-9]{2}, [0-9]{4}/@RUN_DATE@/g' \
               -e "s/${today} [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}/@NOW@/g" \
               "$out.raw" >"$out"
      done
    done
  done
  local bad=0
  for home in default unusual; do
    for i in "${!COMPARE_RUNS[@]}"; do
      for name in $NAMES; do
        [ "$name" = x86_64 ] && continue
        if ! cmp -s "$top/out/x86_64.$home.$i" "$top/out/$name.$home.$i"; then
          echo "FAIL tvk-$name differs from tvk-x86_64 with switches '${COMPARE_RUNS[$i]}' ($home configuration):"
          diff -u "$top/out/x86_64.$home.$i" "$top/out/$name.$home.$i" | head -40
          bad=1
        fi
      done
      echo "ok   '${COMPARE_RUNS[$i]}', $home configuration: $(wc -c <"$top/out/x86_64.$home.$i") bytes," \
           "$(grep -m1 '^status ' "$top/out/x86_64.$home.$i")"
    done
  done
  return $bad
}

case "${1:-all}" in
  files) check_files ;;
  e2e) check_e2e ;;
  compare) check_compare ;;
  all) check_files && check_e2e && check_compare ;;
  *) fail "unknown check '$1' (files, e2e, compare or all)" ;;
esac
