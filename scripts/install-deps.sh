#!/usr/bin/env bash
# Installs what building, running and testing BKD needs on Debian 12.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools libgl-dev
  libsqlite3-dev sqlite3 libzip-dev libisal-dev libsodium-dev libexpat1-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxlsxwriter-dev
  fonts-liberation2 zip unzip poppler-utils qpdf xvfb xauth python3-openpyxl
  openbox x11-utils
)

# With --fuzz: clang and libFuzzer for the fuzz targets.
if [ "${1:-}" = "--fuzz" ]; then
  packages=(clang libfuzzer-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
