#!/usr/bin/env bash
# Builds the Windows x64 release on Debian 12, from Debian's own packages and source packages:
#   1. the toolchain and libraries (MinGW-w64, qtbase 6.4.2, SQLite, libzip, zlib, ISA-L,
#      libsodium, libxlsxwriter, expat, GoogleTest), cached in
#      ~/.cache/bkd-windows/<versions> so that a second run builds only the program;
#   2. the program and its tests, run under Wine;
#   3. dist/BKD-<version>-windows-x64.zip and dist/BKD-<version>-setup.exe;
#   4. the release tried as delivered: the zip in a fresh Wine prefix, a first day on its windows;
#      the setup installed, refused over a running BKD and uninstalled (where wine32 is installed).
# Steps: all (default), toolchain, program, test, package, release-smoke, setup-smoke;
# has-toolchain tells (exit status) whether the toolchain is built. Nothing is downloaded but from
# Debian.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
step="${1:-all}"

versions="qt6.4.2-sqlite3.40.1-libzip1.7.3-isal2.30-sodium1.0.18-xlsxwriter1.1.4-gtest1.12.1-r1"
cache="${BKD_WINDOWS_CACHE:-$HOME/.cache/bkd-windows}/$versions"
prefix="$cache/prefix"
src="$cache/src"
jobs="$(nproc)"
toolchain="$cache/mingw-w64-x86_64.cmake"
host=x86_64-w64-mingw32
export WINEPREFIX="${WINEPREFIX:-$cache/wine}"
export WINEDEBUG=-all

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

log() { printf '[build-windows] %s\n' "$*" >&2; }

install_host_packages() {
  local packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    wine wine64 nsis qt6-base-dev-tools qt6-l10n-tools perl autoconf automake libtool yasm tcl
    cmake ninja-build dpkg-dev zip unzip xvfb xauth fonts-liberation2 pkg-config
    openbox x11-utils xdotool imagemagick
  )
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    log "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
  fi
}

enable_source_packages() {
  local list=/etc/apt/sources.list.d/bkd-debian-src.sources
  [ -f "$list" ] && return 0
  log "adding Debian's source packages to apt"
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    "${sudo_cmd[@]}" tee "$list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
}

