#!/usr/bin/env bash
# How the main window answers during a split job, beside the same window
# idle: a walk of its accessibility tree (target under 1 s) and the repaint
# latency (target under 50 ms at the 95th percentile). Exits non-zero with a
# line naming a missed target. See bench/JobResponsivenessBench.cpp for how
# each is measured.
# Usage: bench/responsiveness-bench.sh   (VANTREL_BUILD_DIR picks the build)
set -euo pipefail
source "$(dirname "$0")/common.sh"
build="$bench_root/${VANTREL_BUILD_DIR:-build}"
cmake --build "$build" --target responsiveness-bench >/dev/null
make_source "$work/source.mov" 640x360 60
app_copy "$work/app" 4
QT_QPA_PLATFORM=offscreen "$build/bench/responsiveness-bench" "$work/app" "$work/source.mov" \
  "MP4 H.264 + AAC"
