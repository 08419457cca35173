# Shared timing helpers of the bench scripts (sourced, not run).
# Needs WORK (a scratch folder), RUNS and TVK set by the caller.

# One timed command: prints "<elapsed seconds> <peak RSS in KB>".
measure() {
  /usr/bin/time -o "$WORK/time.txt" -f '%e %M' "$@" >/dev/null 2>&1 || true
  tail -1 "$WORK/time.txt"
}

median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Times the exported shell function REF (run through bash -c) against tvk with
# the given arguments, RUNS times each, alternately, after one warming run of
# each. Sets REF_T and TVK_T (medians in seconds) and TVK_RSS (the highest
# peak memory in KB).
time_against() {
  local ref=$1 t m i
  shift
  bash -c "$ref"
  "$TVK" "$@" >/dev/null 2>&1 || true
  local ref_times=() tvk_times=() tvk_rss=()
  for ((i = 0; i < RUNS; i++)); do
    read -r t _ < <(measure bash -c "$ref")
    ref_times+=("$t")
    read -r t m < <(measure "$TVK" "$@")
    tvk_times+=("$t")
    tvk_rss+=("$m")
  done
  REF_T=$(printf '%s\n' "${ref_times[@]}" | median)
  TVK_T=$(printf '%s\n' "${tvk_times[@]}" | median)
  TVK_RSS=$(printf '%s\n' "${tvk_rss[@]}" | sort -g | tail -1)
}