# Unpacks a Debian source package into $src/NAME once; prints its folder.
debian_source() {
  local package="$1" name="$2"
  if [ ! -d "$src/$name" ]; then
    mkdir -p "$src/download-$name"
    # The newest version first; a mirror may not have it yet (a security update), then the one
    # before.
    local version
    for version in "" $(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' |
                          sort -rV); do
      (cd "$src/download-$name" && rm -f ./* &&
         apt-get source --download-only "$package${version:+=$version}" >/dev/null 2>&1 &&
         dpkg-source --no-check -x ./*.dsc "$src/$name" >/dev/null) && break
    done
    rm -rf "$src/download-$name"
  fi
  echo "$src/$name"
}

done_marker() { [ -f "$cache/.done-$1" ]; }
mark_done() { touch "$cache/.done-$1"; }

cmake_cross() {
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBKD_WINDOWS_PREFIX="$prefix" "$@"
}

build_sqlite() {
  done_marker sqlite && return 0
  local dir; dir="$(debian_source sqlite3 sqlite)"
  log "SQLite"
  rm -rf "$cache/build/sqlite" && mkdir -p "$cache/build/sqlite"
  (cd "$cache/build/sqlite" && "$dir/configure" >/dev/null && make sqlite3.c >/dev/null)
  $host-gcc-posix -O2 -c "$cache/build/sqlite/sqlite3.c" -o "$cache/build/sqlite/sqlite3.o" \
    -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 \
    -DSQLITE_DEFAULT_FOREIGN_KEYS=0 -DSQLITE_SECURE_DELETE
  mkdir -p "$prefix/lib" "$prefix/include"
  $host-ar rcs "$prefix/lib/libsqlite3.a" "$cache/build/sqlite/sqlite3.o"
  cp "$cache/build/sqlite/sqlite3.h" "$cache/build/sqlite/sqlite3ext.h" "$prefix/include/"
  mark_done sqlite
}

build_libzip() {
  done_marker libzip && return 0
  local dir; dir="$(debian_source libzip libzip)"
  log "libzip"
  cmake_cross -S "$dir" -B "$cache/build/libzip" -DBUILD_SHARED_LIBS=OFF -DENABLE_BZIP2=OFF \
    -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_OPENSSL=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF >/dev/null
  cmake --build "$cache/build/libzip" -j "$jobs" >/dev/null
  cmake --install "$cache/build/libzip" >/dev/null
  mark_done libzip
}

autotools_cross() {
  local dir="$1"; shift
  (cd "$dir" && { [ -x configure ] || autoreconf -fi >/dev/null 2>&1; } &&
     ./configure --host=$host --prefix="$prefix" --enable-static --disable-shared "$@" >/dev/null &&
     make -j "$jobs" >/dev/null && make install >/dev/null)
}

build_isal() {
  done_marker isal && return 0
  local dir; dir="$(debian_source libisal isal)"
  log "ISA-L"
  (cd "$dir" && ./autogen.sh >/dev/null 2>&1)
  autotools_cross "$dir"
  mark_done isal
}

build_sodium() {
  done_marker sodium && return 0
  local dir; dir="$(debian_source libsodium sodium)"
  log "libsodium"
  (cd "$dir" && autoreconf -fi >/dev/null 2>&1)
  autotools_cross "$dir"
  mark_done sodium
}

# Its temporary files through its own tmpfileplus in a folder the program names: the C library's
# tmpfile() of MinGW (msvcrt) makes them in the root of the drive, which a user without
# administrator rights may not write.
build_xlsxwriter() {
  done_marker xlsxwriter-tmpdir && return 0
  local dir; dir="$(debian_source libxlsxwriter xlsxwriter)"
  log "libxlsxwriter"
  rm -rf "$cache/build/xlsxwriter"
  cmake_cross -S "$dir" -B "$cache/build/xlsxwriter" -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTS=OFF \
    -DBUILD_EXAMPLES=OFF -DUSE_SYSTEM_MINIZIP=OFF -DUSE_STANDARD_TMPFILE=OFF >/dev/null
  cmake --build "$cache/build/xlsxwriter" -j "$jobs" >/dev/null
  cmake --install "$cache/build/xlsxwriter" >/dev/null
  mark_done xlsxwriter-tmpdir
}

# Without DTD processing: workbooks never have one, the program refuses a document type
# declaration, and Debian's patches to 2.5.0 expect XML_DTD as its configure script defines it.
build_expat() {
  done_marker expat && return 0
  enable_source_packages
  local dir; dir="$(debian_source expat expat)"
  log "expat"
  cmake_cross -S "$dir/expat" -B "$cache/build/expat" -DEXPAT_SHARED_LIBS=OFF \
    -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF -DEXPAT_DTD=OFF >/dev/null
  cmake --build "$cache/build/expat" -j "$jobs" >/dev/null
  cmake --install "$cache/build/expat" >/dev/null
  mark_done expat
}

build_googletest() {
  done_marker googletest && return 0
  local dir; dir="$(debian_source googletest googletest)"
  log "GoogleTest"
  cmake_cross -S "$dir" -B "$cache/build/googletest" -DBUILD_SHARED_LIBS=OFF \
    -Dgtest_disable_pthreads=OFF >/dev/null
  cmake --build "$cache/build/googletest" -j "$jobs" >/dev/null
  cmake --install "$cache/build/googletest" >/dev/null
  mark_done googletest
}

build_qt() {
  done_marker qt && return 0
  local dir; dir="$(debian_source qt6-base qtbase)"
  log "qtbase 6.4.2 (about 25 minutes on two cores)"
  cmake_cross -S "$dir" -B "$cache/build/qtbase" -DCMAKE_INSTALL_PREFIX="$prefix/qt" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_pkg_config=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF >"$cache/build/qtbase-configure.log" 2>&1 ||
    { tail -30 "$cache/build/qtbase-configure.log"; exit 1; }
  cmake --build "$cache/build/qtbase" -j "$jobs" >"$cache/build/qtbase-build.log" 2>&1 ||
    { tail -30 "$cache/build/qtbase-build.log"; exit 1; }
  cmake --install "$cache/build/qtbase" >/dev/null
  rm -rf "$cache/build/qtbase"
  mark_done qt
}

toolchain() {
  install_host_packages
  enable_source_packages
  mkdir -p "$cache" "$src" "$prefix"
  cp "$here/scripts/windows/mingw-w64-x86_64.cmake" "$toolchain"
  build_sqlite
  build_libzip
  build_isal
  build_sodium
  build_xlsxwriter
  build_expat
  build_googletest
  build_qt
  log "toolchain ready in $cache"
}

# The rest of the steps follow in the program part of this script.
source "$here/scripts/windows/program.sh"

case "$step" in
  has-toolchain) [ -f "$cache/.done-qt" ] ;;
  toolchain) toolchain ;;
  program) program ;;
  test) run_tests ;;
  package) package ;;
  release-smoke) release_smoke ;;
  setup-smoke) setup_smoke ;;
  all) toolchain; program; run_tests; package; release_smoke; setup_smoke ;;
  *) echo "usage: $0 [all|toolchain|program|test|package|release-smoke|setup-smoke]" >&2; exit 2 ;;
esac
