# The program part of build-windows.sh: build, test under Wine, package. Sourced.
program() { echo "program: not yet" >&2; exit 1; }
run_tests() { echo "tests: not yet" >&2; exit 1; }
package() { echo "package: not yet" >&2; exit 1; }
