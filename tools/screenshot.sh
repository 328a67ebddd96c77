#!/usr/bin/env bash
# Remakes docs/screenshot.png: the real window under Xvfb, playing the
# sample clip. Needs a built tree (./run or ./test once).
set -euo pipefail
cd "$(dirname "$0")/.."
clip="samples/sample.mp4"
if [[ ! -f "$clip" ]]; then
  mkdir -p samples
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=640x360:rate=25:duration=20" \
    -f lavfi -i "sine=frequency=440:duration=20" -shortest \
    -c:v libx264 -pix_fmt yuv420p -c:a aac "$clip"
fi
export DISPLAY=:97
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp &
xvfb=$!
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
sleep 1
build/app/vantrel-splitter "$(realpath "$clip")" 2>/dev/null &
app=$!
for _ in $(seq 50); do
  window=$(xdotool search --name "Vantrel MOV Video Splitter" 2>/dev/null | head -1) && [[ -n "$window" ]] && break
  sleep 0.2
done
sleep 4
import -window "$window" docs/screenshot.png
echo "docs/screenshot.png"
