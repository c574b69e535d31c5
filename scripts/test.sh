#!/usr/bin/env bash
# Installs, builds and runs every test. With --sanitize the build uses ASan and UBSan.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$here/build-test"
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir="$here/build-sanitize"
  extra=(-DBKD_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$dir" -DBKD_BUILD_TESTS=ON -DBKD_BUILD_BENCH=ON "${extra[@]}"
cd "$dir"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --timeout 900
