#!/usr/bin/env bash
# The Windows release tried as a user meets it: the zip unpacked into a fresh Wine prefix, under a
# folder whose name has a blank and a letter beyond ASCII, bkd.exe started with Qt's own Windows
# platform on a screen with a window manager (title bars, as on a desktop), and a first day driven
# from outside the process with xdotool: no package anywhere, so the chooser; "Buat dossier baru";
# an account registered; the institution with a logo chosen in the system's file dialog; the
# identity; one education item with a document; "KELUAR". The package made in Dokumen\BKD is
# then read back with the Linux bkd-dossier: the account, the institution, the logo and the
# item's document byte for byte. A DLL, a plugin or a style missing from the zip stops the program before its
# first window, which the in-process tests cannot see.
#   release-smoke.sh DIST.zip LINUX-BKD-DOSSIER
set -euo pipefail
zip="${1:?the release zip}"
linux="${2:?the Linux bkd-dossier}"
here="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in wine xdotool Xvfb openbox unzip sqlite3 import; do
  command -v "$tool" >/dev/null || { echo "release smoke: $tool is missing"; exit 1; }
done
work="$(mktemp -d)"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all HOME="$work/home"
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko to fetch: the machine is offline
mkdir -p "$HOME"
log() { printf '[release smoke] %s\n' "$*"; }

log "a fresh Wine prefix"
wine wineboot -i >/dev/null 2>&1 || true
wine winecfg -v win10 >/dev/null 2>&1 || true
# Its session ends before the program starts on the screen: a session begun without a display
# would keep the program's windows off it.
wineserver -w
user_dir="$WINEPREFIX/drive_c/users/Dwi Şahin"
mkdir -p "$user_dir/BKD"
unzip -q "$zip" -d "$user_dir/BKD"
program_dir="$(dirname "$(find "$user_dir/BKD" -name bkd.exe | head -1)")"
[ -f "$program_dir/bkd.exe" ] || { echo "release smoke: no bkd.exe in the zip"; exit 1; }
windows_path="C:\\users\\Dwi Şahin\\BKD\\$(basename "$program_dir")\\bkd.exe"
# The institution's logo: a small JPEG picture.
echo "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdASFxOQERXRTc4UG1RV19iZ2hnPk1xeXBkeFxlZ2P/2wBDARESEhgVGC8aGi9jQjhCY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2P/wAARCAAQABADASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAb/xAAUEAEAAAAAAAAAAAAAAAAAAAAA/8QAFQEBAQAAAAAAAAAAAAAAAAAAAwX/xAAUEQEAAAAAAAAAAAAAAAAAAAAA/9oADAMBAAIRAxEAPwCGAXhP/9k=" | base64 -d >"$WINEPREFIX/drive_c/logo.jpg"

# The steps on the screen, run inside the screen of their own.
cat >"$work/drive.sh" <<'DRIVE'
set -euo pipefail
[ -z "${BKD_SMOKE_TRACE:-}" ] || set -x
wait_window() { # title; seconds
  for _ in $(seq $(( $2 * 10 ))); do
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 && return 0
    sleep 0.1
  done
  echo "release smoke: no window \"$1\" after $2 s; the windows:" >&2
  xdotool search --name . getwindowname %@ >&2 2>/dev/null || true
  shot missing
  return 1
}
key_to() { # window; keys...
  local w="$1"; shift
  xdotool windowactivate --sync "$w" >/dev/null 2>&1 || xdotool windowfocus --sync "$w"
  xdotool key --clearmodifiers "$@"
}
shot() { import -window root "$SHOTS/$1.png" 2>/dev/null || true; }

wine "$PROGRAM" >"$WORK/bkd.log" 2>&1 &
program=$!
chooser="$(wait_window "Dossier BKD" 90)"
sleep 2 # drawn, as the user sees it
shot 1-chooser
key_to "$chooser" Return # "Buat dossier baru" has the focus
main="$(wait_window BKD 30)"
sleep 4 # the package made and unpacked, the user list read a second later
shot 2-login
# The name field (at the top of the login panel), the password after it; Enter on the password
# field is "Simpan".
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool mousemove --window "$main" 200 40 click 1
sleep 0.5
xdotool type --delay 50 "DWI SAHIN"
xdotool key Tab
xdotool type --delay 50 "rahasia"
shot 2-typed
xdotool key Return
saved="$(wait_window Informasi 40)"
shot 3-saved
key_to "$saved" Return
# One second later the institution panel asks for the institution: left for "Keluar" here.
sleep 1
asked="$(wait_window Informasi 40)"
key_to "$asked" Return
shot 4-institution
# The institution panel: its name field, the five after it in Tab order, then "Insert Logo",
# whose file dialog takes the picture's path, then "Simpan Data".
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool mousemove --window "$main" 300 68 click 1
sleep 0.5
xdotool type --delay 40 "UNIVERSITAS UJI"
for value in "PROF REKTOR" "TEKNIK" "DR DEKAN" "INFORMATIKA" "DR KAJUR"; do
  xdotool key Tab
  xdotool type --delay 40 "$value"
