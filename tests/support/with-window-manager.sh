#!/usr/bin/env bash
# Runs a command on a screen of its own that has a window manager, as a user's desktop has: Xvfb
# at 1366x768 and openbox with 40 pixels kept free at the bottom, as a taskbar keeps them. The
# program's windows then get a real title bar and borders.
#   with-window-manager.sh COMMAND [ARG...]
set -euo pipefail
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
work="$(mktemp -d)"
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cat >"$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>40</bottom><left>0</left><right>0</right></margins>
  <focus><focusNew>yes</focusNew></focus>
  <placement><policy>Smart</policy></placement>
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
</openbox_config>
XML
# Tells why the screen could not be made ready, with what the server and the window manager said.
give_up() {
  echo "with-window-manager.sh: $1" >&2
  for log in "$work/xvfb.log" "$work/openbox.log"; do
    [ -s "$log" ] && { echo "--- ${log##*/}" >&2; tail -n 20 "$log" >&2; }
  done
  exit 1
}
# The server picks a display that no other server holds (its own lock and socket checks, which
# also see servers of other containers) and writes its number once it takes connections.
Xvfb -displayfd 3 -screen 0 "${BKD_SCREEN:-1366x768x24}" -nolisten tcp \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
display=""
for _ in $(seq 600); do
  display="$(head -n 1 "$work/display" 2>/dev/null || true)"
  [ -n "$display" ] && break
  kill -0 "$xvfb" 2>/dev/null || give_up "Xvfb ended before it took connections"
  sleep 0.1
done
[ -n "$display" ] || give_up "Xvfb took no connections within a minute"
export DISPLAY=":$display"
# The window manager is ready once it has claimed the screen; on a loaded machine that may take
# many seconds. One that ends before it has is started again, twice at most.
claimed() {
  local out
  out="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)"
  [[ "$out" == *"window id"* ]]
}
for attempt in 1 2 3; do
  openbox --sm-disable --config-file "$work/rc.xml" >>"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 600); do
    claimed && break 2
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$wm" 2>/dev/null && give_up "openbox did not claim the screen within a minute"
  echo "with-window-manager.sh: openbox ended before it claimed the screen (start $attempt)" >&2
done
claimed || give_up "openbox could not be started"
export QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME
"$@"
