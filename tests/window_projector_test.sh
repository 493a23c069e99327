#!/bin/bash
# The window on a 1366x768 projector, with a window manager: a lesson's text in
# Greek and accented Latin on the strip, where the bitmap font has no glyphs;
# the screen above it keeps every row and column in the window, fullscreen
# (filled, where whole steps would leave it at 1:1) and with whole steps
# (Shift+Alt+Enter); F9 and F8 keep the one window fullscreen, and its place.
. "$(dirname "$0")/script_preamble.sh"
on_virtual_display 1366x768
. "$(dirname "$0")/window_support.sh"

need_tools xdotool import convert compare xwininfo openbox xprop

make_work
cd "$work"

openbox --sm-disable >/dev/null 2>&1 &
manager=$!
on_exit() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null
  kill "$manager" 2>/dev/null
}
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

# Step 1's text in letters the bitmap font has no glyphs for, step 2's the
# same but question marks; each a line short enough not to wrap.
cat >greek.lesson <<'LESSON'
title Κύματα

step Ένα βήμα
  Ωμέγα λάμδα: café, naïve, Ærøskøbing
keys {F1}

step Δύο
  ????? ?????: ????, ?????, ??????????
keys {F1}
LESSON
printf '%s' '{F1}{shot step1}{F1}{shot step2}' >script.txt
"$play" --shots twin script.txt >/dev/null

if ! launch "env SDL_AUDIODRIVER=dummy \"\$window\" --lesson greek.lesson >out.txt 2>err.txt"; then
  no_window "--lesson"
  end_checks "the window on a projector"
fi
xdotool windowactivate --sync "$wid"
xdotool mousemove 5 5

# The window grew for the step's three lines (its title, its text, the note's
# line); the screen above them is the twin's, every row and column.
lines=3
for _ in $(seq 50); do
  read -r x y w h <<<"$(box)"
  [ "$h" = $((480 + $(strip_height 640 500 $lines))) ] && break
  sleep 0.1
done
[ "$w x $h" = "640 x $((480 + $(strip_height 640 500 $lines)))" ] &&
  pass "the window grew to ${w}x$h for the strip" || fail "the window is ${w}x$h"
shows twin/step1.png "640x480+$x+$y" "the screen above the strip, every row and column"

# The text's line: lit where the words are, dark beyond them, and not the
# question marks a missing glyph would give. Lines are 15 pixels, a quarter
# line above the first.
text_line="640x15+$x+$((y + 480 + 3 + 15))"
import -window root greek.png
words=$(lit greek.png "300x15+$x+$((y + 480 + 3 + 15))")
beyond=$(lit greek.png "300x15+$((x + 340))+$((y + 480 + 3 + 15))")
[ "$words" -gt 200 ] && [ "$beyond" = 0 ] &&
  pass "Greek and accented Latin drawn where the words are ($words lit pixels, none beyond)" ||
  fail "the text's line has $words lit pixels on its words and $beyond beyond them"
convert greek.png -crop "$text_line" +repage greek-line.png

xdotool key alt+Return
for _ in $(seq 50); do [ "$(box)" = "0 0 1366 768" ] && break; sleep 0.1; done
[ "$(box)" = "0 0 1366 768" ] && pass "Alt+Enter: fullscreen" || fail "after Alt+Enter the window is $(box)"
# Whole steps would leave the screen at 640 of 918 columns: it fills the room.
strip=$(strip_height 1366 768 $lines)
read -r fx fy fw fh <<<"$(screen_box 1366 768 640 "$strip")"
[ "$fw" -gt 900 ] || fail "the test's own layout: $fw columns filled"
sdl_scale twin/step1.png "${fw}x$fh" filled.png
shows filled.png "${fw}x$fh+$fx+$fy" "fullscreen fills the display: the screen at ${fw}x$fh, every row and column"

xdotool key shift+alt+Return
read -r wx wy ww wh <<<"$(screen_box 1366 768 640 "$strip" whole)"
shows twin/step1.png "${ww}x$wh+$wx+$wy" "Shift+Alt+Enter: whole steps, the screen at 640x480"
xdotool key shift+alt+Return
shows filled.png "${fw}x$fh+$fx+$fy" "Shift+Alt+Enter again: filled"

# Next keeps the one window, fullscreen; step 2's question marks are not the
# Greek letters (their line is compared once the window is back in its place).
xdotool key F9
sdl_scale twin/step2.png "${fw}x$fh" filled2.png
shows filled2.png "${fw}x$fh+$fx+$fy" "F9: step 2 typed, the screen filled"
[ "$(box)" = "0 0 1366 768" ] && pass "F9: still fullscreen" || fail "F9: the window is $(box)"
count=$(xdotool search --name "$title" 2>/dev/null | wc -l)
[ "$count" = 1 ] && pass "F9: one window" || fail "F9: $count windows"

# Back starts the program again: its window opens where the last one stood,
# fullscreen, and step 1 is typed again.
old=$wid
xdotool key F8
for _ in $(seq 100); do
  wid=$(xdotool search --name "$title" 2>/dev/null | head -1)
  [ -n "$wid" ] && [ "$wid" != "$old" ] && break
  sleep 0.1
done
shows filled.png "${fw}x$fh+$fx+$fy" "F8: step 1 typed again, the screen filled"
[ "$(box)" = "0 0 1366 768" ] && pass "F8: still fullscreen" || fail "F8: the window is $(box)"
count=$(xdotool search --name "$title" 2>/dev/null | wc -l)
[ "$count" = 1 ] && pass "F8: one window" || fail "F8: $count windows"
xdotool key alt+Return
for _ in $(seq 50); do [ "$(box)" = "$x $y $w $h" ] && break; sleep 0.1; done
[ "$(box)" = "$x $y $w $h" ] && pass "F8, then Alt+Enter: the window's own place and size ($x $y $w $h)" ||
  fail "F8, then Alt+Enter: the window is $(box), not $x $y $w $h"
xdotool key F9
for _ in $(seq 40); do
  import -window root marks.png
  convert marks.png -crop "$text_line" +repage marks-line.png
  [ "$(compare -metric AE greek-line.png marks-line.png null: 2>&1)" != 0 ] && break
  sleep 0.25
done
ae=$(compare -metric AE greek-line.png marks-line.png null: 2>&1)
[ "$ae" != 0 ] && [ "$(lit marks-line.png 640x15+0+0)" -gt 100 ] &&
  pass "the Greek letters are glyphs of their own, not question marks ($ae pixels differ)" ||
  fail "the Greek line and the question marks' differ in $ae pixels"

xdotool key Escape
finish 0 "Esc"

WAVEDEMO_FILL=maybe "$window" >out.txt 2>err.txt
status=$?
[ "$status" = 2 ] && grep -q WAVEDEMO_FILL err.txt && pass "WAVEDEMO_FILL=maybe refused: $(cat err.txt)" ||
  fail "WAVEDEMO_FILL=maybe: status $status, said '$(cat err.txt)'"
end_checks "the window on a projector"
