#!/usr/bin/env bash
# Remakes docs/screenshot-idle.png, -playing.png and -busy.png: the real
# window under Xvfb, from its own copy of the application folder (no
# completion actions), with a sample clip in a neutral folder so that no
# path of the build machine shows. Needs a built tree (./run or ./test once).
# The first argument names another folder for the pictures; QT_SCALE_FACTOR
# passes through (try QT_SCALE_FACTOR=2 tools/screenshot.sh /tmp/shots).
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs}")"
mkdir -p "$out"
videos=/tmp/Videos
clip="$videos/sample.mp4"
mkdir -p "$videos"
if [[ ! -f "$clip" ]]; then
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=120" \
    -f lavfi -i "sine=frequency=440:duration=120" -shortest \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac "$clip"
fi

work=$(mktemp -d)
cp -r build/app "$work/app"
# Open the folder is the only action after a job, and it is off as well.
cat >"$work/app/Preferences.ini" <<'INI'
[Main]
Version=1.8
Preview=1
Overwrite=1
Aptotic=0
Auto Open Dir=0
Auto Exit=0
Auto Turn Off=0
Profile=4
INI

scale="${QT_SCALE_FACTOR:-1}"  # whole numbers only
display=:97
Xvfb "$display" -screen 0 $((1024 * scale))x$((768 * scale))x24 -nolisten tcp &
xvfb=$!
app=""
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work" "$videos"/sample_Clip*' EXIT
export DISPLAY="$display"
sleep 1

# Starts the program and waits for its window; $window holds its id.
start() {
  "$work/app/vantrel-splitter" "$@" 2>/dev/null &
  app=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name "Vantrel MOV Video Splitter" 2>/dev/null | head -1) || true
    [[ -n "$window" ]] && break
    sleep 0.2
  done
  [[ -n "$window" ]] || { echo "the window did not appear" >&2; exit 1; }
}

stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
}

# Window pixels scale with QT_SCALE_FACTOR.
at() { xdotool mousemove --window "$window" "$(($1 * scale))" "$(($2 * scale))"; }

start
sleep 2
import -window "$window" "$out/screenshot-idle.png"
stop

start "$clip"
sleep 5
import -window "$window" "$out/screenshot-playing.png"

# Mark 00:00:05 to 00:01:45 in three sections, then press Start.
at 700 164; xdotool click --repeat 3 1; xdotool key ctrl+a; xdotool type "00:01:45"; xdotool key Return
at 545 164; xdotool click --repeat 3 1; xdotool key ctrl+a; xdotool type "00:00:05"; xdotool key Return
at 596 196; xdotool click 1; xdotool key ctrl+a; xdotool type "3"
at 508 352; xdotool click 1
sleep 6
import -window "$window" "$out/screenshot-busy.png"
stop
echo "$out/screenshot-idle.png $out/screenshot-playing.png $out/screenshot-busy.png"
