#!/usr/bin/env bash
# Installs, builds, places the program in its own folder (run/) with a blank dossier package beside
# it when that folder has none yet, and starts it.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
# The test command's build tree, configured as it configures it: the tests then build only what
# this did not.
build="$here/build-test"
cmake -S "$here" -B "$build" -G Ninja -DBKD_BUILD_TESTS=ON -DBKD_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target bkd bkd-dossier
program="$here/run"
mkdir -p "$program"
install -m 0755 "$build/src/bkd" "$program/bkd"
install -m 0755 "$build/tools/bkd-dossier" "$program/bkd-dossier"
if ! compgen -G "$program/*.ext" >/dev/null && ! compgen -G "$program/*.EXT" >/dev/null; then
  "$program/bkd-dossier" new "$program/dosen.ext"
fi
cd "$program"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a ./bkd
fi
exec ./bkd
