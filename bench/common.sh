# Shared by the bench scripts (sourced). Not a test: figures depend on the
# machine, so every comparison runs its two sides alternately, several
# times, and reports the median ratio with its minimum and maximum.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_app="$bench_root/${VANTREL_BUILD_DIR:-build}/app"
[[ -x "$build_app/wmaspi.dll" ]] || { echo "No build at $build_app; build first." >&2; exit 1; }

export LC_ALL=C  # "." in $EPOCHREALTIME and in awk
# Everything a bench makes lives here and goes at its end, with the program
# and the X server it started.
work=$(mktemp -d)
trap bench_cleanup EXIT

# Wall seconds of one command.
seconds_of() {
  local t0=$EPOCHREALTIME t1
  "$@" >/dev/null
  t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }'
}

# paired RUNS LABEL SIDE_A SIDE_B: SIDE_A and SIDE_B are commands that do
# one run each and print its wall seconds; they alternate (A B, B A, ...).
# Prints the median of the ratios A/B with min and max, and the median
# seconds of each side; sets paired_ratio, paired_a and paired_b to those
# medians.
paired() {
  local pairs_=$1 label=$2 a=$3 b=$4 i ta tb
  local -a ratios=() as=() bs=()
  for ((i = 0; i < pairs_; i++)); do
    if ((i % 2 == 0)); then ta=$($a); tb=$($b)
    else tb=$($b); ta=$($a); fi
    as+=("$ta"); bs+=("$tb")
    ratios+=("$(awk -v x="$ta" -v y="$tb" 'BEGIN { printf "%.4f", x / y }')")
  done
  paired_ratio=$(median "${ratios[@]}")
  paired_a=$(median "${as[@]}")
  paired_b=$(median "${bs[@]}")
  printf '%s\n' "${ratios[@]}" | sort -g | awk -v label="$label" -v ma="$paired_a" \
    -v mb="$paired_b" -v n="$pairs_" '
    { r[NR] = $1 }
    END { m = (NR % 2) ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
          printf "%-50s %.3f (min %.3f, max %.3f; %d pairs; %.3f s : %.3f s)\n",
                 label, m, r[1], r[NR], n, ma, mb }'
}

# make_source FILE SIZE SECONDS [x264 parameters]: a test pattern with a tone.
make_source() {
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=$2:rate=25:duration=$3" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=$3" -shortest \
    -c:v libx264 -preset veryfast ${4:+-x264-params "$4"} -pix_fmt yuv420p -c:a aac "$1"
}

# target LABEL VALUE LIMIT: VALUE must be at most LIMIT; a miss is kept for
# bench_verdict.
missed_targets=()
target() {
  if awk -v v="$2" -v l="$3" 'BEGIN { exit !(v > l) }'; then
    missed_targets+=("$1: $(printf '%.3f' "$2") > $3")
  fi
}

# Ends the bench: one line for each missed target, and a failing status if
# there was one.
bench_verdict() {
  local miss
  for miss in "${missed_targets[@]}"; do echo "MISSED TARGET: $miss"; done
  ((${#missed_targets[@]} == 0)) || exit 1
  echo "All targets met."
}

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
    END { printf "%.6f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# A copy of the application folder whose preferences have no completion
# actions: nothing a bench does can open a folder, exit or power off.
# PROFILE is the index of the profile to select.
app_copy() {
  local target=$1 profile=$2
  cp -r "$build_app" "$target"
  cat >"$target/Preferences.ini" <<INI
[Main]
Version=1.8
Preview=0
Overwrite=1
Aptotic=0
Auto Open Dir=0
Auto Exit=0
Auto Turn Off=0
Profile=$profile
INI
}

# ffmpeg_args_of LOG COMMAND...: runs COMMAND with an ffmpeg on the PATH
# that writes its arguments to LOG (one line each run, shell-quoted) and
# then runs the real one; the direct side replays exactly those.
ffmpeg_args_of() {
  local log=$1; shift
  local shim
  shim=$(mktemp -d)
  cat >"$shim/ffmpeg" <<SHIM
#!/usr/bin/env bash
printf '%q ' "\$@" >>"$log"; echo >>"$log"
exec $(command -v ffmpeg) "\$@"
SHIM
  chmod +x "$shim/ffmpeg"
  PATH="$shim:$PATH" "$@"
  rm -rf "$shim"
}

# Replays the ffmpeg runs of LOG one after another, the progress pipe
# going nowhere.
replay_ffmpeg() {
  local line
  while IFS= read -r line; do
    eval "ffmpeg $line" 3>/dev/null
  done <"$1"
}

# --- The real program under Xvfb -----------------------------------------
# window_start APP SOURCE: starts the program of a copied folder on SOURCE
# and sets win, X, Y for the rest.
window_start() {
  local app=$1 source=$2
  if [[ -z "${xvfb:-}" ]]; then
    local display=90
    while [[ -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
    export DISPLAY=:$display
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 & xvfb=$!
    sleep 1
  fi
  "$app/vantrel-splitter" "$source" >>"$work/program.log" 2>&1 & prog=$!
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name "Vantrel" 2>/dev/null | head -1) && [[ -n "$win" ]] && break
    sleep 0.2
  done
  [[ -n "$win" ]] || { echo "the main window did not appear:" >&2; tail "$work/program.log" >&2; exit 1; }
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y of the client area
}

window_stop() {
  kill "$prog" 2>/dev/null || true
  wait "$prog" 2>/dev/null || true
  prog=""
}

bench_cleanup() {
  if [[ -n "${prog:-}" ]]; then kill "$prog" 2>/dev/null || true; fi
  if [[ -n "${xvfb:-}" ]]; then kill "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}

at() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
typein() { at "$1" "$2"; xdotool key ctrl+a type "$3"; xdotool key Return; }

# window_range START END SECTIONS OUTDIR: fills the Output group.
window_range() {
  typein $((399 + 12 + 130)) $((114 + 50)) "$1"
  typein $((399 + 12 + 295)) $((114 + 50)) "$2"
  if (($3 == 1)); then at $((399 + 12 + 30)) $((114 + 50))
  else at $((399 + 12 + 30)) $((114 + 83)); typein $((399 + 12 + 180)) $((114 + 82)) "$3"; fi
  typein $((399 + 12 + 200)) $((114 + 163)) "$4"
}

# A pause that starts no process, so that waiting costs the machine nothing.
exec {pause_fd}<> <(:)
pause() { read -r -t "$1" -u "$pause_fd" || true; }

# window_job LAST_OUTPUT: one job, timed from the click on Start until the
# encoder that made LAST_OUTPUT has ended (prints the seconds); then the
# success message is closed again. Waiting reads /proc with shell builtins
# only, so that it takes nothing from the encoders.
window_job() {
  local last=$1 kids="" t0 t1 box=""
  rm -f "$(dirname "$last")"/*
  t0=$EPOCHREALTIME
  at $((399 + 54 + 55)) $((297 + 55))
  while :; do
    kids=""
    read -r kids <"/proc/$prog/task/$prog/children" || true
    [[ -e "$last" && -z "$kids" ]] && break
    pause 0.005
  done
  t1=$EPOCHREALTIME
  until box=$(xdotool search --onlyvisible --name '^Completed$' 2>/dev/null | head -1) &&
    [[ -n "$box" ]]; do
    pause 0.05
  done
  # The message has the focus.
  while xdotool search --onlyvisible --name '^Completed$' >/dev/null 2>&1; do
    xdotool key Return
    pause 0.1
  done
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }'
}
