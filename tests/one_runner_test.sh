#!/bin/bash
# One script, with frame keys and lab commands among its keys, typed by every
# front end that runs on this machine: wavedemo-play with the script and with a
# lesson of it, the window with --keys and with --lesson, on a virtual X server.
# Each gives the same screen, the same view (F12 shows it everywhere) and the
# same files. The page runs the same script in tests/web/runner_page_test.py.
. "$(dirname "$0")/script_preamble.sh"
on_virtual_display 1600x900
. "$(dirname "$0")/window_support.sh"
need_tools xdotool import convert compare
make_work
cd "$work"

# F12 shows the view; F2 opens the LAB> line, whose command runs at Enter; the
# keys after each lab command are the program's again.
script='{F1}{lab signal sin(2*pi*3*t) + 0.2*noise(4) 256 to WAVE.TXT}{F12}{lab wavelet d6 both}E'
script+='{lab threshold soft universal}E{F2}scale common{Enter}T'
files="WAVE.TXT THRESH.TXT"

mkdir play lesson keys window-lesson
printf '%s' "$script" >script.keys
printf 'title One runner\nstep All of it\nkeys %s\n' "$script" >one.lesson

(cd play && "$play" --log log --shots shots --view-shots shots ../script.keys >/dev/null 2>err)
[ $? = 3 ] && [ ! -s play/err ] && pass "wavedemo-play: the script ran out" || fail "wavedemo-play: $(cat play/err)"
grep -qx 'view shown' play/log && pass "wavedemo-play: F12 showed the view" || fail "wavedemo-play: F12 did not show the view"
grep -q '^key {F12}\|^key {F2}' play/log && fail "wavedemo-play: a frame key reached the program" ||
  pass "wavedemo-play: no frame key reached the program"
[ "$(grep -c '^lab ' play/log)" = 4 ] && pass "wavedemo-play: the four lab commands ran" ||
  fail "wavedemo-play: $(grep -c '^lab ' play/log) lab commands ran"

same_files() {  # same_files FOLDER WHAT: the files the script writes, as in play/
  local f
  for f in $files; do
    cmp -s "play/$f" "$1/$f" || { fail "$2: $f differs from wavedemo-play's"; return; }
  done
  pass "$2: the same files"
}

(cd lesson && "$play" --lesson ../one.lesson --handout handout >/dev/null 2>err)
[ $? = 0 ] && pass "wavedemo-play --lesson: the lesson ran" || fail "wavedemo-play --lesson: $(cat lesson/err)"
# The handout prints the screen in dark ink on white: negated, it is the screen.
convert lesson/handout/step01.png -negate lesson/screen.png
[ "$(compare -metric AE lesson/screen.png play/shots/final.png null: 2>&1)" = 0 ] &&
  pass "wavedemo-play --lesson: the step's picture is the script's screen" ||
  fail "wavedemo-play --lesson: the step's picture differs from the script's screen"
same_files lesson "wavedemo-play --lesson"

# screen_now FOLDER WHAT: PrintScreen's picture in FOLDER equals the script's screen.
# The window types the keys as the program asks for them: the picture is taken
# until it shows their end, for 20 s.
screen_now() {
  local ae=none
  for _ in $(seq 40); do
    rm -f "$1"/WAVE0*.PNG
    xdotool key Print
    for _ in $(seq 50); do [ -s "$1/WAVE0001.PNG" ] && break; sleep 0.1; done
    sleep 0.1
    ae=$(compare -metric AE "$1/WAVE0001.PNG" play/shots/final.png null: 2>&1)
    [ "$ae" = 0 ] && break
    sleep 0.4
  done
  rm -f "$1"/WAVE0*.PNG
  [ "$ae" = 0 ] && pass "$2: the screen is the script's" || fail "$2: the screen differs ($ae)"
}

in_window() {  # in_window FOLDER WHAT ARGUMENT...: the window in FOLDER with these arguments
  local folder=$1 what=$2
  shift 2
  cd "$folder"
  launch "env --default-signal=INT SDL_AUDIODRIVER=dummy $(printf '%q ' "$window" "$@") >out.txt 2>err.txt" || {
    fail "$what: no window appeared"
    cd ..
    return
  }
  xdotool windowmove "$wid" 0 0
  xdotool mousemove 10 10
  cd ..
  screen_now "$folder" "$what"
  # With the view beside it, the window holds both at their own size.
  import -window root "$folder/window.png"
  [ "$folder" = keys ] && same "$folder/window.png" 640x480+648+0 play/shots/final-view.png "$what: the view is the script's"
  xdotool key Escape
  cd "$folder"
  finish 0 "$what"
  cd ..
  same_files "$folder" "$what"
}

in_window keys "the window with --keys" --keys "$work/script.keys"
# A lesson's strip narrows the screen above it: only PrintScreen's picture is compared.
in_window window-lesson "the window with --lesson" --lesson "$work/one.lesson"

end_checks "one runner"
