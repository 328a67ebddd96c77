#!/usr/bin/env bash
# The real program (under Xvfb, on its own copy of the application folder
# with no completion actions) splits 20 s of a generated 640x360 clip into
# 4 sections with "MP4 H.264 + AAC"; the same ffmpeg runs (the arguments
# the helper gave ffmpeg, replayed) are the other side; pairs alternate.
# Prints the median wall-time ratio (target <= 1.03) and the program's own
# CPU time over its encoders' (target <= 0.01).
# Usage: bench/split-bench.sh [pairs]   (default 3)
set -euo pipefail
source "$(dirname "$0")/common.sh"
pairs=${1:-3}
src=$work/source.mp4
make_source "$src" 640x360 60
app_copy "$work/app" 4
mkdir -p "$work/out"
last=$work/out/source_Clip4.mp4

one_job() {
  window_start "$work/app" "$src"
  window_range 00:00:00 00:00:20 4 "$work/out/"
  window_job "$last" >/dev/null
  window_stop
}
log=$work/args
ffmpeg_args_of "$log" one_job

window_start "$work/app" "$src"
window_range 00:00:00 00:00:20 4 "$work/out/"
ticks=$(getconf CLK_TCK)
cpu_of() { awk -v t="$ticks" '{ print ($14 + $15) / t, ($16 + $17) / t }' "/proc/$1/stat"; }
read -r own0 children0 < <(cpu_of "$prog")
through_window() { window_job "$last"; }
ffmpeg_alone() { seconds_of replay_ffmpeg "$log"; }
paired "$pairs" "4 re-encoded sections, window / ffmpeg:" through_window ffmpeg_alone
read -r own1 children1 < <(cpu_of "$prog")
awk -v o0="$own0" -v o1="$own1" -v c0="$children0" -v c1="$children1" 'BEGIN {
  printf "%-50s %.4f (program %.3f s, encoders %.2f s)\n", "program CPU / encoders CPU:",
         (o1 - o0) / (c1 - c0), o1 - o0, c1 - c0 }'
