#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs one (or all) for a while, starting from the
# committed corpus. New inputs that add coverage go to build-fuzz/corpus/TARGET; a crash, hang or
# out-of-memory input is written to build-fuzz/findings/. Usage: scripts/fuzz.sh [TARGET] [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
targets=(package xlsx ods xls csv template)
target="${1:-all}"
seconds="${2:-180}"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/install-deps.sh" --fuzz
dir="$here/build-fuzz"
CC=clang CXX=clang++ bash "$here/scripts/build.sh" "$dir" -DBKD_FUZZ=ON -DBKD_BUILD_TESTS=OFF \
  -DBKD_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "$target" != all ]; then
  targets=("$target")
fi
mkdir -p "$dir/findings"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp"
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t"
  echo "== $t for ${seconds}s"
  "$dir/fuzz/fuzz_$t" "$dir/corpus/$t" "$here/fuzz/corpus/$t" \
    -max_total_time="$seconds" -max_len=262144 -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$dir/findings/$t-" -print_final_stats=1
done
