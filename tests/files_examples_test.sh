#!/usr/bin/env bash
# The example signal files are what scripts/make-examples writes.
# Argument 1: the build folder.
. "$(dirname "$0")/script_preamble.sh"
make_work
python3 "$source_dir/scripts/make-examples" "$work" || fail "scripts/make-examples failed"
diff -r "$source_dir/examples" "$work" || fail "examples/ differs from what scripts/make-examples writes"
end_checks "example files"
