#!/usr/bin/env bash
# Per-section overhead: the real program (under Xvfb, on its own copy of
# the application folder with no completion actions) cuts the same 60 s of
# a generated 320x240 clip into N = 1, 4, 16, 64 sections, stream copy
# ("Settings of the source file." cutting at key frames) and re-encode
# ("MP4 H.264 + AAC"); the same ffmpeg runs (the arguments the helper gave ffmpeg, replayed) are the
# other side; pairs alternate. Prints for each N the median ratio and
# seconds, then the time each extra section costs on either side.
# Targets: a 16-section copy job <= 1.15 of 16 direct copies; re-encode
# <= 1.03 at 16 sections. Exits non-zero, naming each target missed, when
# one is.
# Usage: bench/overhead-bench.sh [pairs]   (default 3)
set -euo pipefail
source "$(dirname "$0")/common.sh"
pairs=${1:-3}
src=$work/source.mp4
make_source "$src" 320x240 70
mkdir -p "$work/out"

through_window() { window_job "$work/out/source_Clip$n.mp4"; }
ffmpeg_alone() { seconds_of replay_ffmpeg "$log"; }
one_job() {
  window_start "$work/app" "$src"
  window_range 00:00:05 00:01:05 "$n" "$work/out/"
  window_job "$work/out/source_Clip$n.mp4" >/dev/null
  window_stop
}

declare -A limit=([copy]=1.15 [re-encode]=1.03)
for mode in copy:7 re-encode:4; do
  rm -rf "$work/app"
  app_copy "$work/app" "${mode#*:}"
  # A copy job cuts at key frames, as the ffmpeg runs it is measured against.
  sed -i 's/^Index=0$/Index=1/' "$work/app/Profiles/Settings of the source file..apf"
  declare -A window_s=() direct_s=()
  for n in 1 4 16 64; do
    log=$work/args.$n
    rm -f "$log"
    ffmpeg_args_of "$log" one_job
    window_start "$work/app" "$src"
    window_range 00:00:05 00:01:05 "$n" "$work/out/"
    paired "$pairs" "${mode%:*}, $n sections, window / ffmpeg:" through_window ffmpeg_alone
    window_stop
    if ((n == 16)); then
      target "${mode%:*}, 16 sections, window / ffmpeg" "$paired_ratio" "${limit[${mode%:*}]}"
    fi
    window_s[$n]=$paired_a
    direct_s[$n]=$paired_b
  done
  awk -v w1="${window_s[1]}" -v w64="${window_s[64]}" -v d1="${direct_s[1]}" \
      -v d64="${direct_s[64]}" -v label="${mode%:*}, each extra section:" 'BEGIN {
    w = (w64 - w1) / 63; d = (d64 - d1) / 63
    printf "%-50s window %.1f ms, ffmpeg %.1f ms, difference %.1f ms\n", label, w * 1000,
           d * 1000, (w - d) * 1000 }'
done
bench_verdict
