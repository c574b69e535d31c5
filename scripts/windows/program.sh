# The program part of build-windows.sh: build the program for Windows, run its tests under Wine,
# make the zip and the setup program. Sourced by build-windows.sh, which sets $here, $cache,
# $prefix, $toolchain and $jobs.

build="$here/build-windows"
version="$(sed -n 's/^project(bkd VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
export BKD_WINDOWS_TOOLCHAIN="$cache"

require_toolchain() {
  if [ ! -f "$cache/.done-qt" ]; then
    echo "the Windows toolchain is not built yet: bash scripts/build-windows.sh toolchain" >&2
    exit 1
  fi
}

program() {
  require_toolchain
  build_xlsxwriter # a toolchain built before its temporary files changed gets the new build
  build_expat # and one built before the workbooks were read with expat gets it
  log "the program for Windows in $build"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DBKD_WINDOWS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix/qt;$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DBKD_BUILD_TESTS=ON -DBKD_BUILD_BENCH=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$here/scripts/windows/wine-run.sh" >/dev/null
  cmake --build "$build" -j "$jobs"
}

run_tests() {
  require_toolchain
  [ -d "$build" ] || program
  log "the tests under Wine"
  # The prefix is made once, before the tests start side by side.
  "$here/scripts/windows/wine-run.sh" cmd /c exit >/dev/null 2>&1 || true
  (cd "$build" && ctest --output-on-failure --timeout 900 -j "$jobs")
  # The commands against the Linux build's, where there is one.
  local linux="$here/build-test/tools/bkd-dossier"
  if [ -x "$linux" ]; then
    log "bkd-dossier.exe against the Linux bkd-dossier"
    bash "$here/scripts/windows/smoke.sh" "$linux" "$build/tools/bkd-dossier.exe"
  else
    log "no Linux build beside it: the comparison with the Linux bkd-dossier is skipped"
  fi
}

package() {
  require_toolchain
  [ -d "$build" ] || program
  local name="BKD-$version-windows-x64"
  local stage="$here/dist/$name"
  log "dist/$name.zip and dist/BKD-$version-setup.exe"
  rm -rf "$stage" && mkdir -p "$stage/platforms" "$stage/styles" "$stage/imageformats"
  cp "$build/src/bkd.exe" "$build/tools/bkd-dossier.exe" "$stage/"
  for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do
    cp "$prefix/qt/bin/$dll.dll" "$stage/"
  done
  cp "$prefix/qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
  cp "$prefix/qt/plugins/styles/"*.dll "$stage/styles/" 2>/dev/null || true
  for format in qjpeg qgif qico; do
    [ -f "$prefix/qt/plugins/imageformats/$format.dll" ] &&
      cp "$prefix/qt/plugins/imageformats/$format.dll" "$stage/imageformats/"
  done
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)" "$stage/"
  done
  find "$stage" -name '*.dll' -o -name '*.exe' | xargs x86_64-w64-mingw32-strip --strip-unneeded
  sed "s/@VERSION@/$version/g" "$here/scripts/windows/BACA-SAYA.txt" | sed 's/$/\r/' \
    >"$stage/BACA-SAYA.txt"
  (cd "$here/dist" && rm -f "$name.zip" && zip -qr9 "$name.zip" "$name")
  makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUT="$here/dist/BKD-$version-setup.exe" \
    "$here/scripts/windows/setup.nsi"
  ls -l "$here/dist/$name.zip" "$here/dist/BKD-$version-setup.exe"
}

# The setup silently installed, refused over a running BKD, and uninstalled (where wine32 is).
setup_smoke() {
  require_toolchain
  install_host_packages
  local setup="$here/dist/BKD-$version-setup.exe"
  [ -f "$setup" ] || package
  bash "$here/scripts/windows/setup-smoke.sh" "$setup"
}

# The zip as a user unpacks it, started on a screen with a window manager and driven from outside;
# the Linux build's bkd-dossier reads back the package it made.
release_smoke() {
  require_toolchain
  install_host_packages
  local zip="$here/dist/BKD-$version-windows-x64.zip"
  [ -f "$zip" ] || package
  local linux="$here/build-test/tools/bkd-dossier"
  if [ ! -x "$linux" ]; then
    log "no Linux build beside it: the release smoke test is skipped"
    return 0
  fi
  log "the release as delivered, under Wine with its own Windows platform"
  bash "$here/scripts/windows/release-smoke.sh" "$zip" "$linux"
}
