#!/usr/bin/env bash
# Frame keys at 1080p H.264: the media graph over libmpv steps one frame and
# jumps to a key frame, each until the video window shows the new picture
# (targets: 100 ms and 150 ms, medians). Exits non-zero on a missed target.
# Usage: bench/frame-step-bench.sh
set -euo pipefail
source "$(dirname "$0")/common.sh"
build="$bench_root/${VANTREL_BUILD_DIR:-build}"
cmake --build "$build" --target frame-step-bench >/dev/null
src=$work/source.mp4
# A key frame every 2 s, B-frames: what cameras and encoders usually give.
make_source "$src" 1920x1080 30 "keyint=50:min-keyint=50:scenecut=0"
"$build/bench/frame-step-bench" "$src"
