#!/bin/bash
# A click on the view's map in the real window on a virtual X server: F3 turns
# the view to the map, a left click sets the current side's angles as the lab's
# angles command types them, and the screen and the view then equal what
# wavedemo-play shows after the same command, worked out from the same pixel; a
# click near the curve gives two vanishing moments, at the d6 mark three.
. "$(dirname "$0")/script_preamble.sh"
# Wide enough for the screen and the view side by side at their own size.
on_virtual_display 1600x900
. "$(dirname "$0")/window_support.sh"
need_tools xdotool import convert compare
pick=$build/tests/map_pick
[ -x "$pick" ] || { echo "FAIL: $pick is missing"; exit 1; }

make_work
cd "$work"

# headless KEYS: the headless machine's screen and view for these keys, in twin/,
# and its log.
headless() {
  rm -rf twin
  printf '%s' "$1" >script.txt
  "$play" --shots twin --view-shots twin/view --log twin.log script.txt >/dev/null
}

# same_greys IMAGE GEOMETRY EXPECTED WHAT: as same, for a picture in the 16 greys.
same_greys() {
  convert "$1" -crop "$2" +repage -colorspace gray part.png
  local ae
  ae=$(compare -metric AE part.png "$3" null: 2>&1)
  [ "$ae" = 0 ] && pass "$4" || fail "$4: differs in $ae pixels"
}

# moments SIDE: the vanishing moments the last map line gives that side.
moments() {
  grep '^map ' twin.log | tail -1 | awk -v side="$1" '{ for (i = 2; i < NF; i++) if ($i == side) print $(i + 3) }'
}

launch '"$window" >out.txt 2>err.txt'
[ -n "$wid" ] || { no_window "the map window"; end_checks "a click on the map"; exit; }
xdotool windowmove "$wid" 0 0
sleep 0.3
xdotool key --delay 30 F12 F3
sleep 0.5

keys='{F12}{F3}'
# x y side moments what: view pixels, the view at 648,0 of the window at its own size.
while read -r x y side expected what; do
  [ "$side" = reconstruction ] && { xdotool key --delay 30 t; keys="$keys"T; }
  command=$("$pick" "$x" "$y" 640 480 | head -1)
  xdotool mousemove --window "$wid" $((648 + x)) "$y" click 1
  sleep 1
  # The lab's message stands on the strip until the next key: F3 three times,
  # round the view's three pages and back to the map.
  xdotool key --delay 100 F3 F3 F3
  sleep 0.5
  import -window root clicked.png
  keys="$keys{lab $command}"
  headless "$keys"
  same clicked.png 640x480+0+0 twin/final.png "$what: the panel shows the angles ($command)"
  same_greys clicked.png 640x480+648+0 twin/view/final.png "$what: the map marks them"
  [ "$(moments "$side")" = "$expected" ] && pass "$what: $expected vanishing moments on the $side side" ||
    fail "$what: $(moments "$side") vanishing moments on the $side side, expected $expected"
done <<'POINTS'
200 300 decomposition 1 a point of the map
379 123 decomposition 2 near the curve
336 279 reconstruction 3 near the d6 mark
POINTS

# Off the map, on the figures beside it: nothing is typed.
xdotool mousemove --window "$wid" $((648 + 550)) 100 click 1
sleep 0.5
import -window root beside.png
same beside.png 640x480+0+0 twin/final.png "a click beside the map types nothing"

xdotool key --delay 100 Escape
finish 0 "Esc"

end_checks "a click on the map"
