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
