#!/usr/bin/env bash
# The example signal files are what scripts/make-examples writes.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
python3 "$source_dir/scripts/make-examples" "$out"
diff -r "$source_dir/examples" "$out"