done
xdotool key Tab Return
dialog="$(wait_window Buka 30)"
shot 5-logo-dialog
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool type --delay 40 'C:\logo.jpg'
xdotool key Return
sleep 2
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key Tab Return
stored="$(wait_window Informasi 40)"
shot 6-institution-saved
key_to "$stored" Return
sleep 2
shot 7-menu
# Menu entry 1, the identity form: NIDN, name, lecturer type, academic year and semester (the
# first of each list), "Simpan"; then closed from its title bar (Alt+F4), which saves again.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key Return
identity="$(wait_window "IDENTITAS DOSEN" 30)"
sleep 1
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }
click "$identity" 314 120
xdotool type --delay 40 "0098765432"
click "$identity" 314 150
xdotool type --delay 40 "DWI SAHIN"
for combo in "314 485" "759 83" "759 112"; do
  click "$identity" $combo
  xdotool key Down Return
  sleep 0.3
done
shot 8-identity
click "$identity" 850 626
saved_identity="$(wait_window Informasi 20)"
key_to "$saved_identity" Return
sleep 1
xdotool windowactivate --sync "$identity" >/dev/null 2>&1 || true
xdotool key alt+F4
sleep 2
shot 9-closed
# Menu entry 2, education: the workload editor. Item 1: the activity, its proof of assignment
# with a document (the system's file dialog again), the SKS and period, the proof of performance
# and its SKS, a recommendation; "Simpan"; "Kembali".
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key Tab Return
editor="$(wait_window "KINERJA BIDANG PENDIDIKAN.*" 30)"
sleep 1
click "$editor" 163 127
xdotool type --delay 30 "MENGAJAR KALKULUS"
click "$editor" 446 127
xdotool type --delay 30 "SK DEKAN"
click "$editor" 591 108
xdotool type --delay 30 "2"
click "$editor" 675 108
xdotool type --delay 30 "1 SEMESTER"
click "$editor" 856 127
xdotool type --delay 30 "DAFTAR HADIR"
click "$editor" 1001 108
xdotool type --delay 30 "2"
click "$editor" 1083 108
xdotool key Down Return
sleep 1
# From the recommendation, Tab goes to "Hapus", "Simpan", then the first document's upload.
xdotool key Tab Tab Tab Return
upload="$(wait_window Buka 30)"
xdotool windowactivate --sync "$upload" >/dev/null 2>&1 || true
xdotool type --delay 40 'C:\logo.jpg'
xdotool key Return
uploaded="$(wait_window Informasi 30)"
shot 10-uploaded
key_to "$uploaded" Return
sleep 1
click "$editor" 1176 140
stored_item="$(wait_window Informasi 30)"
shot 11-item-saved
key_to "$stored_item" Return
sleep 1
# "Kembali" stands in the editor's bottom right corner, whatever width the screen gave it.
read -r width height < <(xdotool getwindowgeometry "$editor" |
  sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
click "$editor" $((width - 50)) $((height - 14))
sleep 2
# The menu: entry 2 has the focus; eight buttons on is 11, "KELUAR", which packs and ends.
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
shot 12-menu
for _ in $(seq 8); do xdotool key Tab; done
xdotool key Return
for _ in $(seq 600); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$program" 2>/dev/null; then
  shot missing-end
  echo "release smoke: the program did not end after KELUAR" >&2
  kill "$program"
  exit 1
fi
DRIVE
mkdir -p "$here/dist/release-smoke"
log "bkd.exe under Xvfb and openbox"
WORK="$work" SHOTS="$here/dist/release-smoke" PROGRAM="$windows_path" \
  "$here/tests/support/with-window-manager.sh" bash "$work/drive.sh" ||
  { echo "release smoke: the program's output:"; cat "$work/bkd.log"; exit 1; }

# Dokumen\BKD: Wine puts the user's documents folder in the Linux home of the prefix's user.
package="$(find "$HOME" "$WINEPREFIX/drive_c/users" -path '*BKD/dosen.ext' 2>/dev/null | head -1)"
if [ -z "$package" ]; then
  echo "release smoke: no new package in Dokumen\BKD"
  exit 1
fi
log "the new package read back on Linux: $package"
"$linux" check "$package" >"$work/check.txt"
grep -q "Keutuhan database (pemeriksaan SQLite): baik" "$work/check.txt" &&
  grep -q "Akun: DWI SAHIN" "$work/check.txt" || { cat "$work/check.txt"; exit 1; }
"$linux" unpack "$package" "$work/back" >/dev/null
stored="$(sqlite3 "$work/back/ds.dat" "SELECT pt || '|' || length(logo) FROM xy \
  WHERE a = 'IDENTITAS DOSEN' AND user = 'DWI SAHIN'")"
logo_size="$(stat -c %s "$WINEPREFIX/drive_c/logo.jpg")"
[ "$stored" = "UNIVERSITAS UJI|$logo_size" ] || {
  echo "release smoke: the institution came back as \"$stored\""; exit 1; }
item="$(sqlite3 "$work/back/ds.dat" "SELECT b || '|' || e || '|' || m || '|' || length(n) \
  FROM xy WHERE a = 'KINERJA BIDANG PENDIDIKAN' AND no = '1'")"
[ "$item" = "MENGAJAR KALKULUS|2|logo.jpg|$logo_size" ] || {
  echo "release smoke: the workload item came back as \"$item\""; exit 1; }
log "passed (screens in dist/release-smoke)"
