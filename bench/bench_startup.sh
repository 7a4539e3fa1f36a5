#!/usr/bin/env bash
# scripts/bench startup [RUNS]: the game from launch to the menu with the full content, in a
# window under Xvfb with Mesa's software GL, real-time paced as a player sees it. Per run: the
# wall time from the launch until the window shows its first frame (window_shown_s) and until
# the main scene runs its first frame ("menu shown" in the log), the time from the loading
# screen's start until its pieces start building (loading_bar_wait_s, the bar at 0 %), and the
# peak resident memory (VmHWM) once the menu has run for two seconds. The loading screen builds one track piece per 0.02 s physics step, so the pacing alone needs
# 1 s (splash) + pieces x 0.02 s + 1.2 s; startup_paced_s says how much that is.
# $1 is the (Release) build directory.
set -euo pipefail
BUILD_DIR=${1:?build directory}
runs=${2:-3}
# One X server for every run, so that its own start is not counted as the game's.
if [ -z "${ZELVARO_BENCH_XVFB:-}" ]; then
  cmake --build "$BUILD_DIR" -j "$(nproc)" --target zelvaro >/dev/null
  export ZELVARO_BENCH_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
game="$BUILD_DIR/src/app/zelvaro"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1

times=() windows=() waits=()
peak=0
for run in $(seq 1 "$runs"); do
  data="$work/data-$run"
  mkdir -p "$data"
  out="$work/out-$run.txt"
  start=$(date +%s.%N)
  "$game" --data-dir "$data" --seconds 60 >"$out" 2>&1 &
  runner=$!
  shown="" window="" loading="" building=""
  for _ in $(seq 1 6000); do
    now=$(date +%s.%N)
    [ -z "$window" ] && grep -q 'first frame shown' "$out" 2>/dev/null && window=$now
    [ -z "$loading" ] && grep -q 'loading Loading' "$out" 2>/dev/null && loading=$now
    [ -z "$building" ] && grep -q 'track pieces$' "$out" 2>/dev/null && building=$now
    if grep -q 'menu shown' "$out" 2>/dev/null; then shown=$now; break; fi
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.01
  done
  if [ -z "$shown" ]; then
    echo "run $run: the menu never showed" >&2
    cat "$out" >&2
    kill "$runner" 2>/dev/null || true
    exit 1
  fi
  sleep 2
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$runner/status" 2>/dev/null || echo 0)
  kill -TERM "$runner" 2>/dev/null || true
  wait "$runner" 2>/dev/null || true
  t=$(awk -v a="$start" -v b="$shown" 'BEGIN {print b - a}')
  windows+=("$(awk -v a="$start" -v b="${window:-$shown}" 'BEGIN {print b - a}')")
  waits+=("$(awk -v a="${loading:-$shown}" -v b="${building:-$shown}" 'BEGIN {print b - a}')")
  pieces=$(sed -n 's/.*menu shown.* \([0-9][0-9]*\) track pieces built.*/\1/p' "$out" | head -n 1)
  printf 'run %d: menu after %.2f s, peak memory %.0f MB\n' "$run" "$t" "$(awk -v k="$hwm" 'BEGIN {print k / 1024}')"
  times+=("$t")
  [ "$hwm" -gt "$peak" ] && peak=$hwm
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
printf 'track_pieces=%s pieces\n' "$pieces"
printf 'startup_paced_s=%.2f s\n' "$(awk -v n="$pieces" 'BEGIN {print 1 + n * 0.02 + 1.2}')"
printf 'window_shown_s=%.2f s\n' "$(median "${windows[@]}")"
printf 'loading_bar_wait_s=%.2f s\n' "$(median "${waits[@]}")"
printf 'startup_to_menu_s=%.2f s\n' "$(median "${times[@]}")"
printf 'menu_rss_mb=%.0f MB\n' "$(awk -v k="$peak" 'BEGIN {print k / 1024}')"
