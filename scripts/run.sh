#!/usr/bin/env bash
# Installs, builds, places the program in its own folder (run/) with a blank dossier package beside
# it when that folder has none yet, and starts it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$here/build" -DBKD_BUILD_TESTS=OFF -DBKD_BUILD_BENCH=OFF
program="$here/run"
mkdir -p "$program"
install -m 0755 "$here/build/src/bkd" "$program/bkd"
install -m 0755 "$here/build/tools/bkd-dossier" "$program/bkd-dossier"
if ! compgen -G "$program/*.ext" >/dev/null && ! compgen -G "$program/*.EXT" >/dev/null; then
  "$program/bkd-dossier" new "$program/dosen.ext"
fi
cd "$program"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a ./bkd
fi
exec ./bkd
