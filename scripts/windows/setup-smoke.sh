#!/usr/bin/env bash
# The setup program tried as a user's machine meets it, silently, in a fresh Wine prefix: it
# installs for the user alone (the program, its libraries and plugins, the Start-menu entries,
# the desktop shortcut, .ext packages opened by a double click);
# while the installed BKD runs, neither a second setup nor the uninstaller touches a file (a
# running program's file cannot be written, and a setup that passed it by would leave an old
# program among new libraries); once BKD is closed the uninstaller removes the program and leaves
# the dossier packages and C:\windata. The setup is a 32-bit program: without Debian's wine32 this
# is skipped, and said so.
#   setup-smoke.sh DIST-SETUP.exe
set -euo pipefail
setup="${1:?the setup program}"
log() { printf '[setup smoke] %s\n' "$*"; }
fail() {
  log "FAILED: $*"
  exit 1
}
if [ ! -x /usr/lib/wine/wine ]; then
  log "skipped: Debian's wine32 is not installed (dpkg --add-architecture i386, apt install wine32)"
  exit 0
fi
command -v wine >/dev/null || fail "wine is missing"
# The installed program has Qt's Windows platform alone: it runs on a screen of its own.
if [ -z "${BKD_SETUP_SMOKE_SCREEN:-}" ]; then
  here="$(cd "$(dirname "$0")/../.." && pwd)"
  BKD_SETUP_SMOKE_SCREEN=1 exec "$here/tests/support/with-window-manager.sh" \
    bash "$0" "$@"
fi
work="$(mktemp -d)"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all HOME="$work/home"
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko to fetch: the machine is offline
mkdir -p "$HOME"
wine wineboot -i >/dev/null 2>&1 || true
wineserver -w
cp "$setup" "$work/setup.exe"
user_dir="$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)"
installed="$user_dir/AppData/Local/Programs/BKD"
start_menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/BKD"
desktop="$user_dir/Desktop"
windows_installed="C:\\users\\$(basename "$user_dir")\\AppData\\Local\\Programs\\BKD"

# Exit status of a silent run of a setup or uninstaller (NSIS: 0 done, 2 stopped by the script);
# an uninstaller's "_?=" must come last.
silent() {
  local status=0
  wine "$1" /S "${@:2}" >/dev/null 2>&1 || status=$?
  echo "$status"
}

log "a silent install"
[ "$(silent "$work/setup.exe")" = 0 ] || fail "the setup did not end as done"
for file in bkd.exe bkd-dossier.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll \
  libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll \
  imageformats/qjpeg.dll BACA-SAYA.txt uninstall.exe; do
  [ -f "$installed/$file" ] || fail "$file was not installed"
done
[ -f "$start_menu/BKD.lnk" ] && [ -f "$start_menu/Hapus BKD.lnk" ] ||
  fail "the Start-menu entries are missing"
[ -f "$desktop/BKD.lnk" ] || fail "the desktop shortcut is missing"
# A double click on a package opens it in BKD.
# A key's default value as "reg query" prints it; nothing when there is no such key.
registry() {
  local out
  out="$(wine reg query "$1" /ve 2>/dev/null)" || return 0
  printf '%s' "$out" | tr -d '\r'
}
[[ "$(registry 'HKCU\Software\Classes\.ext')" == *BKD.Dossier* ]] ||
  fail ".ext packages are not given to BKD"
[[ "$(registry 'HKCU\Software\Classes\BKD.Dossier\shell\open\command')" == \
  *"$windows_installed\bkd.exe\" \"%1\""* ]] || fail "BKD does not open a package double-clicked"
# Explorer, the shortcuts and the taskbar show the icon that bkd.exe carries.
x86_64-w64-mingw32-objdump -h "$installed/bkd.exe" | grep -q '\.rsrc' ||
  fail "bkd.exe carries no icon"

log "the installed BKD running: a second setup and the uninstaller change nothing"
mkdir -p "$user_dir/Documents/BKD" "$WINEPREFIX/drive_c/windata"
echo "a dossier" >"$user_dir/Documents/BKD/dosen.ext"
echo "kept" >"$WINEPREFIX/drive_c/windata/kept.txt"
# No package anywhere: its chooser waits for an answer that never comes.
wine "$windows_installed\\bkd.exe" >"$work/bkd.log" 2>&1 &
running() { ps -eo args | grep -qixF "$windows_installed\\bkd.exe"; }
for _ in $(seq 150); do
  running && break
  sleep 0.2
done
running || {
  ps -eo args | grep -i 'bkd' >&2 || true
  cat "$work/bkd.log" >&2
  fail "the installed bkd.exe did not start"
}
sleep 2 # its libraries loaded
running || {
  cat "$work/bkd.log" >&2
  fail "the installed bkd.exe ended at once"
}
before="$(cd "$installed" && find . -type f -exec md5sum {} + | sort)"
status="$(silent "$work/setup.exe")"
[ "$status" = 2 ] || fail "a setup over a running BKD did not stop (status $status)"
status="$(silent "$installed/uninstall.exe" "_?=$windows_installed")"
[ "$status" = 2 ] || fail "the uninstaller did not stop while BKD runs (status $status)"
[ "$(cd "$installed" && find . -type f -exec md5sum {} + | sort)" = "$before" ] ||
  fail "files of the running BKD were changed"
wineserver -k >/dev/null 2>&1 || true
wineserver -w
running && fail "the installed bkd.exe did not end"

log "uninstalled with BKD closed: the program goes, the dossiers stay"
# In place (_?=), so that it ends before this script looks; it cannot remove itself then.
[ "$(silent "$installed/uninstall.exe" "_?=$windows_installed")" = 0 ] ||
  fail "the uninstaller did not end as done"
left="$(cd "$installed" && find . -type f | sort | tr '\n' ' ')"
[ "$left" = "./uninstall.exe " ] || fail "left behind: $left"
[ ! -d "$start_menu" ] || fail "the Start-menu entries stayed"
[ ! -e "$desktop/BKD.lnk" ] || fail "the desktop shortcut stayed"
[ -z "$(registry 'HKCU\Software\Classes\.ext')" ] &&
  [ -z "$(registry 'HKCU\Software\Classes\BKD.Dossier')" ] || fail "the .ext association stayed"
[ "$(cat "$user_dir/Documents/BKD/dosen.ext")" = "a dossier" ] || fail "the package was touched"
[ -f "$WINEPREFIX/drive_c/windata/kept.txt" ] || fail "C:\\windata was touched"
log "passed"
