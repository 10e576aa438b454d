#!/usr/bin/env bash
# Runs a window test on Qt's xcb platform, on an X server of its own with
# a screen of WIDTHxHEIGHT, and ends the server gently afterwards.
#   xvfb_test.sh WIDTHxHEIGHT COMMAND...
set -uo pipefail
size=$1
shift
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
[ -n "${display:-}" ] || { echo "no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
server=$!
stop() {
  kill -TERM "$server" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$server" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$server" 2>/dev/null
  rm -f "/tmp/.X${display#:}-lock" "/tmp/.X11-unix/X${display#:}"
}
trap stop EXIT
for _ in $(seq 100); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@"
