#!/usr/bin/env bash
# Installs, builds and runs every test. With --sanitize the build uses ASan and UBSan; with --tsan
# the session's and the windows' tests (where the start-up's and the packing's threads run) are
# built with ThreadSanitizer and run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dir="$here/build-test"
extra=()
only=()
case "${1:-}" in
  --sanitize)
    dir="$here/build-sanitize"
    extra=(-DBKD_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
  --tsan)
    dir="$here/build-tsan"
    extra=(-DBKD_TSAN=ON -DCMAKE_BUILD_TYPE=Debug -DBKD_BUILD_BENCH=OFF)
    only=(-R '^(dossier|ui|window|assessors)_tests$')
    # Qt itself is not built with the sanitizer: what it does inside its own locks and atomics
    # is invisible to it, and said here (nothing of ours is suppressed).
    export TSAN_OPTIONS="suppressions=$here/tests/support/tsan.supp halt_on_error=1 second_deadlock_stack=1" ;;
esac
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$dir" -DBKD_BUILD_TESTS=ON -DBKD_BUILD_BENCH=ON "${extra[@]}"
cd "$dir"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --timeout 900 "${only[@]}"
