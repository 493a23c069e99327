#!/usr/bin/env bash
# The README's import commands, run as written in a copy of the checkout's files
# (as a clean clone has them) after only `bash scripts/run`: it builds the three
# programs, and the window then stops at once on an adapter name it refuses.
# Argument 1: the build folder (unused: the copy builds its own).
. "$(dirname "$0")/script_preamble.sh"
make_work
clone=$work/clone
mkdir -p "$clone"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -P -t "$clone" 2>/dev/null)
[ -f "$clone/scripts/run" ] || { echo "FAIL: the checkout's files could not be copied"; exit 1; }

(cd "$work" && WAVEDEMO_ADAPTER=none bash "$clone/scripts/run" >"$work/run.out" 2>&1)
[ $? = 2 ] || fail "scripts/run should build and start the window, which refuses the adapter: $(tail -n 5 "$work/run.out")"
for program in wavedemo wavedemo-play wavedemo-import; do
  [ -x "$clone/build/app/frontends/$program" ] || fail "scripts/run should build $program"
done

# The indented block of the README that holds the import commands, as it stands.
commands=$(awk '/^    cd ~\/wavedemo-work$/ { on = 1 } on && !/^    / { exit } on { sub(/^    /, ""); print }' "$source_dir/README.md")
[ "$(grep -c 'scripts/import' <<<"$commands")" = 3 ] || fail "the README should import one file of each kind: $commands"
export HOME=$work/home
mkdir -p "$HOME/wavedemo-work"
(src=$clone; cd "$work" && eval "$commands") >"$work/import.out" 2>&1 ||
  fail "the README's import commands should succeed: $(cat "$work/import.out")"
for name in WAVE HEART TONES; do
  [ "$(head -n 1 "$HOME/wavedemo-work/$name.TXT" 2>/dev/null)" -ge 256 ] 2>/dev/null ||
    fail "$name.TXT should hold a signal of at least 256 samples"
done
end_checks "the README's import commands"
