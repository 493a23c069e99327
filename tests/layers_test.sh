#!/usr/bin/env bash
# scripts/check-layers on a scratch copy of the sources: silent on the tree as it
# is, and each include planted below reported or let pass as its layers say.
. "$(dirname "$0")/script_preamble.sh"
make_work

mkdir "$work/sources"
(cd "$source_dir" && find . -path ./build -prune -o -path ./.git -prune -o \
  \( -name '*.h' -o -name '*.cpp' \) -print | tar -cf - -T - | tar -xf - -C "$work/sources")
fresh_copy() {
  rm -rf "$work/src"
  cp -a "$work/sources" "$work/src"
}
check() { bash "$source_dir/scripts/check-layers" "$work/src" >"$work/out" 2>&1; }

fresh_copy
check || fail "the tree as it is: $(cat "$work/out")"
[ ! -s "$work/out" ] || fail "the tree as it is should give no output: $(cat "$work/out")"

# file | line planted at its end | reported or allowed
cases=(
  'platform/keyboard.cpp|#include "display/panel.h"|reported'
  'platform/sdl/sdl_keys.cpp|#include "program/program.h"|reported'
  'engine/pyramid.cpp|#include "platform/graphics.h"|reported'
  'engine/pyramid.h|#  include "state/app_state.h"|reported'
  'state/app_state.cpp|#include "display/panel.h"|reported'
  'files/safe_write.cpp|#include "state/app_state.h"|reported'
  'files/safe_write.cpp|#include "platform/graphics.h"|reported'
  'display/panel.cpp|#include "table/coefficient_table.h"|reported'
  'display/panel.cpp|#include "program/program.h"|reported'
  'table/coefficient_table.cpp|#include "program/key_table.h"|reported'
  'table/coefficient_table.cpp|#include "files/safe_write.h"|reported'
  'frontends/play_main.cpp|#include "display/panel.h"|reported'
  'program/program.cpp|#include <SDL.h>|reported'
  'frame/frame.cpp|#include "lesson/lesson_file.h"|reported'
  'lesson/lesson_frame.cpp|#include "frontends/play_lesson.h"|reported'
  'table/coefficient_table.cpp|#include "display/panel.h"|allowed'
  'display/panel.cpp|#include "state/app_state.h"|allowed'
  'program/program.cpp|#include "files/safe_write.h"|allowed'
  'frontends/window_main.cpp|#include "platform/headless/headless_backend.h"|allowed'
  'lesson/lesson_frame.cpp|#include "frame/frame.h"|allowed'
  'platform/sdl/sdl_keys.cpp|#include <SDL.h>|allowed'
  'engine/pyramid.cpp|#include "pyramid.h"|allowed'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file planted expected <<<"$c"
  fresh_copy
  echo "$planted" >>"$work/src/$file"
  line=$(wc -l <"$work/src/$file")
  if check; then status=allowed; else status=reported; fi
  [ "$status" = "$expected" ] || fail "$planted in $file should be $expected: $(cat "$work/out")"
  if [ "$expected" = reported ]; then
    grep -q "^$file:$line: " "$work/out" || fail "the report should name $file:$line: $(cat "$work/out")"
    [ "$(wc -l <"$work/out")" = 1 ] || fail "only the planted include should be reported: $(cat "$work/out")"
  fi
done

# A folder of sources that no layer names is itself reported.
fresh_copy
mkdir "$work/src/newlayer"
echo '#include "engine/pyramid.h"' >"$work/src/newlayer/view.cpp"
check && fail "a folder without a layer should fail the check"
grep -q '^newlayer/: ' "$work/out" || fail "the folder without a layer should be named: $(cat "$work/out")"

end_checks "layer check"
