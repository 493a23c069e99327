#!/usr/bin/env bash
# The repository's example signal files are what scripts/make-examples writes.
# Other files in examples/ are the user's and are left out.
set -euo pipefail
: "${WAVEDEMO_EXAMPLES:?the example names come from the build (run through ctest)}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
python3 "$source_dir/scripts/make-examples" "$out"
written=$(cd "$out" && ls | sort | xargs)
listed=$(printf '%s\n' $WAVEDEMO_EXAMPLES | sort | xargs)
if [ "$written" != "$listed" ]; then
  echo "FAIL: make-examples writes '$written', the build knows '$listed'"
  exit 1
fi
for name in $WAVEDEMO_EXAMPLES; do
  diff "$source_dir/examples/$name" "$out/$name"
done
