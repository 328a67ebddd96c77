#!/usr/bin/env bash
# Installs the build into a temporary prefix, makes the prefix read-only and
# starts the installed program offscreen with a temporary HOME, as a user who
# cannot write to the prefix; the program closes itself once its window is
# up, as a user would close it. Message boxes are written to a file.
#   settings   it starts, lists the shipped profiles, saves its preferences
#              into the user's folder and exits with no error or message
#   no-ffmpeg  with no ffmpeg on the PATH it says so once and still opens
#   identity   on an X display its window's class is the one the installed
#              desktop entry (named after the application id) gives as
#              StartupWMClass
set -euo pipefail
build=$(realpath "$1")
case=$2

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home
runtime=$work/runtime
log=$work/home/messages.log
mkdir -p "$home" "$runtime" "$work/empty-bin"
chmod 755 "$work"
chmod 700 "$runtime"

cmake --install "$build" --prefix "$prefix" >/dev/null
chmod -R a-w "$prefix"

# Root writes through any mode bits, so the program runs as nobody then.
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  chown nobody: "$home" "$runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

fail() {
  echo "FAIL: $*" >&2
  echo "--- messages:" >&2
  cat "$log" >&2 2>/dev/null || true
  echo "--- program output:" >&2
  cat "$work/output" >&2
  exit 1
}

timeout=$(command -v timeout)
run_installed() {
  local path=$1
  status=0
  "${as_user[@]}" env -i HOME="$home" PATH="$path" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 \
    QT_QPA_PLATFORM=offscreen VANTREL_QUIT_AFTER_START=1 VANTREL_MESSAGE_LOG="$log" \
    "$timeout" 120 "$prefix/bin/vantrel-splitter" >"$work/output" 2>&1 || status=$?
}

program=$prefix/lib/vantrel-splitter
user=$home/.config/vantrel-splitter
[[ $(readlink "$prefix/bin/vantrel-splitter") == ../lib/vantrel-splitter/vantrel-splitter ]] ||
  fail "bin/vantrel-splitter is not the relative link to the program"
for f in wmaspi.dll wmaspi-exactcut Preferences.ini Profiles Quorvane.html; do
  [[ -e $program/$f ]] || fail "$f is not installed beside the program"
done

case $case in
  settings)
    run_installed "$PATH"
    [[ $status -eq 0 ]] || fail "exit status $status"
    [[ ! -s $log ]] || fail "a message was shown"
    [[ -f $user/Preferences.ini ]] || fail "no Preferences.ini in $user"
    shipped=$(find "$program/Profiles" -name '*.apf' | wc -l)
    copied=$(find "$user/Profiles" -name '*.apf' | wc -l)
    [[ $shipped -gt 4 && $copied -eq $shipped ]] ||
      fail "$copied of $shipped profiles in the user's folder"
    # The shipped selection, the fifth profile, is written back only when the
    # list held it: an empty list would have saved -1.
    grep -qx 'Profile=4' "$user/Preferences.ini" || fail "the profile list was not filled"
    grep -qx "Output Dir=$user/" "$user/Preferences.ini" ||
      fail "the preferences were not saved at exit"
    ;;
  no-ffmpeg)
    run_installed "$work/empty-bin"
    [[ $status -eq 0 ]] || fail "exit status $status"
    expected='Vantrel MOV Video Splitter: ffmpeg was not found. Install it with: sudo apt install ffmpeg'
    [[ $(cat "$log") == "$expected" ]] || fail "the start-up message is not the one expected"
    [[ -f $user/Preferences.ini ]] || fail "the window did not open and close"
    ;;
  identity)
    entry=$prefix/share/applications/org.vantrel.Splitter.desktop
    [[ -f $entry ]] || fail "no desktop entry named after the application id"
    wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
    [[ -n $wanted ]] || fail "the desktop entry gives no StartupWMClass"
    # The X authority file of xvfb-run is root's, so the program runs as the
    # caller here; it is stopped once its window is seen.
    found=$(HOME="$home" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 xvfb-run -a bash -c '
        QT_QPA_PLATFORM=xcb VANTREL_MESSAGE_LOG="$1" "$2" >"$3" 2>&1 &
        pid=$!
        window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
        [[ -n $window ]] && xprop -id "$window" WM_CLASS
        kill "$pid"
        wait "$pid" 2>/dev/null || true
      ' _ "$log" "$prefix/bin/vantrel-splitter" "$work/output") || fail "no window appeared"
    # WM_CLASS(STRING) = "instance", "class"
    class=$(sed -n 's/.*", "\(.*\)"$/\1/p' <<<"$found")
    [[ $class == "$wanted" ]] || fail "window class '$class', desktop entry '$wanted' ($found)"
    ;;
  *)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "ok: $case"
