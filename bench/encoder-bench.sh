#!/usr/bin/env bash
# The encoder helper against the same ffmpeg runs alone (the arguments the
# helper gave ffmpeg, replayed), each pair run alternately, on a generated
# 60 s 640x360 clip with a key frame every 6 s. Prints median ratios:
#   a tiny 0.5 s stream copy                      (target <= 1.05)
#   four key-frame copies, -c copy                (target <= 1.10)
#   the same asked for by name, -cut keyframe     (target <= 1.10)
#   four re-encoded sections                      (target <= 1.03)
#   seek: a section 1 s after the key frame at 90 % against one 1 s after
#   the key frame at 0, both through the helper   (target <= 1.10)
# and the helper's start-up with no work (a bad-argument run), median wall
# time over 51 runs                               (target <= 5 ms).
# Exits non-zero, naming each target missed, when one is.
# Usage: bench/encoder-bench.sh [pairs]   (default 5; VANTREL_BUILD_DIR picks the build)
set -euo pipefail
source "$(dirname "$0")/common.sh"
pairs=${1:-5}
encoder=$build_app/wmaspi.dll
src=$work/source.mp4
out=$work/out
mkdir -p "$out"
make_source "$src" 640x360 60 keyint=150:min-keyint=150:scenecut=0

# Each helper run of a case is one line of arguments (no blanks in paths).
helper_runs() {
  local line
  for line in "${runs[@]}"; do
    # shellcheck disable=SC2086
    "$encoder" $line >/dev/null
  done
}
through_helper() { seconds_of helper_runs; }
ffmpeg_alone() { seconds_of replay_ffmpeg "$log"; }

# against_ffmpeg LABEL RUN...: the helper's runs against ffmpeg's own.
against_ffmpeg() {
  local label=$1
  shift
  runs=("$@")
  log=$work/args.$RANDOM
  ffmpeg_args_of "$log" helper_runs  # also warms the caches
  paired "$pairs" "$label" through_helper ffmpeg_alone
}

# The helper started for nothing: it reads its arguments, says they are
# wrong and ends.
startup_ms() {
  local t0 t1
  t0=$EPOCHREALTIME
  "$encoder" --no-such-section >/dev/null 2>&1 || true
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) * 1000 }'
}
startup_ms >/dev/null
starts=()
for _ in $(seq 51); do starts+=("$(startup_ms)"); done
startup=$(median "${starts[@]}")
mapfile -t starts < <(printf '%s\n' "${starts[@]}" | sort -g)
printf '%-50s %.2f ms (min %.2f, max %.2f; 51 runs)\n' "helper start-up, no work:" \
  "$startup" "${starts[0]}" "${starts[-1]}"
target "helper start-up (ms)" "$startup" 5

reencode="-c:v libx264 -preset veryfast -c:a aac -b:a 128k"
against_ffmpeg "tiny 0.5 s copy, helper / ffmpeg:" "-y -i $src -ss 12 -t 0.5 -c copy $out/tiny.mp4"
target "tiny copy, helper / ffmpeg" "$paired_ratio" 1.05
copies=()
for i in 0 1 2 3; do copies+=("-y -i $src -ss $((i * 6)) -t 6 -c copy $out/copy$i.mp4"); done
against_ffmpeg "4 key-frame copies, helper / ffmpeg:" "${copies[@]}"
target "4 key-frame copies, helper / ffmpeg" "$paired_ratio" 1.10
# By name, the helper looks for a timecode to move: only where there may be one.
named=()
for line in "${copies[@]}"; do named+=("${line% *} -cut keyframe ${line##* }"); done
against_ffmpeg "4 key-frame copies by name, helper / ffmpeg:" "${named[@]}"
target "4 key-frame copies by name, helper / ffmpeg" "$paired_ratio" 1.10
sections=()
for i in 0 1 2 3; do sections+=("-y -i $src -ss $((i * 5)) -t 5 $reencode $out/enc$i.mp4"); done
against_ffmpeg "4 re-encoded sections, helper / ffmpeg:" "${sections[@]}"
target "4 re-encoded sections, helper / ffmpeg" "$paired_ratio" 1.03

late() { runs=("-y -i $src -ss 55 -t 3 $reencode $out/late.mp4"); seconds_of helper_runs; }
early() { runs=("-y -i $src -ss 1 -t 3 $reencode $out/early.mp4"); seconds_of helper_runs; }
early >/dev/null
paired "$pairs" "seek, 1 s after key frame at 90 % / at 0:" late early
target "seek, key frame at 90 % / at 0" "$paired_ratio" 1.10
bench_verdict
