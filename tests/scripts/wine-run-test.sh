#!/usr/bin/env bash
# scripts/windows/wine-run.sh against a stand-in for Wine: a start that Wine's start.exe reports
# as failed is tried again, three times in all; a program that started is run once, whatever it
# printed and however it ended, and its output and exit status pass through unchanged.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/toolchain" "$work/prefix"
touch "$work/prefix/.bkd-ready"
# The stand-in fails to start the program as many times as the file "refusals" says, as start.exe
# does; then it "runs" it: prints what the file "prints" holds and ends with the status in "ends".
cat >"$work/bin/wine" <<'WINE'
#!/usr/bin/env bash
echo x >>"$STAND_IN/calls"
refusals="$(cat "$STAND_IN/refusals")"
if [ "$refusals" -gt 0 ]; then
  echo $((refusals - 1)) >"$STAND_IN/refusals"
  printf 'Application could not be started, or no application associated with the specified'
  printf ' file.\r\n'
  printf 'ShellExecuteEx failed: Internal error.\r\n\r\n'
  exit 1
fi
cat "$STAND_IN/prints"
exit "$(cat "$STAND_IN/ends")"
WINE
cat >"$work/bin/x86_64-w64-mingw32-g++-posix" <<'GXX'
#!/usr/bin/env bash
echo "/usr/lib/gcc/x86_64-w64-mingw32/12-posix/${2#-print-file-name=}"
GXX
chmod +x "$work/bin/wine" "$work/bin/x86_64-w64-mingw32-g++-posix"
export STAND_IN="$work" PATH="$work/bin:$PATH" BKD_WINDOWS_TOOLCHAIN="$work/toolchain"
export WINEPREFIX="$work/prefix"

failed=0
# case: refusals, what the program prints, its exit status; expected exit status and starts
check() {
  local name="$1" refusals="$2" prints="$3" ends="$4" want_status="$5" want_calls="$6"
  echo "$refusals" >"$work/refusals"
  printf '%b' "$prints" >"$work/prints"
  echo "$ends" >"$work/ends"
  rm -f "$work/calls"
  local status=0
  bash "$here/scripts/windows/wine-run.sh" program.exe a b >"$work/out" 2>"$work/err" || status=$?
  local calls; calls="$(wc -l <"$work/calls")"
  local ran=0; [ "$refusals" -lt 3 ] && ran=1
  if [ "$status" != "$want_status" ] || [ "$calls" != "$want_calls" ]; then
    echo "FAILED $name: exit $status (want $want_status), started $calls times (want $want_calls)"
    cat "$work/err"
    failed=1
  elif [ "$ran" = 1 ] && ! tail -c "$(wc -c <"$work/prints")" "$work/out" | cmp -s - "$work/prints"
  then
    echo "FAILED $name: the program's output did not pass through whole"
    failed=1
  else
    echo "ok $name"
  fi
}
check "started at once" 0 'gtest says\nall passed\n' 0 0 1
check "started at once, failed" 0 'a test failed\n' 7 7 1
check "refused once, then started" 1 'passed\n' 0 0 2
check "refused twice, then started and failed" 2 'failed\n' 1 1 3
check "refused three times: Wine's own failure" 3 '' 0 1 3
# Wine's first words alone, or its words with another status, are the program's own.
first='Application could not be started, or no application associated with the specified file.'
first+='\n'
check "program printing half the refusal" 0 "$first" 1 1 1
check "refusal-like output, other status" 0 "${first}ShellExecuteEx failed: x\n" 2 2 1
check "binary output" 0 'PK\003\004\000\001\377\r\n' 0 0 1
exit $failed
