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

# strip_height WIDTH HEIGHT LINES: a window's strip pixels for that many lines
# of text: lines of 5/4 the font's size, a fortieth of the window's height or a
# 53rd of its width where that is less (12 at least), and a quarter line above
# and below.
strip_height() {
  local px=$(($2 / 40))
  [ $(($1 / 53)) -lt "$px" ] && px=$(($1 / 53))
  [ "$px" -lt 12 ] && px=12
  local line=$((px * 5 / 4))
  echo $(($3 * line + 2 * (line / 4)))
}

# sdl_scale IN WxH OUT: IN (black and white) scaled to WxH as SDL's nearest
# scaling places pixels: steps of from/to in 16.16 fixed point, each sampled at
# its middle.
sdl_scale() {
  convert "$1" -threshold 50% -compress none pbm:- | tr -s ' \n' '\n\n' | awk -v size="$2" '
    function source(i, from, to,   step) { step = int(from * 65536 / to); return int((int(step / 2) + i * step) / 65536) }
    NR == 1 { next }
    NR == 2 { fw = $1; next }
    NR == 3 { fh = $1; split(size, s, "x"); tw = s[1]; th = s[2]; n = 0; next }
    $1 != "" { p[n++] = $1 }
    END {
      print "P1"; print tw, th
      for (x = 0; x < tw; x++) col[x] = source(x, fw, tw)
      for (y = 0; y < th; y++) {
        row = source(y, fh, th) * fw; line = ""
        for (x = 0; x < tw; x++) line = line p[row + col[x]] " "
        print line
      }
    }' | convert pbm:- "$3"
}

# screen_box WIDTH HEIGHT FRAME_WIDTH STRIP_HEIGHT [whole|fill|auto]: where a
# window of that size shows the 4:3 screen, as X Y W H: a whole multiple of the
# framebuffer's width, or filling the room (auto, the default: where whole
# steps leave under four fifths of it), centred with the strip below it.
screen_box() {
  awk -v ow="$1" -v oh="$2" -v fw="$3" -v sh="$4" -v mode="${5:-auto}" 'BEGIN {
    most = int((oh - sh) * 4 / 3); if (ow < most) most = ow
    whole = int(most / fw) >= 1 ? int(most / fw) * fw : most
    w = (mode == "fill" || (mode == "auto" && whole * 5 < most * 4)) ? most : whole
    h = int(w * 3 / 4); y = int((oh - h - sh) / 2); if (y < 0) y = 0
    print int((ow - w) / 2), y, w, h }'
}

# shows EXPECTED GEOMETRY WHAT: that part of the display becomes EXPECTED; the
# display is read again until it does, for a loaded machine, or 10 s have passed.
shows() {
  local ae
  for _ in $(seq 40); do
    import -window root screen.png
    convert screen.png -crop "$2" +repage shown.png
    ae=$(compare -metric AE shown.png "$1" null: 2>&1)
    [ "$ae" = 0 ] && break
    sleep 0.25
  done
  [ "$ae" = 0 ] && pass "$3" || fail "$3: differs from the headless screen in $ae pixels"
}
