#!/usr/bin/env bash
# Splits a 60 s 1280x720 clip into 4 sections through wmaspi.dll and through
# ffmpeg directly with the same options, alternating, and prints
#   the ratio of the total wall times (encoder / ffmpeg; target <= 1.03) and
#   the ratio of the encoder's last section to its first (target <= 1.10).
# Usage: bench/encoder-bench.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
encoder="$(realpath "${1:-build}")/app/wmaspi.dll"
[[ -x "$encoder" ]] || { echo "No encoder at $encoder; build first." >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source="$work/source.mp4"
ffmpeg -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=60" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=60" -shortest \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "$source"

options=(-c:v libx264 -preset veryfast -c:a aac -b:a 128k)
sections=4
length=15
now() { date +%s.%N; }
calc() { awk "BEGIN { print $1 }"; }

total_encoder=0 total_direct=0 first=0 last=0
for ((i = 0; i < sections; i++)); do
  start=$((i * length))
  t0=$(now)
  "$encoder" -y -i "$source" -ss "$start" -t "$length" "${options[@]}" "$work/enc_$i.mp4" >/dev/null
  t1=$(now)
  ffmpeg -hide_banner -nostdin -loglevel error -y -ss "$start" -i "$source" -t "$length" \
    "${options[@]}" "$work/direct_$i.mp4"
  t2=$(now)
  e=$(calc "$t1 - $t0")
  d=$(calc "$t2 - $t1")
  printf 'section %d (start %2d s): encoder %6.2f s, ffmpeg %6.2f s\n' $((i + 1)) "$start" "$e" "$d"
  total_encoder=$(calc "$total_encoder + $e")
  total_direct=$(calc "$total_direct + $d")
  ((i == 0)) && first=$e
  last=$e
done
printf 'total wall time ratio (encoder / ffmpeg): %.3f\n' "$(calc "$total_encoder / $total_direct")"
printf 'last / first section ratio (encoder):     %.3f\n' "$(calc "$last / $first")"
