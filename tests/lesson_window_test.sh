#!/bin/bash
# Lessons and key scripts in the real window, on a virtual X server: --lesson
# types the first step and shows its text on the strip, F9 types the next step,
# F8 starts again with the steps before; --keys types a script and then takes the
# keyboard's keys; --words writes the screen in words. Each screen equals the
# headless machine's for the same keys.
. "$(dirname "$0")/script_preamble.sh"
on_virtual_display 1024x768

for tool in "$window" "$play"; do [ -x "$tool" ] || { echo "FAIL: $tool is missing"; exit 1; }; done
for tool in xdotool import convert compare; do
  command -v $tool >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
done

pid=
on_exit() { [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; }
make_work
cd "$work"

# find_window: waits for the program's window and puts the pointer in it.
find_window() {
  wid=$(timeout 20 xdotool search --sync --name "$title" | head -1)
  [ -n "$wid" ] || { fail "no window appeared"; return 1; }
  xdotool windowmove "$wid" 0 0
  xdotool mousemove 10 10
  sleep 0.5
}

start() {  # start ARGUMENT...: the window program with these arguments
  env --default-signal=INT SDL_AUDIODRIVER=dummy "$window" "$@" >out.txt 2>err.txt &
  pid=$!
  find_window
}

finish() {  # finish WHAT: Esc ends the program with status 0
  xdotool key Escape
  for _ in $(seq 500); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
  wait "$pid"
  local status=$?
  pid=
  [ "$status" = 0 ] && pass "$1: status 0" || fail "$1: status $status"
  [ -s err.txt ] && fail "$1: printed on standard error: $(head -3 err.txt)"
}

twin() {  # twin SCRIPT: the headless screens for the same keys, in twin/
  rm -rf twin
  printf '%s' "$1" >script.txt
  "$play" --shots twin script.txt >/dev/null
}

# screen_is TWIN_SHOT WHAT: PrintScreen's picture equals the twin's shot. The
# typed keys reach the program as it asks for them, so under load the screen may
# still be on its way: PrintScreen is pressed again until it matches, for 20 s.
screen_is() {
  local ae=none file=WAVE0001.PNG
  for _ in $(seq 40); do
    rm -f WAVE*.PNG
    xdotool key Print
    for _ in $(seq 50); do [ -s "$file" ] && break; sleep 0.1; done
    sleep 0.1
    ae=$(compare -metric AE "$file" "twin/$1.png" null: 2>&1)
    [ "$ae" = 0 ] && break
    sleep 0.4
  done
  [ "$ae" = 0 ] && pass "$2: the screen equals the headless one" || fail "$2: the screen differs from the headless one ($ae)"
}

lit() {  # lit IMAGE GEOMETRY: white pixels in that part of the image
  convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The strip under the screen: the window grows to hold it, and the 4:3 screen
# above it keeps every row and column, the twin's shot scaled (screen_ae, the
# pixels that differ). The strip's picture is kept as strip.png.
strip() {  # strip TWIN_SHOT
  local geometry ww wh
  geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
  ww=${geometry%x*} wh=${geometry#*x}
  import -window "$wid" window.png
  strip_rows=$((wh - ww * 3 / 4))
  convert window.png -crop "${ww}x${strip_rows}+0+$((ww * 3 / 4))" +repage strip.png
  strip_lit=$(lit strip.png "${ww}x${strip_rows}+0+0")
  convert window.png -crop "${ww}x$((ww * 3 / 4))+0+0" +repage shown.png
  convert "twin/$1.png" -sample "${ww}x$((ww * 3 / 4))!" expected.png
  screen_ae=$(compare -metric AE shown.png expected.png null: 2>&1)
}

lesson=$source_dir/lessons/first-run.lesson
twin '{F1}{shot step1}E{shot step2}'
start --lesson "$lesson" && {
  screen_is step1 "--lesson: step 1 typed"
  strip step1
  # A line of text is 15 rows at the window's first size; a step's text needs several.
  [ "$strip_rows" -gt 60 ] && [ "$strip_lit" -gt 1000 ] &&
    pass "--lesson: the strip holds the step's text ($strip_rows rows, $strip_lit lit pixels)" ||
    fail "--lesson: the strip is $strip_rows rows with $strip_lit lit pixels"
  [ "$screen_ae" = 0 ] && pass "--lesson: the screen above the strip keeps every row and column" ||
    fail "--lesson: the screen above the strip differs from the twin's in $screen_ae pixels"
  mv strip.png strip1.png
  xdotool key F9
  sleep 0.5
  screen_is step2 "F9: step 2 typed"
  strip step2
  [ "$screen_ae" = 0 ] && pass "F9: the screen above the strip keeps every row and column" ||
    fail "F9: the screen above the strip differs from the twin's in $screen_ae pixels"
  [ "$(compare -metric AE strip.png strip1.png null: 2>&1)" != 0 ] && [ "$strip_lit" -gt 1000 ] &&
    pass "F9: the strip shows the next step's text" || fail "F9: the strip is unchanged"
  # Back starts again: the window is made anew, with step 1 typed.
  old=$wid
  xdotool key F8
  for _ in $(seq 200); do
    wid=$(xdotool search --name "$title" 2>/dev/null | head -1)
    [ -n "$wid" ] && [ "$wid" != "$old" ] && break
    sleep 0.05
  done
  find_window && {
    screen_is step1 "F8: started again with step 1"
    [ "$(cat /proc/"$pid"/cmdline | tr '\0' ' ')" = "$window --lesson $lesson --step 1 " ] &&
      pass "F8: the same process, started again at step 1" || fail "F8: running $(tr '\0' ' ' </proc/"$pid"/cmdline)"
    finish "--lesson"
  }
}
rm -f WAVE*.PNG

# Lab commands in a step wait for the keys before them, as in a script, and the
# step's text takes the strip back from the lab's words. The twin runs in a folder
# of its own, so that its files never meet the window's.
lesson=$source_dir/lessons/thresholds.lesson
mkdir -p alone
(cd alone && "$play" --lesson "$lesson" >/dev/null 2>&1 &&
  twin '{F1}INOISYHRT.TXT{Enter}{lab wavelet d6 both}EIHEART.TXT{Enter}TCE{shot step3}{lab threshold soft universal}E{shot step4}')
rm -rf twin && mv alone/twin twin
start --lesson "$lesson" --step 3 && {
  screen_is step3 "--lesson --step 3 with a lab command: steps 1 to 3 typed"
  xdotool key F9
  sleep 0.5
  screen_is step4 "F9: a threshold by the lab, then E"
  strip step4
  [ "$screen_ae" = 0 ] && pass "F9 after a lab command: the screen above the strip keeps every row and column" ||
    fail "F9 after a lab command: the screen above the strip differs from the twin's in $screen_ae pixels"
  [ "$strip_rows" -gt 60 ] && [ "$strip_lit" -gt 1000 ] &&
    pass "F9: the strip holds the step's text after the lab's words ($strip_rows rows)" ||
    fail "F9: the strip is $strip_rows rows with $strip_lit lit pixels"
  finish "--lesson with lab commands"
}
rm -f WAVE*.PNG

# Back after a step that rewrote the lesson's own file: the lesson starts again,
# the file is still its own to write.
mkdir -p rewrite
printf 'title T\nstep One\nkeys {F1}{lab signal t 64 to SIG.TXT}E\nstep Two\nkeys {lab signal 2*t 64 to SIG.TXT}E\n' \
  >rewrite/r.lesson
(cd rewrite && "$play" --lesson r.lesson --handout twin >/dev/null 2>&1)
# The handout prints in dark ink: its picture negated is the screen.
convert rewrite/twin/step01.png -negate rewrite/twin/one.png && rm -f rewrite/SIG.TXT
cd rewrite
start --lesson r.lesson && {
  screen_is one "--lesson: step 1 wrote SIG.TXT"
  xdotool key F9
  sleep 0.5
  old=$wid
  xdotool key F8
  for _ in $(seq 200); do
    wid=$(xdotool search --name "$title" 2>/dev/null | head -1)
    [ -n "$wid" ] && [ "$wid" != "$old" ] && break
    ! kill -0 "$pid" 2>/dev/null && break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    find_window && screen_is one "F8 after a step that rewrote SIG.TXT: step 1 again"
    finish "--lesson, F9, F8"
  else
    wait "$pid"
    fail "F8 after a step that rewrote SIG.TXT: the window ended with status $? ($(head -1 err.txt))"
    pid=
  fi
}
cd ..
rm -f WAVE*.PNG

# A lab command that would replace a file of the user's: the strip says so, the
# lesson waits for a key, then goes on; the user's file stays as it was.
mkdir -p users
printf 'mine\n' >users/MINE.TXT
printf 'title T\nstep One\nkeys {F1}{lab signal t 64 to MINE.TXT}E\n' >users/u.lesson
(cd users && "$play" --shots twin /dev/stdin <<<'{F1}{shot kept}E{shot went}' >/dev/null)
cd users
start --lesson u.lesson && {
  screen_is kept "a user's MINE.TXT: the lesson waits"
  xdotool key space
  screen_is went "a key: the lesson goes on"
  [ "$(cat MINE.TXT)" = mine ] && pass "the user's MINE.TXT is as it was" || fail "MINE.TXT was replaced"
  finish "--lesson over a user's file"
}
cd ..
rm -f WAVE*.PNG

printf '{F1}\nE{PgDn}' >keys.txt
twin '{F1}E{PgDn}{shot keys}t{shot typed}'
start --keys keys.txt && {
  screen_is keys "--keys: the script typed"
  xdotool key t
  sleep 0.3
  screen_is typed "--keys: then the keyboard's keys"
  finish "--keys"
}

# --words: the screen in words as wavedemo-play writes them for the same keys.
start --keys keys.txt --words words.txt && {
  xdotool key t
  sleep 0.3
  finish "--words"
  printf '{F1}E{PgDn}t' >same.keys
  "$play" --words play-words.txt same.keys >/dev/null
  [ -s words.txt ] && cmp -s words.txt play-words.txt && pass "--words: the words wavedemo-play writes" ||
    fail "--words: the window's words differ from wavedemo-play's: $(diff words.txt play-words.txt | head -5)"
}

# An exercise: its goal on the strip, checked after every command the student
# gives; a threshold that keeps too many leaves it unmet, the answer meets it.
last_strip() {  # last_strip FILE: the strip's lines in the last screen of a words file
  awk '/^# Strip/ { strip = ""; on = 1; next } /^# / { on = 0 } /^$/ { on = 0 } on { strip = strip $0 "\n" }
       END { printf "%s", strip }' "$1"
}
goal_is() {  # goal_is WHAT MARK: waits up to 10 s for the strip's goal line to start with MARK
  local line=
  for _ in $(seq 100); do
    line=$(last_strip words.txt | grep '^GOAL')
    case $line in "$2"*) break ;; esac
    sleep 0.1
  done
  case $line in "$2"*) pass "$1: the strip says '$line'" ;; *) fail "$1: the strip's goal line is '$line'" ;; esac
}
mkdir -p exercise
cd exercise
start --lesson "$source_dir/lessons/heartbeat.lesson" --step 7 --words words.txt && {
  xdotool key F2
  xdotool type --delay 30 'threshold hard universal'
  xdotool key Return
  sleep 0.3
  xdotool key e
  goal_is "a threshold that keeps 45" "GOAL: kept at most 40"
  last_strip words.txt | grep -q '^HINT: ' && pass "the exercise's hint is on the strip" || fail "no hint on the strip"
  xdotool key F2
  xdotool type --delay 30 'threshold hard 0.02'
  xdotool key Return
  sleep 0.3
  xdotool key e
  goal_is "the answer's threshold, then E" "GOAL MET: kept at most 40"
  finish "an exercise in the window"
}
cd "$work"

