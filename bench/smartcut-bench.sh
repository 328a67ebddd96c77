#!/usr/bin/env bash
# The lossless profile's exact cut against a full re-encode, on a 1080p60
# H.264 source with a key frame every 250 frames (B-frames, AAC audio):
#   job         a job of 10 s sections over 30 s, exact cut vs a full
#               re-encode of the same sections with the "MP4 H.264 + AAC"
#               profile's options (target <= 0.25), closed and open GOPs
#   worst case  a section whose first key frame lies just before its end,
#               exact cut vs encoding that section's frames before the key
#               frame alone, as the cut encodes them (target <= 1.2)
#   memory      peak resident size of a 60 s and a 599 s exact cut
# Usage: bench/smartcut-bench.sh [job pairs] [worst-case pairs]   (default: 1 3)
# The build folder is $VANTREL_BUILD_DIR (default: build).
set -euo pipefail
source "$(dirname "$0")/common.sh"
encoder="$build_app/wmaspi.dll"
job_pairs=${1:-1}
worst_pairs=${2:-3}

length=10
sections=3
# Key frames every 250 frames, B-frames: both sources from one run of the
# test pattern.
seconds=$((length * sections))
source_options=(-pix_fmt yuv420p -c:v libx264 -preset veryfast -g 250 -bf 3 -c:a aac)
ffmpeg -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=60:duration=$seconds" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
  -filter_complex "[0:v]split=2[closed][open];[1:a]asplit=2[a1][a2]" \
  -map "[closed]" -map "[a1]" "${source_options[@]}" -x264-params open-gop=0 "$work/closed.mp4" \
  -map "[open]" -map "[a2]" "${source_options[@]}" -x264-params open-gop=1 "$work/open.mp4"

# The option string the program assembles from the shipped H.264 profile.
encode_options=(-c:v libx264 -pix_fmt yuv420p -crf 23 -preset medium -c:a aac -b:a 128k
  -movflags +faststart)

# section SOURCE START LENGTH OUTPUT OPTIONS...: one encoder run, as the
# program starts it; what it says goes to OUTPUT.log.
section() {
  local source=$1 start=$2 length_=$3 output=$4
  shift 4
  "$encoder" -y -i "$source" -ss "$start" -t "$length_" "$@" "$output" >"$output.log" 2>&1 ||
    { echo "the encoder failed on $source from $start s:" >&2; cat "$output.log" >&2; exit 1; }
}

job() {
  local source=$1 kind=$2 i
  shift 2
  for ((i = 0; i < sections; i++)); do
    section "$source" "$((i * length)).0" "$length" "$work/${kind}_$i.mp4" "$@"
  done
}
exact_job() { seconds_of job "$job_source" exact -c copy -cut exact; }
encode_job() { seconds_of job "$job_source" encode "${encode_options[@]}"; }

missed=()
check() {  # check LABEL VALUE TARGET
  if awk -v v="$2" -v t="$3" 'BEGIN { exit !(v > t) }'; then missed+=("$1: $2 > $3"); fi
}

for gop in closed open; do
  job_source="$work/$gop.mp4"
  paired "$job_pairs" "job of ${length} s sections, $gop GOP: exact / encode" exact_job encode_job
  check "exact / encode, $gop GOP" "$(awk -v a="$paired_a" -v b="$paired_b" 'BEGIN { printf "%.3f", a / b }')" 0.25
  # The note says when the cut could copy little of a section.
  if grep -q '^note=' "$work/exact_1.mp4.log"; then echo "  note: $(grep '^note=' "$work/exact_1.mp4.log")"; fi
done

# Key frames at 0, 250, 500 ... frames (0, 4.167, 8.333 s): a section from
# 4.2 s for 4.2 s has its first key frame at 8.333 s, 4 frames before its end.
worst_start=4.2
worst_length=4.2
head_seconds=$(awk -v s="$worst_start" 'BEGIN { printf "%.6f", 500 / 60 - s }')
exact_worst() { seconds_of section "$work/closed.mp4" "$worst_start" "$worst_length" "$work/worst_clip.mp4" -c copy -cut exact; }
# What the cut cannot do without: decode from the key frame before the
# head, encode the head's frames the way the cut encodes them.
head_alone() {
  seconds_of ffmpeg -v error -y -ss "$worst_start" -i "$work/closed.mp4" -t "$head_seconds" -an \
    -c:v libx264 -preset fast -crf 18 -bf 0 -x264-params scenecut=0 -f null -
}
paired "$worst_pairs" "worst case: exact / the head's frames alone" exact_worst head_alone
check "worst case" "$(awk -v a="$paired_a" -v b="$paired_b" 'BEGIN { printf "%.3f", a / b }')" 1.2

# Memory does not grow with the section: peak resident size of a short and
# a ten times longer exact cut of a source with a single key frame, whose
# whole section is encoded anew.
ffmpeg -v error -y -f lavfi -i "testsrc2=size=320x180:rate=25:duration=600" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=600" -shortest \
  -c:v libx264 -preset ultrafast -g 100000 -bf 3 -pix_fmt yuv420p -c:a aac "$work/long.mp4"
peak_kib() {
  /usr/bin/time -f '%M' -o "$work/peak" "$encoder" -y -i "$work/long.mp4" -ss 0.5 -t "$1" \
    -c copy -cut exact "$work/peak.mp4" >/dev/null 2>&1
  cat "$work/peak"
}
short_peak=$(peak_kib 60)
long_peak=$(peak_kib 599)
printf 'peak memory, 60 s section: %d MiB; 599 s section: %d MiB\n' \
  $((short_peak / 1024)) $((long_peak / 1024))
check "peak memory 599 s / 60 s" "$(awk -v a="$long_peak" -v b="$short_peak" 'BEGIN { printf "%.3f", a / b }')" 1.2

echo "the bench took $SECONDS s"
if ((${#missed[@]})); then
  printf 'target missed: %s\n' "${missed[@]}"
  exit 1
fi
echo "all targets met"
