# Helpers of the real window's tests, sourced after script_preamble.sh. They
# work on the program in $pid, its window in $wid, and err.txt, its standard
# error, in the current folder.

# The program's process, killed when the test ends before it.
pid=
on_exit() { [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null; }

# need_tools COMMAND...: both front ends and these commands, or the test fails.
need_tools() {
  for tool in "$window" "$play"; do [ -x "$tool" ] || { echo "FAIL: $tool is missing"; exit 1; }; done
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing"; exit 1; }
  done
}

# find_window: the window of the program in $pid once it is there, within 30 s,
# or nothing once the program has ended. Keys sent before it exists would be
# lost. xdotool gives up on a window that goes away while it looks, as the
# renderer probe's hidden one does, so it looks again.
find_window() {
  local found
  for _ in $(seq 300); do
    found=$(xdotool search --name "$title" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    ended "$pid" && return 1
    sleep 0.1
  done
  return 1
}

# no_window WHAT: fails WHAT for a window that never came, with how the program
# went (its status, or that it still ran, and what it said), and ends it.
no_window() {
  local why status file
  if ended "$pid"; then
    status=0
    wait "$pid" || status=$?
    why="it ended with status $status"
  else
    why="it still ran"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  pid=
  for file in out.txt err.txt; do
    [ -s $file ] && why="$why; $file: $(tr '\n' ' ' <$file | tail -c 400)"
  done
  fail "$1: no window appeared ($why)"
}

# launch COMMAND: runs the command line (the program and its redirections) in
# the background and waits for the window; sets pid and wid.
launch() {
  rm -f out.txt err.txt
  eval "$1 &"
  pid=$!
  wid=$(find_window)
}

ended() {  # the process is gone or a zombie
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)
  [ -z "$state" ] || [ "$state" = Z ]
}

# finish EXPECTED WHAT: waits (bounded) for the program and checks its status.
finish() {
  for _ in $(seq 500); do ended "$pid" && break; sleep 0.02; done
  if ! ended "$pid"; then
    fail "$2: still running"
    kill -KILL "$pid"
  fi
  wait "$pid"
  local status=$?
  pid=
  [ "$status" = "$1" ] && pass "$2: status $status" || fail "$2: status $status, expected $1"
  [ -s err.txt ] && fail "$2: printed on standard error: $(head -3 err.txt)"
}

# same IMAGE GEOMETRY EXPECTED WHAT: that part of a window's capture equals the
# picture EXPECTED, pixel for pixel (in part.png of the current folder).
same() {
  convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% part.png
  local ae
  ae=$(compare -metric AE part.png "$3" null: 2>&1)
  [ "$ae" = 0 ] && pass "$4" || fail "$4: differs in $ae pixels"
}

lit() {  # lit IMAGE GEOMETRY: white pixels in that part of the image
  convert "$1" -crop "$2" +repage -colorspace gray -threshold 50% -format '%[fx:int(mean*w*h+0.5)]' info:
}

box() {  # the window's inside on the display: X Y WIDTH HEIGHT
  xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
