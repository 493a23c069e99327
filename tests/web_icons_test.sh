#!/usr/bin/env bash
# The page's icons are what scripts/make-web-icons cuts from the build's screen,
# so that they show the program as the desktop icon does.
# Argument 1: the build folder.
. "$(dirname "$0")/script_preamble.sh"
[ -x "$build/wavedemo-icons" ] && [ -f "$build/icons/screen.png" ] || { echo "no desktop icons in this build: skipped"; exit 0; }
make_work
"$build/wavedemo-icons" "$build/icons/screen.png" 1 21 118 "$work" 192 512 || fail "wavedemo-icons failed"
for size in 192 512; do
  cmp -s "$work/${size}x${size}/apps/wavedemo.png" "$source_dir/web/icons/wavedemo-$size.png" ||
    fail "web/icons/wavedemo-$size.png differs from what scripts/make-web-icons makes"
done
end_checks "web icons"
