#!/bin/bash
# The window covering a 1920x1080 display, where the screen is scaled: what it
# shows is the headless screen scaled by whole columns and SDL's nearest rows,
# pixel for pixel, after keys that change many rows and few, with the note
# strip lit and cleared, with the view beside it (both filling the display) and
# after going back to the window.
# window.
. "$(dirname "$0")/script_preamble.sh"
on_virtual_display 1920x1080
. "$(dirname "$0")/window_support.sh"

need_tools xdotool import convert compare xwininfo

make_work
cd "$work"

# headless ADAPTER KEYS: the headless machine's screen and view after KEYS, as
# twin/final.png and twin/view/final.png.
headless() {
  rm -rf twin
  printf '%s' "$2" >script.txt
  "$play" --adapter "$1" --shots twin --view-shots twin/view script.txt >/dev/null
}

# strip_becomes lit|dark GEOMETRY WHAT: the note strip has a note on it, or none.
strip_becomes() {
  local n
  for _ in $(seq 40); do
    import -window root screen.png
    n=$(lit screen.png "$2")
    { [ "$1" = lit ] && [ "$n" -gt 100 ]; } || { [ "$1" = dark ] && [ "$n" = 0 ]; } && break
    sleep 0.25
  done
  { [ "$1" = lit ] && [ "$n" -gt 100 ]; } || { [ "$1" = dark ] && [ "$n" = 0 ]; } && pass "$3 ($n lit pixels)" ||
    fail "$3: $n lit pixels on the strip"
}

# Covering the display, the screen stands at 1280x960 with the strip's line
# below it, centred: the VGA's rows doubled, the CGA's 200 rows 4.8 times each.
# The strip's room is the display's: the screen keeps every row and column.
read -r px py _ _ <<<"$(screen_box 1920 1080 640 "$(strip_height 1920 1080 1)")"
picture=1280x960+$px+$py strip=1280x$((1080 - 960 - py))+$px+$((py + 960))
#        adapter  rows
adapters='vga      480
          cga      200'
while read -r adapter rows; do
  if ! launch "env SDL_AUDIODRIVER=dummy WAVEDEMO_ADAPTER=$adapter \"\$window\" >out.txt 2>err.txt"; then
    no_window "$adapter"
    continue
  fi
  xdotool windowmove "$wid" 0 0
  xdotool mousemove 10 10
  sleep 0.3
  windowed=$(box)
  xdotool key alt+Return
  for _ in $(seq 50); do [ "$(box)" = "0 0 1920 1080" ] && break; sleep 0.1; done
  [ "$(box)" = "0 0 1920 1080" ] && pass "$adapter: Alt+Enter covers the display" ||
    fail "$adapter: after Alt+Enter the window is $(box)"

  # A refused key's note on the strip, the screen unchanged.
  xdotool key e
  headless "$adapter" 'e'
  convert twin/final.png -sample '1280x960!' expected.png
  shows expected.png "$picture" "$adapter: the screen at 1280x960, a note below it"
  strip_becomes lit "$strip" "$adapter: the note on the strip"

  # The bands drawn and scrolled change most rows.
  keys='e{F1}e{PgDn}{PgDn}{PgUp}{PgUp}'
  xdotool key --delay 40 F1 e Next Next Prior Prior
  headless "$adapter" "$keys"
  convert twin/final.png -sample '1280x960!' expected.png
  shows expected.png "$picture" "$adapter: after E and scrolling"

  if [ "$adapter" = vga ]; then
    # Beside the view, whole steps would leave each of them 640 of 956 columns:
    # they fill the display, each pixel one or two pixels wide.
    read -r _ vy vw vh <<<"$(screen_box $(((1920 - 8) / 2)) 1080 640 "$(strip_height 1920 1080 1)")"
    pair_x=$(((1920 - 2 * vw - 8) / 2))
    side="${vw}x$vh+$pair_x+$vy" view="${vw}x$vh+$((pair_x + vw + 8))+$vy"
    xdotool key F12
    sdl_scale twin/final.png "${vw}x$vh" side.png
    sdl_scale twin/view/final.png "${vw}x$vh" view.png
    shows side.png "$side" "the screen beside the view, filled to ${vw}x$vh"
    shows view.png "$view" "the view beside the screen, filled alike"
    xdotool key --delay 40 Next Prior
    keys="$keys{PgDn}{PgUp}"
    headless vga "$keys"
    sdl_scale twin/final.png "${vw}x$vh" side.png
    sdl_scale twin/view/final.png "${vw}x$vh" view.png
    shows view.png "$view" "the view after two more keys"
    shows side.png "$side" "the screen after two more keys"
    xdotool key F12
    shows expected.png "$picture" "the view hidden again"
  fi

  # A name typed changes a few rows.
  xdotool key i
  xdotool type --delay 40 'a!B'
  keys="${keys}ia!B"
  headless "$adapter" "$keys"
  convert twin/final.png -sample '1280x960!' expected.png
  shows expected.png "$picture" "$adapter: after a typed name"
  strip_becomes dark "$strip" "$adapter: the note gone 3 s after the next key"
  import -window root screen.png
  all=$(lit screen.png 1920x1080+0+0)
  inside=$(lit screen.png "$picture")
  [ "$all" = "$inside" ] && pass "$adapter: nothing lit around the screen" ||
    fail "$adapter: $((all - inside)) pixels lit outside the screen"

  xdotool key alt+Return
  for _ in $(seq 50); do [ "$(box)" = "$windowed" ] && break; sleep 0.1; done
  [ "$(box)" = "$windowed" ] && pass "$adapter: Alt+Enter again gives the window back" ||
    fail "$adapter: the window is $(box), not $windowed"
  read -r x y w _ <<<"$windowed"
  convert twin/final.png -sample "${w}x$((w * 3 / 4))!" expected.png
  shows expected.png "${w}x$((w * 3 / 4))+$x+$y" "$adapter: the window shows the screen again"

  xdotool key --delay 40 Escape Escape
  finish 0 "$adapter: Esc"
done <<<"$adapters"

end_checks "the window covering the display"
