#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, as the build's tests and tools need: its own
# Wine prefix, the DLLs of Qt and MinGW on the path, Qt's offscreen platform unless a display is
# asked for (BKD_WINE_DISPLAY=1), the Liberation fonts.
set -euo pipefail
cache="${BKD_WINDOWS_TOOLCHAIN:?the toolchain folder}"
export WINEPREFIX="${WINEPREFIX:-$cache/wine}"
export WINEDEBUG=-all
# Our own prefix, made before Debian's wine32 was installed, starts no program any more ("could not
# load kernel32.dll"): it is made anew. A prefix given from outside is left as it is.
if [ "$WINEPREFIX" = "$cache/wine" ] && [ -f "$WINEPREFIX/.bkd-ready" ] &&
  [ -x /usr/lib/wine/wine ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
  rm -rf "$WINEPREFIX"
fi
if [ ! -f "$WINEPREFIX/.bkd-ready" ]; then
  mkdir -p "$WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1 || true
  wine winecfg -v win10 >/dev/null 2>&1 || true
  touch "$WINEPREFIX/.bkd-ready"
fi
runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
pthread="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")"
export WINEPATH="Z:${cache}/prefix/qt/bin;Z:${runtime};Z:${pthread}"
if [ "${BKD_WINE_DISPLAY:-0}" != 1 ]; then
  export WINEQT_QPA_PLATFORM=offscreen
fi
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\liberation2'
export WINEQT_FORCE_STDERR_LOGGING=1
# A program that Wine could not load is handed to its start.exe, which says so on the standard
# output ("Application could not be started, ..." and "ShellExecuteEx failed: ...") and ends with
# 1, before anything of the program ran. On a busy machine that happens now and then to a program
# that loads the next time (a test program once, after 0.06 s): such a start is tried again, three
# times in all. None of our programs prints Wine's words, so a program that started runs once.
not_started='Application could not be started, or no application associated with the specified'
not_started+=' file.'
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
for attempt in 1 2 3; do
  status=0
  wine "$@" | tee "$output" || status="${PIPESTATUS[0]}"
  said="$(head -n 2 "$output" | tr -d '\r')"
  if [ "$status" = 1 ] && [ "$attempt" -lt 3 ] &&
    [ "${said%%$'\n'*}" = "$not_started" ] && [[ "${said#*$'\n'}" == "ShellExecuteEx failed: "* ]]
  then
    echo "wine-run.sh: Wine could not start $1 (attempt $attempt of 3); it is started again" >&2
    sleep 1
    continue
  fi
  exit "$status"
done
