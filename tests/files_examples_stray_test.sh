#!/usr/bin/env bash
# The README's experiments leave files in examples/ (W, O, PrintScreen, --shots):
# the checks of the examples still pass with such files beside them.
# Argument 1: the build folder.
. "$(dirname "$0")/script_preamble.sh"
examples=$source_dir/examples
stray=()
cleanup() { rm -rf "${stray[@]}"; }
trap cleanup EXIT
# Fresh names, so that no file of the user's is touched.
stray+=("$(mktemp -p "$examples" --suffix=.TXT COEFSXXXX)")
printf '312   3\n0.0   0.0\n' >"${stray[-1]}"
stray+=("$(mktemp -p "$examples" --suffix=.TXT OUTXXXX)")
printf '2\n1.0\n' >"${stray[-1]}"
stray+=("$(mktemp -p "$examples" --suffix=.PNG WAVEXXXX)")
printf '\x89PNG\r\n' >"${stray[-1]}"
stray+=("$(mktemp -d -p "$examples" shotsXXXX)")
touch "${stray[-1]}/rebuilt.png"

checks='^(files_examples_test|FilesFormat\.ExamplesAreValidSignalFiles|package_test)$'
listed=$(ctest --test-dir "$build" -N -R "$checks" | grep -c 'Test *#')
if [ "$listed" != 3 ]; then
  echo "FAIL: expected the 3 example checks in $build, found $listed"
  exit 1
fi
ctest --test-dir "$build" -R "$checks" --output-on-failure
