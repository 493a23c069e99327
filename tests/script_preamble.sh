# The start of every *_test.sh, sourced with the build folder as argument 1.
# It sets build, source_dir, and play and window (the front ends); fail and pass
# report a check, end_checks ends the test with its summary; make_work makes
# $work, a scratch folder removed at exit, after on_exit when the test has one.
set -u
build=$(cd "${1:?usage: $(basename "$0") BUILD_DIR}" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
play=$build/frontends/wavedemo-play
window=$build/frontends/wavedemo
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# end_checks WHAT: says whether every check of WHAT passed, and exits 1 if not.
end_checks() {
  if [ "$failures" = 0 ]; then echo "$1: all checks passed"; else echo "$1: $failures checks failed"; fi
  exit $((failures > 0))
}

make_work() {
  work=$(mktemp -d)
  trap 'if declare -F on_exit >/dev/null; then on_exit; fi; rm -rf "$work"' EXIT
}

# png_size FILE: the picture's width and height from its header, as WIDTHxHEIGHT;
# nothing when FILE is no PNG file.
png_size() {
  [ "$(od -An -tx1 -N8 "$1" 2>/dev/null | tr -d ' \n')" = 89504e470d0a1a0a ] || return 0
  local words
  read -r -a words < <(od -An -tu4 --endian=big -j16 -N8 "$1")
  echo "${words[0]}x${words[1]}"
}

# on_virtual_display SCREEN: the start of a test of the real window. Skips without
# the window front end or Xvfb; otherwise runs the test again on a virtual X server
# of SCREEN (WIDTHxHEIGHT) and, there, goes on with the window's title in $title.
on_virtual_display() {
  title='WAVELET TRANSFORM DEMO'
  if grep -q '^WAVEDEMO_WINDOW:BOOL=OFF' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "SKIP: built without the window front end (WAVEDEMO_WINDOW=OFF)"
    exit 0
  fi
  if [ -z "${WAVEDEMO_VIRTUAL_DISPLAY:-}" ]; then
    if ! command -v Xvfb >/dev/null; then
      echo "SKIP: Xvfb is not installed (Debian package xvfb)"
      exit 0
    fi
    # Xvfb takes a free display itself and names it. Tests started together
    # would all take the same one with xvfb-run -a, and all but one would then
    # talk to another's server without its key. A server whose last client
    # leaves starts over and drops a connection made meanwhile: a program
    # started as the last one ends, or as xdotool looks for a window, would
    # find no display. A desktop always has clients, so it never starts over.
    local named server status
    named=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$named" 2>/dev/null &
    server=$!
    trap 'kill "$server" 2>/dev/null; rm -f "$named"' EXIT
    for _ in $(seq 1000); do [ -s "$named" ] && break; sleep 0.01; done
    if [ ! -s "$named" ]; then
      echo "FAIL: Xvfb did not start"
      exit 1
    fi
    env -u XAUTHORITY DISPLAY=":$(cat "$named")" WAVEDEMO_VIRTUAL_DISPLAY=1 timeout 300 bash "$0" "$build"
    status=$?
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    exit "$status"
  fi
  # Under the sanitizers, the system libraries that SDL loads (D-Bus, and modules it
  # unloads again) keep a few allocations to the end; they are not this program's.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}
