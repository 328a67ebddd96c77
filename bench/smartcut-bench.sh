#!/usr/bin/env bash
# Cuts a 60 s 1280x720 clip (key frame every 250 frames, B-frames) into 4
# equal sections, as the program does for the range 0-60 s, through wmaspi.dll three ways, in alternating order:
#   exact   the lossless profile's exact cut   (-c copy -cut exact)
#   copy    its key-frame cut, a plain copy    (-c copy -cut keyframe)
#   encode  a full re-encode with the "MP4 H.264 + AAC" profile's defaults
# and prints the median wall and CPU times and the ratios
#   exact / encode (target <= 0.25) and exact / copy.
# Usage: bench/smartcut-bench.sh [build folder] [rounds]   (default: build 3)
set -euo pipefail
cd "$(dirname "$0")/.."
encoder="$(realpath "${1:-build}")/app/wmaspi.dll"
rounds="${2:-3}"
[[ -x "$encoder" ]] || { echo "No encoder at $encoder; build first." >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source="$work/source.mp4"
ffmpeg -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=60" \
  -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=60" -shortest \
  -c:v libx264 -preset veryfast -g 250 -bf 3 -pix_fmt yuv420p -c:a aac "$source"

declare -A options=(
  [exact]="-c copy -cut exact"
  [copy]="-c copy -cut keyframe"
  # The option string the program assembles from the shipped profile.
  [encode]="-c:v libx264 -pix_fmt yuv420p -crf 23 -preset medium -c:a aac -b:a 128k -movflags +faststart"
)
sections=4
length=15

# One job: every section, one after the other. Prints "wall cpu" seconds.
run_job() {
  local kind=$1 start
  local -a opts
  read -r -a opts <<<"${options[$kind]}"
  local TIMEFORMAT='%R %U %S'
  { time {
      for ((i = 0; i < sections; i++)); do
        start=$((i * length))
        "$encoder" -y -i "$source" -ss "$start.0" -t "$length" "${opts[@]}" \
          "$work/${kind}_$i.mp4" >/dev/null
      done
    }; } 2>&1 | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A wall cpu
kinds=(exact copy encode)
for ((r = 0; r < rounds; r++)); do
  # Rotate the order so that no variant always runs first or last.
  for ((k = 0; k < ${#kinds[@]}; k++)); do
    kind=${kinds[$(((k + r) % ${#kinds[@]}))]}
    read -r w c < <(run_job "$kind")
    wall[$kind]+="$w "
    cpu[$kind]+="$c "
    printf 'round %d %-6s wall %7.2f s  cpu %7.2f s\n' $((r + 1)) "$kind" "$w" "$c"
  done
done

declare -A mw mc
for kind in "${kinds[@]}"; do
  mw[$kind]=$(tr ' ' '\n' <<<"${wall[$kind]}" | grep . | median)
  mc[$kind]=$(tr ' ' '\n' <<<"${cpu[$kind]}" | grep . | median)
  printf 'median %-6s wall %7.2f s  cpu %7.2f s\n' "$kind" "${mw[$kind]}" "${mc[$kind]}"
done
ratio() { awk "BEGIN { printf \"%.3f\", $1 / $2 }"; }
echo "exact / encode wall: $(ratio "${mw[exact]}" "${mw[encode]}")  (target <= 0.25)"
echo "exact / encode cpu:  $(ratio "${mc[exact]}" "${mc[encode]}")"
echo "exact / copy wall:   $(ratio "${mw[exact]}" "${mw[copy]}")"
