#!/usr/bin/env bash
# Lessons through wavedemo-play: every shipped lesson's expect lines hold on every
# adapter, its handout holds one picture per step, the --shots picture of the same
# keys in dark ink on white, and the view's beside it where a step leaves it shown,
# and the statuses and messages of lessons that fail or cannot run. Argument 1: the
# build folder.
. "$(dirname "$0")/script_preamble.sh"
[ -x "$play" ] || { echo "FAIL: $play is not built"; exit 1; }
make_work
status_of() { "$@" >"$work/out" 2>"$work/err"; echo $?; }

# The keys of a lesson as one key script, with {shot stepNN} after each step. F12
# shows the view beside the screen, in a script as in a lesson; {shot} saves it
# with --view-shots.
lesson_script() {
  awk '/^step([ \t]|$)/ { if (n++) printf "{shot step%02d}\n", n - 1 }
       /^keys[ \t]/ { sub(/^keys[ \t]+/, ""); print }
       END { printf "{shot step%02d}\n", n }' "$1"
}

# The handout's picture $1 is the screen picture $2 with its two levels swapped.
printed_as() {
  convert "$1" -negate "$work/negated.png" && [ "$(compare -metric AE "$work/negated.png" "$2" null: 2>&1)" = 0 ]
}

lessons=("$source_dir"/lessons/*.lesson)
[ "${#lessons[@]}" = 7 ] || fail "seven lessons should be shipped, not ${#lessons[@]}"
# The page lists the lessons in the order of WAVEDEMO_LESSONS in CMakeLists.txt.
listed=$(sed -n 's/^set(WAVEDEMO_LESSONS \(.*\))$/\1/p' "$source_dir/CMakeLists.txt" | tr ' ' '\n' | sort | xargs)
shipped=$(for l in "${lessons[@]}"; do basename "$l" .lesson; done | sort | xargs)
[ "$listed" = "$shipped" ] || fail "WAVEDEMO_LESSONS ($listed) should name every file of lessons/ ($shipped)"
for lesson in "${lessons[@]}"; do
  name=$(basename "$lesson" .lesson)
  steps=$(grep -c '^step\([ \t]\|$\)' "$lesson")
  { [ "$steps" -ge 4 ] && [ "$steps" -le 8 ]; } || fail "$name should have 4 to 8 steps, not $steps"
  [ "$(grep -c '^expect[ \t]' "$lesson")" -gt 0 ] || fail "$name should state what the screen shows"
  for adapter in vga ega-mono hercules cga; do
    dir="$work/$name-$adapter"
    mkdir -p "$dir"
    (cd "$dir" && "$play" --adapter "$adapter" --lesson "$lesson" --handout handout >out 2>err)
    [ $? = 0 ] || fail "$name on $adapter should meet every expect line: $(cat "$dir/err")"
  done
  dir="$work/$name-vga"
  pictures=$(ls "$dir/handout" | grep -c '^step[0-9][0-9]\.png$')
  [ "$pictures" = "$steps" ] || fail "the handout of $name should hold $steps pictures, not $pictures"
  lesson_script "$lesson" >"$dir/lesson.keys"
  (cd "$dir" && "$play" --shots shots --view-shots views lesson.keys >/dev/null 2>&1)
  # F12 shows and hides the view: it is shown after the steps that leave an odd count typed.
  shown=$(awk '/^step([ \t]|$)/ { if (n++ && f % 2) printf "step%02d ", n - 1 }
               /^keys[ \t]/ { f += gsub(/\{F12\}/, "") }
               END { if (f % 2) printf "step%02d", n }' "$lesson")
  views=$(cd "$dir/handout" && ls -- *-view.png 2>/dev/null | sed 's/-view.png$//' | xargs)
  [ "$views" = "$(echo $shown)" ] || fail "$name's handout should show the view after [$shown], not [$views]"
  for n in $(seq -f %02g 1 "$steps"); do
    printed_as "$dir/handout/step$n.png" "$dir/shots/step$n.png" ||
      fail "step $n of $name's handout should be the --shots picture of its keys, in dark ink on white"
  done
  for view in "$dir"/handout/step*-view.png; do
    [ -f "$view" ] || continue
    n=$(basename "$view" -view.png)
    printed_as "$view" "$dir/views/$n.png" ||
      fail "$n of $name's handout should show the view as --view-shots does, in dark ink on white"
  done
  [ "$(grep -c '<section class="step">' "$dir/handout/index.html")" = "$steps" ] ||
    fail "the handout page of $name should have one section a step"
done

# A lesson whose expect lines fail: status 5, each failure named with its line.
cat >"$work/failing.lesson" <<'LESSON'
title Two wrong claims and a right one

step Decompose
keys {F1}E
expect SIGNAL MSE 0.5
expect LEVELS 3

step Help
keys {F1}
expect LENGTH 312
LESSON
(cd "$work" && status_of "$play" --lesson failing.lesson) >"$work/status"
[ "$(cat "$work/status")" = 5 ] || fail "a failed expect line should give status 5, not $(cat "$work/status")"
grep -qx 'wavedemo-play: failing.lesson:5: step 1: SIGNAL MSE shows 1, expected 0.5' "$work/err" ||
  fail "the wrong value should be named with its line: $(cat "$work/err")"
grep -qx 'wavedemo-play: failing.lesson:10: step 2: the screen shows no "LENGTH:"' "$work/err" ||
  fail "a value on a panel page not shown should be named: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" = 2 ] || fail "only the two failures should be reported: $(cat "$work/err")"

# Errors in the lesson file: line and column, status 2, nothing run or written.
bad_lessons=(
  'title T\nstep S\nkeys {F1}E{Bogus}\n|3:11: unknown key name {Bogus}'
  'title T\nstep S\nexpect SIGNAL MSE 1 within much\n|3:28: a tolerance is a number of 0 or more'
  'title T\nstep S\nkeys E{shot x}\n|3:7: a lesson takes no shots: its handout has one after each step'
  'title T\nfile ../UP.TXT\n1\n0\nstep S\n|2:6: a file name may not hold a path: the file stays in this folder'
  'title T\nstep S\nkeys {F1}{lab signal t to ../UP7.TXT}E\n|3:27: ../UP7.TXT: a file name may not hold a path: the file stays in this folder'
  'title T\nstep S\nkeys {F1}TO../OUT.TXT{Enter}\n|3:12: ../OUT.TXT: a file name may not hold a path: the file stays in this folder'
  'title T\nfile EMPTY.TXT\n\nstep S\n|2:6: the file EMPTY.TXT needs its lines right after its '"'"'file'"'"' line'
  'step S\n|1:1: a lesson starts with a line '"'"'title TEXT'"'"''
  'title T\n|1:1: a lesson needs at least one '"'"'step'"'"''
  '|1:1: a lesson starts with a line '"'"'title TEXT'"'"''
  'title T\nstep S\nkeys {F1}{lab }E\n|3:10: no command: wavelet, angles, threshold, signal, samples, scale or map'
  'title T\nstep S\nexpect SIGNAL MSE 0e400\n|3:19: 0e400 is not a finite number'
  'title T\nstep S\n  A\0B\n|3:4: a NUL byte: a lesson is text'
  'title T\nstep \377\n|2:6: this byte is not UTF-8: save the lesson as UTF-8'
)
for c in "${bad_lessons[@]}"; do
  text=${c%%|*}
  message=${c#*|}
  mkdir -p "$work/bad" && rm -rf "$work/bad"/*
  printf "$text" >"$work/bad/bad.lesson"
  (cd "$work/bad" && status_of "$play" --log run.log --lesson bad.lesson) >"$work/status"
  [ "$(cat "$work/status")" = 2 ] || fail "'$message' should give status 2"
  [ "$(cat "$work/err")" = "wavedemo-play: bad.lesson:$message" ] || fail "expected bad.lesson:$message, got $(cat "$work/err")"
  [ "$(ls "$work/bad")" = bad.lesson ] || fail "a lesson with an error should run nothing and write nothing ($message)"
done

# A byte order mark is skipped, as the page skips it.
printf '\357\273\277title T\nstep S\nkeys {F1}\nexpect LEVELS 3\n' >"$work/bom.lesson"
[ "$(status_of "$play" --lesson "$work/bom.lesson")" = 0 ] || fail "a lesson after a byte order mark should run: $(cat "$work/err")"

# A lab command the lab refuses as the lesson runs fails the lesson, named.
printf 'title T\nstep S\nkeys {F1}E\nstep Refused\nkeys {lab signal 1/(n-5) 64}E\n' >"$work/refused.lesson"
[ "$(status_of "$play" --lesson "$work/refused.lesson")" = 5 ] || fail "a refused lab command should give status 5"
grep -qx 'wavedemo-play: '"$work"'/refused.lesson:5: step 2: the lab command was refused: sample 5 is infinite' "$work/err" ||
  fail "the refused command should be named with its line: $(cat "$work/err")"

# The screen's rows and the table: words across drawn texts, a table value
# within a tolerance, and an expect that cannot apply says why.
cat >"$work/rows.lesson" <<'LESSON'
title Rows and the table
step The level view
keys {F1}E{PgDn}
expect text DETAIL LEVEL 1
step The table at that level
keys V
expect text DETAIL
expect DECOMP. DETAIL row 1 -0.0313 within 1e-4
expect DECOMP. DETAIL row 1 below -0.03
step Wrong
expect text LEVEL 1 DETAIL
expect DECOMP. DETAIL row 1 -0.05 within 1e-4
expect LENGTH 312
expect DECOMP. DETAIL row 99 0
LESSON
[ "$(status_of "$play" --lesson "$work/rows.lesson")" = 5 ] || fail "the rows lesson's wrong step should give status 5"
expected_rows='wavedemo-play: '"$work"'/rows.lesson:11: step 3: the screen shows no "LEVEL 1 DETAIL" in one row
wavedemo-play: '"$work"'/rows.lesson:12: step 3: DECOMP. DETAIL row 1 shows -0.03127135702, expected -0.05 within 1e-4
wavedemo-play: '"$work"'/rows.lesson:13: step 3: the screen shows no "LENGTH:": the coefficient table covers the panel (Esc closes it)
wavedemo-play: '"$work"'/rows.lesson:14: step 3: the table shows no row 99 (PgDn and PgUp page through it)'
[ "$(cat "$work/err")" = "$expected_rows" ] || fail "rows and table: expected
$expected_rows
got
$(cat "$work/err")"

# An exercise: the answer reaches the goal and other keys do not; an answer that
# misses, or step keys that already meet it, give status 5, the goal named.
exercise() {  # exercise KEYS ANSWER: a lesson whose second step is an exercise
  printf 'title T
step Set up
keys {F1}E
step Exercise
  Your turn.
%sgoal kept at most 40 and SIGNAL MSE below 0.001
hint A threshold.
answer %s
' \
    "$1" "$2" >"$work/exercise.lesson"
  status_of "$play" --lesson "$work/exercise.lesson"
}
[ "$(exercise '' 'TCE')" = 5 ] &&
  grep -qx 'wavedemo-play: '"$work"'/exercise.lesson:8: step 2: the answer misses the goal kept at most 40 and SIGNAL MSE below 0.001: the strip shows no "KEPT n OF m": a threshold command (lab) shows it' "$work/err" ||
  fail "an answer without a threshold should miss a goal on what it kept: $(cat "$work/err")"
hb="$source_dir/lessons/heartbeat.lesson"
in_own() {  # in_own NAME COMMAND...: the status of COMMAND in a folder of its own, $work/NAME
  mkdir -p "$work/$1"
  (cd "$work/$1" && shift && status_of "$@")
}
[ "$(in_own hb "$play" --lesson "$hb")" = 0 ] || fail "heartbeat's exercise should be reached by its answer: $(cat "$work/err")"
sed 's/^answer .*/answer {lab threshold hard universal}E/' "$hb" >"$work/hb-universal.lesson"
[ "$(in_own universal "$play" --lesson "$work/hb-universal.lesson")" = 5 ] &&
  grep -q 'hb-universal.lesson:[0-9]*: step 7: the answer misses the goal kept at most 40 and SIGNAL MSE below 0.001: kept shows 45, expected at most 40$' "$work/err" ||
  fail "the universal threshold keeps 45 and should miss the goal: $(cat "$work/err")"
sed 's/^answer .*/answer P2{Enter}E/' "$hb" >"$work/hb-levels.lesson"
[ "$(in_own levels "$play" --lesson "$work/hb-levels.lesson")" = 5 ] &&
  grep -q 'step 7: the answer misses the goal kept at most 40 and SIGNAL MSE below 0.001: the strip shows no "KEPT n OF m"' "$work/err" ||
  fail "dropping two levels should miss the goal: $(cat "$work/err")"
sed 's/^goal kept at most 40 and SIGNAL MSE below 0.001$/keys {lab threshold hard 0.02}E\n&/' "$hb" >"$work/hb-solved.lesson"
[ "$(in_own solved "$play" --lesson "$work/hb-solved.lesson")" = 5 ] &&
  grep -q 'step 7: the step.s own keys already meet its goal kept at most 40 and SIGNAL MSE below 0.001$' "$work/err" ||
  fail "an exercise its own keys solve should give status 5: $(cat "$work/err")"

# A file of the user's under a lesson file's name is never replaced.
mkdir -p "$work/mine"
printf '2\n1\n2\n' >"$work/mine/noisy.txt"
(cd "$work/mine" && status_of "$play" --lesson "$source_dir/lessons/denoise.lesson") >"$work/status"
[ "$(cat "$work/status")" = 2 ] || fail "a lesson that would replace a user's file should not run"
grep -q 'noisy.txt is here already' "$work/err" || fail "the refusal should name the file: $(cat "$work/err")"
[ "$(cat "$work/mine/noisy.txt")" = "$(printf '2\n1\n2')" ] || fail "the user's file should be as it was"
[ ! -e "$work/mine/CLEAN.TXT" ] || fail "a refused lesson should bring none of its files"

# What a lesson's lab commands write goes through the same keeper as its files.
keeper() {  # keeper NAME KEYS...: a lesson of one step per KEYS, run in $work/NAME
  local folder=$work/$1 keys
  shift
  mkdir -p "$folder"
  { printf 'title T\n'; for keys in "$@"; do printf 'step S\nkeys %s\n' "$keys"; done; } >"$folder/k.lesson"
  (cd "$folder" && status_of "$play" --lesson k.lesson) >"$work/status"
}
mkdir -p "$work/users"
printf 'mine\n' >"$work/users/MINE.TXT"
keeper users '{F1}{lab signal t 64 to MINE.TXT}E'
[ "$(cat "$work/status")" = 2 ] || fail "a lab command over a user's file should give status 2, not $(cat "$work/status")"
grep -qx 'wavedemo-play: k.lesson:3:10: MINE.TXT is here already and holds something else: the lesson does not replace it' \
  "$work/err" || fail "the user's file should be named with the command's place: $(cat "$work/err")"
[ "$(cat "$work/users/MINE.TXT")" = mine ] || fail "the user's MINE.TXT should be as it was"
mkdir -p "$work/links"
ln -s "$work/outside.txt" "$work/links/OUT.TXT"
keeper links '{F1}{lab signal t 64 to OUT.TXT}E'
[ "$(cat "$work/status")" = 5 ] || fail "a link out of the folder should fail the lesson, not $(cat "$work/status")"
grep -q 'OUT.TXT is a link that leads out of this folder' "$work/err" || fail "the link should be named: $(cat "$work/err")"
[ ! -e "$work/outside.txt" ] || fail "nothing should be written through a link out of the folder"
keeper typed '{F1}{F2}signal t 64 to ../UP.TXT{Enter}E'
[ "$(cat "$work/status")" = 5 ] || fail "a path typed into the LAB> line by a lesson should fail it"
[ ! -e "$work/UP.TXT" ] || fail "a lesson's LAB> line should write nothing outside the folder"
# The lesson's own file, written again by a later step: its own to replace.
keeper own '{F1}{lab signal t 64 to SIG.TXT}E' '{lab signal 2*t 64 to SIG.TXT}E'
[ "$(cat "$work/status")" = 0 ] || fail "a lesson should rewrite its own file: $(cat "$work/err")"
mkdir -p "$work/twice"
(cd "$work/twice" && printf '{lab signal 2*t 64 to SIG.TXT}' | "$play" - >/dev/null)
cmp -s "$work/own/SIG.TXT" "$work/twice/SIG.TXT" || fail "the lesson's second step should have rewritten SIG.TXT"

# What O and W write for a lesson goes through the keeper too: an entry that
# would replace a user's file is cancelled; the lesson's own may be written again.
mkdir -p "$work/written"
printf 'mine\n' >"$work/written/MINE.TXT"
keeper written '{F1}ETCEOMINE.TXT{Enter}'
[ "$(cat "$work/status")" = 2 ] || fail "O over a user's file should give status 2, not $(cat "$work/status")"
grep -q 'MINE.TXT is here already' "$work/err" || fail "the user's file should be named: $(cat "$work/err")"
[ "$(cat "$work/written/MINE.TXT")" = mine ] || fail "O should leave the user's MINE.TXT as it was"
keeper written-own '{F1}WOWN.TXT{Enter}E' 'WOWN.TXT{Enter}'
[ "$(cat "$work/status")" = 0 ] || fail "a lesson should write its own OWN.TXT again: $(cat "$work/err")"
[ -s "$work/written-own/OWN.TXT" ] || fail "W should have written OWN.TXT"

# A file of the user's that cannot be read is still the user's. Root reads every
# file, so this runs as an unprivileged user, in a folder that user may write.
if command -v setpriv >/dev/null && [ "$(id -u)" = 0 ]; then
  nobody=$(mktemp -d)
  chmod 777 "$nobody"
  cp "$play" "$nobody/play"
  printf '2\n1\n2\n' >"$nobody/NOISY.TXT"
  printf '2\n1\n2\n' >"$nobody/MINE.TXT"
  chown 65534:65534 "$nobody/NOISY.TXT" "$nobody/MINE.TXT"
  chmod 0200 "$nobody/NOISY.TXT" "$nobody/MINE.TXT"
  as_nobody() { (cd "$nobody" && setpriv --reuid=65534 --regid=65534 --clear-groups ./play --lesson "$@" >/dev/null 2>"$nobody/err"); echo $?; }
  printf 'title T\nfile NOISY.TXT\n1\n0\nstep S\nkeys {F1}\n' >"$nobody/file.lesson"
  printf 'title T\nstep S\nkeys {F1}{lab signal t 64 to MINE.TXT}E\n' >"$nobody/lab.lesson"
  [ "$(as_nobody file.lesson)" = 2 ] && grep -q 'NOISY.TXT is here already' "$nobody/err" ||
    fail "an unreadable file of the user's should not be replaced by a lesson's file: $(cat "$nobody/err")"
  [ "$(as_nobody lab.lesson)" = 2 ] && grep -q 'MINE.TXT is here already' "$nobody/err" ||
    fail "an unreadable file of the user's should not be replaced by a lab command: $(cat "$nobody/err")"
  chmod 0600 "$nobody/NOISY.TXT" "$nobody/MINE.TXT"
  [ "$(cat "$nobody/NOISY.TXT" "$nobody/MINE.TXT")" = "$(printf '2\n1\n2\n2\n1\n2')" ] ||
    fail "the unreadable files should be as they were"
  rm -rf "$nobody"
else
  echo "note: not root: the unreadable-file check needs an unprivileged user to switch to"
fi

# Esc that ends the program: fine in the last step, a failure before it.
printf 'title T\nstep S\nkeys {F1}\nexpect LEVELS 3\nstep End\nkeys {Esc}\n' >"$work/ends.lesson"
[ "$(status_of "$play" --lesson "$work/ends.lesson")" = 0 ] || fail "a lesson may end the program in its last step"
printf 'title T\nstep S\nkeys {Esc}\nstep Never\nkeys E\n' >"$work/early.lesson"
[ "$(status_of "$play" --lesson "$work/early.lesson")" = 5 ] || fail "a step never reached should give status 5"
grep -q 'early.lesson:2: step 1: the program ended here' "$work/err" || fail "the early end should be named: $(cat "$work/err")"

# Options that do not go together.
[ "$(status_of "$play" --handout "$work/h" "$work/x.keys")" = 2 ] || fail "--handout without --lesson should give status 2"
[ "$(status_of "$play" --lesson "$work/ends.lesson" "$work/x.keys")" = 2 ] || fail "--lesson with a SCRIPT should give status 2"
[ "$(status_of "$play" --lesson "$work/ends.lesson" --shots "$work/s")" = 2 ] || fail "--lesson with --shots should give status 2"
# The handout's own options, and a site a printed code could not open.
while IFS='|' read -r options why; do
  read -ra words <<<"$options"
  [ "$(status_of "$play" --lesson "$work/ends.lesson" "${words[@]}")" = 2 ] && grep -q -- "$why" "$work/err" ||
    fail "$options should give status 2 and '$why': $(head -1 "$work/err")"
done <<'CASES'
--answers|--answers needs --handout
--site https://example.org/|--site needs --handout
--handout h --site example.org/wavedemo|from http:// or https://
--handout h --site https://example.org/#keys=E|takes no '#' but for #lesson=NAME
CASES
[ "$(status_of "$play" --lesson "$work/ends.lesson" --handout "$work/h" --site $'https://example.org/a\tb')" = 2 ] &&
  grep -q 'without blanks or control characters' "$work/err" || fail "a site with a tab should be refused"
long="https://example.org/$(printf 'a%.0s' $(seq 400))"
[ "$(status_of "$play" --lesson "$work/ends.lesson" --handout "$work/h" --site "$long")" = 2 ] &&
  grep -q 'at most 400 characters' "$work/err" || fail "a site of 420 characters should be refused"

end_checks "lessons"
