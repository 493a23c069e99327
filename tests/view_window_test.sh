#!/bin/bash
# The wavelet view in the real window on a virtual X server: F12 shows it beside
# the screen, pixel for pixel what wavedemo-play --view-shots saves for the same
# keys, follows the next command, and hides it again; F12 gives no beep.
. "$(dirname "$0")/script_preamble.sh"
# Wide enough for the screen and the view side by side at their own size.
on_virtual_display 1600x900
. "$(dirname "$0")/window_support.sh"

make_work
cd "$work"

geometry() { xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p'; }

# headless KEYS: the headless machine's screen and view for these keys, in twin/.
headless() {
  rm -rf twin
  printf '%s' "$1" >script.txt
  "$play" --shots twin --view-shots twin/view script.txt >/dev/null
}

env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$window" >out.txt 2>err.txt &
pid=$!
wid=$(find_window)
[ -n "$wid" ] || { echo "FAIL: no window appeared"; exit 1; }
xdotool windowmove "$wid" 0 0
sleep 0.3

# The screen has the note strip's line below it.
tall=$((480 + $(strip_height 640 500 1)))
[ "$(geometry)" = 640x$tall ] && pass "the view starts hidden: window 640x$tall" || fail "window $(geometry) at the start"
xdotool key --delay 30 F1 e t c e
xdotool key F12
sleep 0.5
[ "$(geometry)" = 1288x$tall ] && pass "F12 widens the window to 1288x$tall" || fail "window $(geometry) after F12"
import -window root shown.png
headless '{F1}ETCE'
same shown.png 640x480+0+0 twin/final.png "the screen stays as it was beside the view"
same shown.png 640x480+648+0 twin/view/final.png "the view equals wavedemo-play's view shot"

xdotool key --delay 30 t
sleep 0.5
import -window root followed.png
headless '{F1}ETCET'
same followed.png 640x480+648+0 twin/view/final.png "the view follows the next command (T)"

xdotool key F12
sleep 0.5
[ "$(geometry)" = 640x$tall ] && pass "F12 again hides it: window 640x$tall" || fail "window $(geometry) after the second F12"
import -window root hidden.png
same hidden.png 640x480+0+0 twin/final.png "the screen alone again"

xdotool key --delay 100 F12 F12
sleep 0.5
[ -s audio.raw ] && [ "$(od -An -v -t d2 audio.raw | tr -s ' ' '\n' | grep -cv '^0*$')" -gt 0 ] &&
  fail "F12 sounded a beep" || pass "F12 gives no beep"
xdotool key --delay 100 F11
sleep 0.5
[ -s audio.raw ] && pass "F11 still beeps (the sound check works)" || fail "F11 gave no sound"

xdotool key Escape
finish 0 "Esc"

end_checks "the view in the window"
