#!/usr/bin/env bash
# Splits a generated 60 s 720p clip into 4 equal sections through the real
# program window (under Xvfb), then makes the same four cuts with ffmpeg
# directly, and prints the wall-time ratio (target <= 1.03) and the
# program's own CPU time over the CPU time of the encoder and ffmpeg
# (target <= 0.01). Not a test: the numbers depend on the machine.
set -euo pipefail
cd "$(dirname "$0")/.."
app=build/app
work=$(mktemp -d)
trap 'kill ${prog:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT

clip=$work/bench.mp4
ffmpeg -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=60" \
  -f lavfi -i "sine=frequency=440:duration=60" -shortest -c:v libx264 -pix_fmt yuv420p \
  -c:a aac "$clip"
mkdir -p "$work/out" "$work/direct"

export DISPLAY=:97
Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 & xvfb=$!
sleep 1
ticks=$(getconf CLK_TCK)

"$app/vantrel-splitter" "$clip" & prog=$!
win=""
for _ in $(seq 50); do
  win=$(xdotool search --sync --onlyvisible --name "Vantrel" 2>/dev/null | head -1) && break
  sleep 0.2
done
[[ -n "$win" ]] || { echo "the main window did not appear" >&2; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y of the client area
at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
typein() { at "$1" "$2"; xdotool key ctrl+a type "$3"; xdotool key Return; }
# Fields of the Output group (panRight at 399, the group at 12,114).
typein $((399 + 12 + 130)) $((114 + 50)) "00:00:00"
typein $((399 + 12 + 295)) $((114 + 50)) "00:01:00"
at $((399 + 12 + 30)) $((114 + 83))
typein $((399 + 12 + 180)) $((114 + 82)) "4"
typein $((399 + 12 + 200)) $((114 + 163)) "$work/out/"

cpu_of() { awk -v t="$ticks" '{ print ($14 + $15) / t, ($16 + $17) / t }' "/proc/$1/stat"; }
read -r own0 _ < <(cpu_of "$prog")
start=$(date +%s.%N)
at $((399 + 54 + 55)) $((297 + 55))
for _ in $(seq 1200); do
  [[ $(ls "$work/out" | wc -l) -eq 4 ]] && ! pgrep -P "$prog" >/dev/null && break
  sleep 0.1
done
end=$(date +%s.%N)
read -r own1 children < <(cpu_of "$prog")
[[ $(ls "$work/out" | wc -l) -eq 4 ]] || { echo "the job made no 4 clips" >&2; exit 1; }

dstart=$(date +%s.%N)
for i in 0 1 2 3; do
  ffmpeg -v error -y -ss $((i * 15)).0 -i "$clip" -t 15 "$work/direct/d$i.mp4"
done
dend=$(date +%s.%N)

awk -v a="$start" -v b="$end" -v c="$dstart" -v d="$dend" -v o0="$own0" -v o1="$own1" \
    -v ch="$children" 'BEGIN {
  printf "program %.2f s, ffmpeg directly %.2f s, wall-time ratio %.3f\n", b - a, d - c, (b - a) / (d - c)
  printf "program CPU %.3f s, encoder+ffmpeg CPU %.2f s, CPU ratio %.4f\n", o1 - o0, ch, (o1 - o0) / ch
}'
