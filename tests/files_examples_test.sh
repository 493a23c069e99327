#!/usr/bin/env bash
# The repository's example signal files are what scripts/make-examples writes.
# Other files in examples/ are the user's and are left out.
# Argument 1: the build folder.
. "$(dirname "$0")/script_preamble.sh"
: "${WAVEDEMO_EXAMPLES:?the example names come from the build (run through ctest)}"
make_work
python3 "$source_dir/scripts/make-examples" "$work" || fail "scripts/make-examples failed"
written=$(cd "$work" && ls | sort | xargs)
listed=$(printf '%s\n' $WAVEDEMO_EXAMPLES | sort | xargs)
[ "$written" = "$listed" ] || fail "make-examples writes '$written', the build knows '$listed'"
for name in $WAVEDEMO_EXAMPLES; do
  diff "$source_dir/examples/$name" "$work/$name" || fail "examples/$name differs from what scripts/make-examples writes"
done
end_checks "example files"