# What the window refuses before it opens: status 2 and why. A lesson longer than
# a signal file is read whole (its second step lies beyond 1 MiB) up to the one
# limit every front end keeps.
printf 'title T\nstep S\nkeys {F1}{Nope}\n' >bad.lesson
{ printf 'title T\nstep One\n  '; head -c 1200000 /dev/zero | tr '\0' 'w'; printf '\nstep Two\n'; } >long.lesson
{ printf 'title T\nstep One\n  '; head -c 17000000 /dev/zero | tr '\0' 'w'; printf '\n'; } >huge.lesson
printf '{F1}{lab }E' >empty-lab.keys
refusals=(
  "--keys empty-lab.keys|wavedemo: empty-lab.keys:1:5: no command: wavelet, angles, threshold, signal, samples, scale or map"
  "--lesson long.lesson --step 3|wavedemo: the lesson has 2 steps"
  "--lesson huge.lesson|wavedemo: huge.lesson:1:1: a lesson holds at most 16 MiB: this one is larger"
  "--lesson bad.lesson|wavedemo: bad.lesson:3:10: unknown key name {Nope}"
  "--keys nosuch.keys|wavedemo: cannot read nosuch.keys: No such file or directory"
  "--step 2|wavedemo: --step needs --lesson"
  "--lesson $lesson --step 9|wavedemo: the lesson has 8 steps"
  "--frobnicate|wavedemo: unknown option '--frobnicate'"
  "--words nosuch/words.txt|wavedemo: cannot write nosuch/words.txt: No such file or directory"
)
for c in "${refusals[@]}"; do
  IFS='|' read -r args message <<<"$c"
  # shellcheck disable=SC2086
  "$window" $args >out.txt 2>err.txt
  status=$?
  [ "$status" = 2 ] && [ "$(head -n 1 err.txt)" = "$message" ] && pass "refused: $message" ||
    fail "'$args': status $status, said '$(head -n 1 err.txt)', expected '$message'"
done

end_checks "lesson window"
