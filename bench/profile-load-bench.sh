#!/usr/bin/env bash
# Prints the median time to load a 1000-row profile (the largest a profile
# may list; target well under 50 ms), a profile with a hostile row count and
# a shipped profile, and the ratio of the first to the last. Not a test: the
# numbers depend on the machine.
# Usage: bench/profile-load-bench.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
cmake --build "$build" --target profile-load-bench >/dev/null
"$build/bench/profile-load-bench" "data/Profiles/MP4 H.264 + AAC.apf"
