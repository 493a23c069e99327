#!/bin/bash
# The LAB> line in the real window on a virtual X server: F2 opens it on the
# strip below the screen, it takes the typed command without a key reaching the
# program, Enter runs it, and the screen is then pixel for pixel what
# wavedemo-play shows for the same command; Esc closes the line and the program
# runs on.
. "$(dirname "$0")/script_preamble.sh"
on_virtual_display 1024x768
. "$(dirname "$0")/window_support.sh"
make_work
cd "$work"

# headless SCRIPT: the headless machine's screen for it, in twin/final.png.
headless() {
  rm -rf twin
  printf '%s' "$1" >script.txt
  "$play" --shots twin script.txt >/dev/null
}

cp "$source_dir/examples/noisy.txt" NOISY.TXT
env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$window" >out.txt 2>err.txt &
pid=$!
wid=$(timeout 10 xdotool search --sync --name "$title" | head -1)
[ -n "$wid" ] || { echo "FAIL: no window appeared"; exit 1; }
xdotool windowmove "$wid" 0 0
sleep 0.3

# On help page 1 every letter but T and M would beep: none may reach the program.
# The strip takes a second line for the lab's, above the note's: the window
# grows for it, and the screen keeps its rows.
xdotool key F2
xdotool type --delay 30 'wavelet d6 bothx'
xdotool key BackSpace
sleep 0.4
import -window root typing.png
[ "$(lit typing.png 640x15+0+483)" -gt 100 ] && pass "the strip shows the LAB> line" || fail "the strip is dark"
xdotool key Return
sleep 0.5
import -window root ran.png
[ "$(lit ran.png 640x15+0+483)" -gt 100 ] && pass "the strip shows what the command did" ||
  fail "no message on the strip"
[ -s audio.raw ] && [ "$(od -An -v -t d2 audio.raw | tr -s ' ' '\n' | grep -cv '^0*$')" -gt 0 ] &&
  fail "a key of the LAB> line or of the command was refused" || pass "no key of the line reached the program"

# The next key goes to the program and clears the lab's line; the screen is then
# wavedemo-play's for the same command and key.
xdotool key e
sleep 0.8
import -window root ran-e.png
headless '{lab wavelet d6 both}E'
same ran-e.png 640x480+0+0 twin/final.png "the command and E: the screen equals wavedemo-play's"
xdotool key F2
xdotool type --delay 30 'threshold soft universal'
xdotool key Return
sleep 0.3
xdotool key e
sleep 0.8
[ -s THRESH.TXT ] || fail "no THRESH.TXT in the window's folder"
import -window root threshold.png
headless '{lab wavelet d6 both}E{lab threshold soft universal}E'
same threshold.png 640x480+0+0 twin/final.png "threshold, then E: the screen equals wavedemo-play's"

# A command that does not read types nothing; Esc closes the line and does not
# reach the program.
xdotool key F2
xdotool type --delay 30 'wavelet nine'
xdotool key Return F2
xdotool type --delay 30 'scale'
xdotool key Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null && pass "Esc in the line left the program running" || fail "Esc in the line ended the program"
import -window root closed.png
same closed.png 640x480+0+0 twin/final.png "an unknown wavelet and a closed line change nothing"

xdotool key Escape
for _ in $(seq 250); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
wait "$pid"
status=$?
pid=
[ "$status" = 0 ] && pass "Esc: status 0" || fail "Esc: status $status"
[ -s err.txt ] && fail "printed on standard error: $(head -3 err.txt)"

end_checks "the LAB> line in the window"
