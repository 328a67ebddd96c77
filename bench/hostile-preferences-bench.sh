#!/usr/bin/env bash
# Start-up with a hostile Preferences.ini: the real program (offscreen, on
# its own copy of the application folder) starts, opens its window and
# closes itself, with the ordinary file, a million empty lines (under the
# 1 MB bound but beyond the 65536 lines), a million key lines and a 50 MB
# line. Prints the median wall time and the peak memory of each; the
# hostile starts must stay under 2 s (target) and say that the file was not
# read.
# Usage: bench/hostile-preferences-bench.sh [build folder]   (default: build)
set -euo pipefail
VANTREL_BUILD_DIR=${1:-${VANTREL_BUILD_DIR:-build}}
source "$(dirname "$0")/common.sh"

target=2.0
status=0

ordinary() { :; }
million_empty_lines() {
  { cat "$1"; head -c 1000000 /dev/zero | tr '\0' '\n'; } >"$1.new" && mv "$1.new" "$1"
}
million_lines() {
  { cat "$1"; awk 'BEGIN { for (i = 0; i < 1000000; ++i) print "Key=value" }'; } >"$1.new" && mv "$1.new" "$1"
}
long_line() {
  { cat "$1"; printf 'Output Dir='; head -c $((50 * 1024 * 1024)) /dev/zero | tr '\0' 'x'; echo; } \
    >"$1.new" && mv "$1.new" "$1"
}

for case in ordinary million_empty_lines million_lines long_line; do
  app="$work/$case"
  app_copy "$app" 0
  "$case" "$app/Preferences.ini"
  times=()
  for run in 1 2 3; do
    log="$work/$case-$run.log"
    : >"$log"
    /usr/bin/time -f '%e %M' -o "$work/time" env -u DISPLAY HOME="$work/home" \
      QT_QPA_PLATFORM=offscreen VANTREL_QUIT_AFTER_START=1 VANTREL_MESSAGE_LOG="$log" \
      "$app/vantrel-splitter" >/dev/null 2>&1 || true
    read -r seconds kilobytes <"$work/time"
    times+=("$seconds")
  done
  middle=$(median "${times[@]}")
  printf '%-14s %6.2f s  %7d KB peak  (%s)\n' "$case" "$middle" "$kilobytes" \
    "$(head -c 80 "$work/$case-1.log" | tr '\n' ' ')"
  if [[ $case != ordinary ]]; then
    if awk -v t="$middle" -v m="$target" 'BEGIN { exit !(t >= m) }'; then
      echo "MISSED: $case start-up takes ${middle} s (target < ${target} s)"
      status=1
    fi
    grep -q 'Unable to read ' "$work/$case-1.log" || {
      echo "MISSED: $case start-up does not say that the file was not read"
      status=1
    }
  fi
done
exit $status
