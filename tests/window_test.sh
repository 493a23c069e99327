#!/bin/bash
# The window front end on a virtual X server: keys typed into the real window give
# the screens the headless machine gives for the same keys, on every adapter; the
# window keeps the old monitor's 4:3 shape, with the note strip below; the renderer
# suits the display's OpenGL unless the user names one; an idle program sleeps;
# signals and a missing display end it as they should; Alt+Enter in and out, with
# a window manager and without.
. "$(dirname "$0")/script_preamble.sh"
on_virtual_display 1024x768
. "$(dirname "$0")/window_support.sh"

need_tools xdotool import convert compare identify xwininfo xprop openbox

make_work
cd "$work"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# start [VAR=value...]: runs the window program in the background, with SIGINT
# as a terminal leaves it, and waits for its window; keys sent before the window
# exists would be lost.
start() {
  local settings=''
  [ $# -gt 0 ] && settings=$(printf '%q ' "$@")
  if ! launch "env --default-signal=INT SDL_AUDIODRIVER=dummy $settings \"\$window\" >out.txt 2>err.txt"; then
    no_window "start${*:+ with $*}"
    return 1
  fi
  xdotool windowmove "$wid" 0 0
  xdotool mousemove 10 10
  sleep 0.3
}

# twin ADAPTER SCRIPT: the headless machine's screens for the same keys, in twin/.
twin() {
  rm -rf twin
  printf '%s' "$2" >script.txt
  "$play" --adapter "$1" --shots twin script.txt >/dev/null
}

# shot_matches N TWIN_SHOT WHAT: PrintScreen saved WAVE000N.PNG, equal to the twin's.
shot_matches() {
  local file=WAVE000$1.PNG
  for _ in $(seq 50); do [ -s "$file" ] && break; sleep 0.1; done
  sleep 0.2
  if [ ! -s "$file" ]; then
    fail "$3: PrintScreen wrote no $file"
    return
  fi
  local ae
  ae=$(compare -metric AE "$file" "twin/$2.png" null: 2>&1)
  [ "$ae" = 0 ] && pass "$3: $file equals the headless screen" || fail "$3: $file differs from the headless screen in $ae pixels"
}

cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

# The typical run on each adapter. The framebuffer is shown at whole columns and
# 4:3 rows, so the panel's lit pixels in the window are the twin's times the
# vertical scale.
typical='{F1}etce{shot typical}'
#        adapter   width height screen-x band-height
adapters='vga      640   480    0        160
          cga      640   200    0        66
          ega-mono 640   350    0        116
          hercules 720   348    40       116'
while read -r adapter fw fh left band; do
  start WAVEDEMO_ADAPTER=$adapter || continue
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  # The screen at 4:3, and below it the note strip's line.
  ww=${geometry%x*} wh=$((${geometry%x*} * 3 / 4))
  [ "${geometry#*x}" = $((wh + $(strip_height "$ww" "${geometry#*x}" 1))) ] && [ $((ww % fw)) = 0 ] &&
    pass "$adapter: window $geometry is a 4:3 screen and the note strip" ||
    fail "$adapter: window $geometry is not 4:3 at a whole multiple of $fw columns with the strip's line below"
  xdotool key --delay 30 F1 e t c e
  sleep 0.5
  import -window root screen.png
  twin "$adapter" "$typical"
  scale=$((ww / fw))
  seen=$(lit screen.png "$((312 * scale))x$((band * wh / fh))+$(((left + 328) * scale))+0")
  expected=$(( $(lit twin/typical.png "312x$band+$((left + 328))+0") * wh * scale / fh ))
  if [ "$expected" -gt 500 ] && [ $((seen * 100)) -ge $((expected * 95)) ] && [ $((seen * 100)) -le $((expected * 105)) ]; then
    pass "$adapter: parameter panel shows ($seen lit pixels, twin scaled $expected)"
  else
    fail "$adapter: parameter panel has $seen lit pixels, twin scaled $expected"
  fi
  rm -f WAVE*.PNG
  xdotool key Print
  shot_matches 1 typical "$adapter"
  if [ "$adapter" = vga ]; then
    xdotool key Print
    shot_matches 2 typical "$adapter: second PrintScreen"
    # Blocking for events, not polling: an idle program uses almost no processor.
    before=$(cpu_ticks "$pid")
    sleep 5
    after=$(cpu_ticks "$pid")
    percent=$(awk -v t=$((after - before)) -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", 100 * t / hz / 5 }')
    awk -v p="$percent" 'BEGIN { exit !(p < 0.5) }' && pass "idle processor use $percent % over 5 s" ||
      fail "idle processor use $percent % over 5 s (0.5 % at most)"
  fi
  xdotool key Escape
  finish 0 "$adapter: Esc"
done <<<"$adapters"

# shows_twin X Y WHAT [alone [SHOT SIZE]]: the display holds the twin's screen
# (or twin/SHOT.png, SIZE large) at X, Y; alone: and nothing else (a window
# manager's frame lights pixels around a window).
shows_twin() {
  import -window root screen.png
  local ae size=${6:-640x480}
  convert screen.png -crop "$size+$1+$2" +repage shown.png
  ae=$(compare -metric AE shown.png "twin/${5:-screen}.png" null: 2>&1)
  [ "$ae" = 0 ] && pass "$3: the whole screen at $1,$2" || fail "$3: the screen at $1,$2 differs from the headless one in $ae pixels"
  [ "${4:-}" = alone ] || return 0
  local all inside
  all=$(lit screen.png 1024x768+0+0)
  inside=$(lit screen.png "$size+$1+$2")
  [ "$all" = "$inside" ] || fail "$3: $((all - inside)) pixels lit outside the screen"
}

# The renderer. Xvfb's OpenGL draws on the processor, where SDL's software
# renderer costs a fraction of the CPU: the window takes it, and no OpenGL driver
# enters the process; the child that asked OpenGL leaves no process behind. A
# renderer named in SDL_RENDER_DRIVER is taken as it is. Each shows the screen.
gl_in_process() { grep -c -E '/dri/|libGLX_mesa|libEGL_mesa' "/proc/$1/maps"; }
twin vga '{F1}e{shot screen}'
#        SDL_RENDER_DRIVER  OpenGL in the process
renderers='-                  no
           opengl             yes'
while read -r asked expected; do
  if [ "$asked" = - ]; then
    what="SDL_RENDER_DRIVER unset"
    start || continue
  else
    what="SDL_RENDER_DRIVER=$asked"
    start SDL_RENDER_DRIVER="$asked" || continue
  fi
  xdotool key --delay 30 F1 e
  sleep 0.5
  mapped=$(gl_in_process "$pid")
  [ "$mapped" -gt 0 ] && found=yes || found=no
  [ "$found" = "$expected" ] && pass "$what: OpenGL in the process: $found" ||
    fail "$what: OpenGL in the process: $found ($mapped mappings), expected $expected"
  children=$(ps --ppid "$pid" -o pid= | wc -l)
  [ "$children" = 0 ] && pass "$what: no child process left" || fail "$what: $children child processes left"
  shows_twin 0 0 "$what"
  xdotool key Escape
  finish 0 "$what: Esc"
done <<<"$renderers"

# Keys as the keyboard types them: named and keypad keys, shifted characters,
# Alt and Ctrl with a letter (no letter typed), a bare Shift (no key), Backspace
# and a held key's repeats. The sound driver is SDL's own choice here: whether
# or not a device exists, nothing is printed.
start SDL_AUDIODRIVER= && {
  rm -f WAVE*.PNG
  xdotool key --delay 30 F1 e Next KP_Next KP_Prior Prior
  sleep 0.3
  xdotool key Print
  xdotool key --delay 30 i
  xdotool type --delay 30 'a!B:9.'
  xdotool key --delay 30 alt+e ctrl+x BackSpace Shift_L
  sleep 0.3
  xdotool key Print
  xdotool keydown x
  sleep 1.5
  xdotool keyup x
  sleep 0.3
  xdotool key Print
  twin vga '{F1}e{PgDn}{PgDn}{PgUp}{PgUp}{shot scrolled}ia!B:9.{Alt+E}{Ctrl+X}{Backspace}{shot typed}xxxxxxxxxxxxxxxxxxxx{shot held}'
  shot_matches 1 scrolled "PgDn, keypad PgDn and PgUp, PgUp"
  shot_matches 2 typed "typed name with Alt+E, Ctrl+X, Backspace and Shift"
  shot_matches 3 held "held key repeats"
  xdotool key --delay 30 Escape Escape
  finish 0 "keys: Esc"
}

# The speaker, through SDL's disk driver: every refused key gives one 500 Hz
# beep of 50 ms, as on the headless machine; Alt and Ctrl with a letter are keys
# that the line editor refuses, bare Shift and Ctrl are no keys at all. On a
# loaded machine the driver's thread, which asks for the samples, runs late, and
# the program wakes late from its pauses; a beep keeps its length all the same.
printf '%s' '{F1}i{Alt+E}{Ctrl+X}{Alt+X}{Esc}{Esc}' >sound-script.txt
"$play" --log twin.log sound-script.txt >/dev/null
expected=$(grep -c '^beep 500 50$' twin.log)
start SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" && {
  xdotool key --delay 30 F1 i
  xdotool key --delay 250 alt+e ctrl+x Shift_L Control_L alt+x
  sleep 0.3
  xdotool key --delay 30 Escape Escape
  finish 0 "sound: Esc"
  tones=$(od -An -v -t d2 -w2 audio.raw | awk -v rate=44100 -f "$source_dir/tests/tones.awk")
  count=$(printf '%s' "$tones" | grep -c .)
  good=$(printf '%s\n' "$tones" | awk '$1 >= 40 && $1 <= 70 && $2 >= 490 && $2 <= 510' | grep -c .)
  [ "$count" = "$expected" ] && [ "$good" = "$count" ] && pass "sound: $count beeps of 500 Hz, 50 ms (ms Hz: $(echo $tones))" ||
    fail "sound: tones (ms Hz) '$(echo $tones)', expected $expected of 50 ms at 500 Hz"
}

# Notes: a refused key's note lights the strip below the picture and stays, after
# the next key, until 3 s have passed; PrintScreen leaves it out. With
# WAVEDEMO_NOTES=off the window is the bare 4:3 screen.
strip_lit() {  # strip_lit WIDTH PICTURE_HEIGHT STRIP_HEIGHT: lit pixels of the strip now
  import -window root strip.png
  lit strip.png "$1x$3+0+$2"
}
start && {
  rm -f WAVE*.PNG
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  ww=${geometry%x*} ph=$((${geometry%x*} * 3 / 4)) sh=$((${geometry#*x} - ${geometry%x*} * 3 / 4))
  before=$(strip_lit "$ww" "$ph" "$sh")
  xdotool key e
  sleep 0.5
  shown=$(strip_lit "$ww" "$ph" "$sh")
  [ "$before" = 0 ] && [ "$shown" -gt 100 ] && pass "note: the strip lights ($shown pixels) for a refused E" ||
    fail "note: the strip has $before lit pixels before E and $shown after"
  xdotool key Print
  twin vga 'e{shot refused}'
  shot_matches 1 refused "note: PrintScreen"
  sleep 1
  kept=$(strip_lit "$ww" "$ph" "$sh")
  sleep 2.5
  gone=$(strip_lit "$ww" "$ph" "$sh")
  [ "$kept" = "$shown" ] && [ "$gone" = 0 ] && pass "note: kept after the next key, gone 3 s after it came" ||
    fail "note: $kept lit pixels 2 s after the note and a key, $gone after 4.5 s"
  xdotool key Escape
  finish 0 "note: Esc"
}
start WAVEDEMO_NOTES=off && {
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  [ $((${geometry%x*} * 3)) = $((${geometry#*x} * 4)) ] && pass "WAVEDEMO_NOTES=off: window $geometry is 4:3, no strip" ||
    fail "WAVEDEMO_NOTES=off: window $geometry has room below the screen"
  xdotool key e
  sleep 0.5
  after=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  [ "$after" = "$geometry" ] && pass "WAVEDEMO_NOTES=off: a refused E leaves the window as it was" ||
    fail "WAVEDEMO_NOTES=off: the window became $after after a refused E"
  xdotool key Escape
  finish 0 "WAVEDEMO_NOTES=off: Esc"
}
WAVEDEMO_NOTES=maybe "$window" >out.txt 2>err.txt
status=$?
[ "$status" = 2 ] && grep -q WAVEDEMO_NOTES err.txt && pass "WAVEDEMO_NOTES=maybe refused: $(cat err.txt)" ||
  fail "WAVEDEMO_NOTES=maybe: status $status, said '$(cat err.txt)'"

# Bigger pictures for slides: PrintScreen at 2 and 4 picture pixels a screen
# pixel equals the headless screen scaled by whole pixels.
twin vga '{F1}e{shot scaled}'
for factor in 2 4; do
  start WAVEDEMO_PICTURE_SCALE=$factor || continue
  rm -f WAVE*.PNG
  xdotool key --delay 30 F1 e
  sleep 0.3
  xdotool key Print
  convert twin/scaled.png -scale $((factor * 100))% twin/scaled-$factor.png
  shot_matches 1 scaled-$factor "picture scale $factor"
  size=$(identify -format '%wx%h' WAVE0001.PNG 2>/dev/null)
  [ "$size" = "$((640 * factor))x$((480 * factor))" ] && pass "picture scale $factor: $size" ||
    fail "picture scale $factor: the picture is $size"
  xdotool key Escape
  finish 0 "picture scale $factor: Esc"
done
WAVEDEMO_PICTURE_SCALE=3 "$window" >out.txt 2>err.txt
status=$?
[ "$status" = 2 ] && [ "$(wc -l <err.txt)" = 1 ] && grep -q WAVEDEMO_PICTURE_SCALE err.txt &&
  pass "picture scale 3 refused: $(cat err.txt)" || fail "picture scale 3: status $status, said '$(cat err.txt)'"

# SIGTERM while idle; SIGINT (not ignored, as from a terminal) during the pause of
# a file message: both end the program at once with status 0.
start && {
  kill -TERM "$pid"
  finish 0 "SIGTERM while idle"
}
# signal_after_name SIGNAL NAME WHAT LIMIT_MS: SIGNAL once NAME is typed for I;
# the program must end with status 0 within LIMIT_MS.
signal_after_name() {
  start || return
  xdotool key --delay 30 F1 i
  xdotool type --delay 30 "$2"
  xdotool key Return
  sleep 0.3
  local sent elapsed
  sent=$(now_ms)
  kill -"$1" "$pid"
  finish 0 "$3"
  elapsed=$(($(now_ms) - sent))
  [ "$elapsed" -lt "$4" ] && pass "$3: ended after $elapsed ms" || fail "$3: took $elapsed ms"
}
signal_after_name INT nosuchfile "SIGINT during a message pause" 600

# Alt+Enter and back: fullscreen fills the 1024x768 display, where whole steps
# would leave the screen at 1:1, each pixel 1 or 2 pixels wide, centred with the
# note strip's line below it, with nothing lit around it; the second
# Alt+Enter gives the window its place and size back. Without a window manager
# nobody acts on a fullscreen request, so the window covers the display itself.
fullscreen_round_trip() {  # fullscreen_round_trip WHAT
  start || return
  [ "$1" = openbox ] && xdotool windowactivate --sync "$wid"
  xdotool key --delay 30 F1 e
  twin vga '{F1}e{shot screen}'
  local windowed
  windowed=$(box)
  xdotool key alt+Return
  sleep 1
  [ "$(box)" = "0 0 1024 768" ] && pass "$1: Alt+Enter fills the display" || fail "$1: after Alt+Enter the window is $(box)"
  read -r fx fy fw fh <<<"$(screen_box 1024 768 640 "$(strip_height 1024 768 1)")"
  sdl_scale twin/screen.png "${fw}x$fh" twin/filled.png
  shows_twin "$fx" "$fy" "$1: fullscreen, filled" alone filled "${fw}x$fh"
  xdotool key alt+Return
  sleep 1
  [ "$(box)" = "$windowed" ] && pass "$1: Alt+Enter again gives the window back ($windowed)" ||
    fail "$1: after a second Alt+Enter the window is $(box), not $windowed"
  read -r x y _ <<<"$windowed"
  shows_twin "$x" "$y" "$1: window again"
  xdotool key Escape
  finish 0 "$1: Esc"
}
fullscreen_round_trip "no window manager"
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
fullscreen_round_trip openbox
kill "$manager"
wait "$manager" 2>/dev/null

# No display: SDL would settle for an invisible driver, or the driver asked for
# finds none; the program says so in one line and ends.
for driver in '' x11; do
  what="no display (SDL_VIDEODRIVER ${driver:-unset})"
  started=$(now_ms)
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${driver:+SDL_VIDEODRIVER=$driver} timeout 5 "$window" >out.txt 2>err.txt
  status=$?
  elapsed=$(($(now_ms) - started))
  said=$(cat out.txt)
  [ "$status" = 255 ] && pass "$what: status 255" || fail "$what: status $status, expected 255"
  [ "$(wc -l <out.txt)" = 2 ] && [[ $said == $'\n'"No display found"*wavedemo-play* ]] &&
    pass "$what: said '${said:1}'" || fail "$what: said '$said'"
  [ -s err.txt ] && fail "$what: printed on standard error: $(head -3 err.txt)"
  [ "$elapsed" -lt 1000 ] && pass "$what: ended after $elapsed ms" || fail "$what: took $elapsed ms"
done

# Started without standard error, or without all three standard descriptors:
# the display's connection must not be taken for them, so the window works.
twin vga '{F1}etce{shot typical}'
for closed in '2>&-' '<&- >&- 2>&-'; do
  what="started with $closed"
  rm -f WAVE*.PNG
  if ! launch "env SDL_AUDIODRIVER=dummy \"\$window\" $closed"; then
    no_window "$what"
    continue
  fi
  xdotool windowmove "$wid" 0 0
  sleep 0.3
  xdotool key --delay 30 F1 e t c e
  sleep 0.3
  xdotool key Print
  shot_matches 1 typical "$what"
  xdotool key Escape
  : >err.txt
  finish 0 "$what: Esc"
done

# SIGTERM while I reads a pipe whose writer stays and sends nothing: the read
# gives up at once and the program ends.
mkfifo pipe
exec 3<>pipe
signal_after_name TERM pipe "SIGTERM while reading a pipe" 1500
exec 3>&-
rm -f pipe

# A PrintScreen that cannot be saved (its folder is gone) says so in the title
# for a few seconds and on the note strip; the program carries on.
mkdir gone
(cd gone && exec env SDL_AUDIODRIVER=dummy "$window" >../out.txt 2>../err.txt) &
pid=$!
wid=$(find_window)
if [ -n "$wid" ]; then
  xdotool windowmove "$wid" 0 0
  xdotool mousemove 10 10
  sleep 0.3
  rmdir gone
  xdotool key Print
  for _ in $(seq 30); do
    named=$(xdotool getwindowname "$wid")
    [ "$named" != "$title" ] && break
    sleep 0.1
  done
  [[ $named == "$title - cannot save the screen as WAVE0001.PNG: "* ]] &&
    pass "failed PrintScreen shown in the title: $named" || fail "failed PrintScreen: title '$named'"
  xdotool windowmove "$wid" 0 0
  sleep 0.3
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  shown=$(strip_lit "${geometry%x*}" $((${geometry%x*} * 3 / 4)) $((${geometry#*x} - ${geometry%x*} * 3 / 4)))
  [ "$shown" -gt 100 ] && pass "failed PrintScreen shown on the note strip ($shown pixels)" ||
    fail "failed PrintScreen: the note strip has $shown lit pixels"
  sleep 4.5
  named=$(xdotool getwindowname "$wid")
  [ "$named" = "$title" ] && pass "the title's note goes after a few seconds" || fail "title still '$named'"
  grep -q 'cannot save the screen as WAVE0001.PNG' err.txt || fail "failed PrintScreen not on standard error"
  xdotool key Escape
  : >err.txt
  finish 0 "after a failed PrintScreen: Esc"
else
  fail "no window appeared in a folder about to go"
  kill -KILL "$pid" 2>/dev/null
  pid=
fi

# No display while standard output is closed or full: the reason still reaches
# standard error.
for out in '>&-' '>/dev/full'; do
  what="no display, standard output $out"
  eval "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 5 \"\$window\" $out 2>err.txt"
  status=$?
  [ "$status" = 255 ] && pass "$what: status 255" || fail "$what: status $status, expected 255"
  grep -q '^No display found.*wavedemo-play' err.txt && pass "$what: said on standard error" ||
    fail "$what: standard error has '$(cat err.txt)'"
done

WAVEDEMO_ADAPTER=ega "$window" >out.txt 2>err.txt
status=$?
[ "$status" = 2 ] && [ "$(wc -l <err.txt)" = 1 ] && grep -q WAVEDEMO_ADAPTER err.txt &&
  pass "unknown adapter refused: $(cat err.txt)" || fail "unknown adapter: status $status, said '$(cat err.txt)'"

end_checks "window"
