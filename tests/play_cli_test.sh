#!/usr/bin/env bash
# The wavedemo-play command line: options, script errors, the log, shots and the
# exit statuses. Argument 1: the build folder.
. "$(dirname "$0")/script_preamble.sh"
[ -x "$play" ] || { echo "FAIL: $play is not built"; exit 1; }
make_work
status_of() { "$@" >"$work/out" 2>"$work/err"; echo $?; }

[ "$(status_of "$play" --help)" = 0 ] || fail "--help should succeed"
grep -q '{shot NAME}' "$work/out" || fail "--help should describe the script syntax"
"$play" --help >/dev/full 2>"$work/err"
[ $? = 2 ] || fail "--help onto a full output should give status 2"

[ "$(status_of "$play" --frobnicate x)" = 2 ] || fail "an unknown option should give status 2"
grep -q '^Usage: wavedemo-play' "$work/err" || fail "a bad option should show the usage"
[ "$(status_of "$play" --adapter ega x)" = 2 ] || fail "an unknown adapter should give status 2"
[ "$(status_of "$play")" = 2 ] || fail "a missing SCRIPT should give status 2"

# Bad command lines: arguments | the message after "wavedemo-play: ".
bad_lines=(
  "--frobnicate x|unknown option '--frobnicate'"
  "-q x|unknown option '-q'"
  "--help=yes|unknown option '--help=yes'"
  "x --log|--log needs a value"
  "--adapter=ega x|unknown adapter 'ega'"
  "x y|only one SCRIPT may be given"
  "x --words|--words needs a value"
)
for c in "${bad_lines[@]}"; do
  IFS='|' read -r args message <<<"$c"
  # shellcheck disable=SC2086
  [ "$(status_of "$play" $args)" = 2 ] || fail "'$args' should give status 2"
  [ "$(head -n 1 "$work/err")" = "wavedemo-play: $message" ] || fail "'$args' should say $message: $(cat "$work/err")"
done

printf 'ab\nc{Bogus}' >"$work/bad.keys"
[ "$(status_of "$play" --log "$work/bad.log" "$work/bad.keys")" = 2 ] || fail "an unknown key name should give status 2"
grep -q 'bad.keys:2:2: unknown key name {Bogus}' "$work/err" || fail "the script error should name its position: $(cat "$work/err")"
[ ! -e "$work/bad.log" ] || fail "nothing should run before the script is checked"

# Lab commands that do not read are errors before anything runs, an empty one too.
bad_labs=(
  '{F1}{lab }E|1:5: no command: wavelet, angles, threshold, signal, samples, scale or map'
  'E\n  {lab wavelet d7}|2:16: unknown wavelet '"'"'d7'"'"': the names are haar, d4, d6, c6'
)
for c in "${bad_labs[@]}"; do
  printf "${c%%|*}" >"$work/lab.keys"
  rm -f "$work/bad.log"
  [ "$(timeout 10 "$play" --log "$work/bad.log" "$work/lab.keys" 2>"$work/err" >/dev/null; echo $?)" = 2 ] ||
    fail "'${c%%|*}' should give status 2"
  [ "$(cat "$work/err")" = "wavedemo-play: $work/lab.keys:${c#*|}" ] || fail "expected lab.keys:${c#*|}, got $(cat "$work/err")"
  [ ! -e "$work/bad.log" ] || fail "nothing should run before the script is checked: ${c%%|*}"
done

# The script runs out: final shot, end-of-script, status 3.
printf '{F1}{shot params}' | "$play" --adapter hercules --log "$work/run.log" --shots "$work/shots" - >/dev/null
[ $? = 3 ] || fail "a script that runs out should give status 3"
[ "$(tail -n 2 "$work/run.log")" = "$(printf 'end-of-script\nexit 3')" ] || fail "the log should end with end-of-script, exit 3"
grep -qx 'key {F1}' "$work/run.log" || fail "the log should show the key taken"
for shot in params final; do
  [ -s "$work/shots/$shot.png" ] || fail "$shot.png should be saved"
done
[ "$(png_size "$work/shots/final.png")" = 720x348 ] || fail "final.png should be the whole 720x348 Hercules screen"

# Options may follow the script and take their value after '='.
printf '{F1}' >"$work/f1.keys"
"$play" "$work/f1.keys" --adapter=cga --log="$work/cga.log" --shots="$work/cga" >/dev/null
[ $? = 3 ] || fail "options after SCRIPT should be taken"
grep -qx 'key {F1}' "$work/cga.log" || fail "--log=FILE should write the log"
[ "$(png_size "$work/cga/final.png")" = 640x200 ] || fail "--adapter=cga should give the 640x200 screen"

# --view-shots alone: the view beside every shot and as final.png, at the adapter's
# size.
printf '{F1}{shot params}' | "$play" --adapter cga --view-shots "$work/view" - >/dev/null
[ $? = 3 ] || fail "a script that runs out with --view-shots should give status 3"
for shot in params final; do
  [ "$(png_size "$work/view/$shot.png")" = 640x200 ] || fail "view $shot.png should be saved at CGA's 640x200"
done
# One folder for both: the screen's picture and the view's, each under its own name.
printf '{F1}{shot params}' | "$play" --adapter cga --shots "$work/both" --view-shots "$work/both/." - >/dev/null
[ $? = 3 ] || fail "a script with --shots and --view-shots in one folder should give status 3"
for shot in params final; do
  [ -s "$work/both/$shot.png" ] || fail "$shot.png should be kept beside the view's"
  cmp -s "$work/both/$shot-view.png" "$work/view/$shot.png" || fail "$shot-view.png should be the view's picture"
done
cmp -s "$work/both/params.png" "$work/both/params-view.png" && fail "the screen's picture should not be replaced by the view's"
: >"$work/not-a-folder"
printf "{Esc}" >"$work/esc.keys"
[ "$(status_of "$play" --view-shots "$work/not-a-folder/view" "$work/esc.keys")" = 2 ] ||
  fail "a view folder that cannot be made should give status 2"
grep -q 'cannot make' "$work/err" || fail "the view folder's error should say so: $(cat "$work/err")"

# Esc ends the program with its own status, and --log - writes to standard output.
[ "$(printf '{Esc}' >"$work/esc.keys"; status_of "$play" --log - "$work/esc.keys")" = 0 ] ||
  fail "Esc should end the program with status 0"
[ "$(tail -n 1 "$work/out")" = "exit 0" ] || fail "--log - should write the log to standard output"

# I of a pipe whose writer stays and sends nothing is refused within seconds.
mkfifo "$work/pipe"
exec 3<>"$work/pipe"
printf '{F1}IPIPE{Enter}{Esc}' >"$work/pipe.keys"
(cd "$work" && timeout 10 "$play" --log "$work/pipe.log" "$work/pipe.keys")
[ $? = 0 ] || fail "I of a pipe that sends nothing should be refused, and Esc end the program"
grep -q 'stroked "CANNOT READ THIS FILE' "$work/pipe.log" || fail "I of a pipe that sends nothing should say CANNOT READ"
exec 3>&-

# A script that is a folder is refused like any unreadable one.
mkdir "$work/folder.keys"
[ "$(status_of "$play" "$work/folder.keys")" = 2 ] || fail "a folder as SCRIPT should give status 2"
grep -q "^wavedemo-play: cannot read $work/folder.keys: Is a directory" "$work/err" ||
  fail "a folder as SCRIPT should be named with the reason: $(cat "$work/err")"

# Output that cannot be written completely: status 4 in place of 0 and 3, and a
# message naming wavedemo-play and the file. A full disk is a small tmpfs where
# one can be mounted, else a file-size limit.
full="$work/full"
mkdir "$full"
if mount -t tmpfs -o size=16k tmpfs "$full" 2>/dev/null; then
  on_exit() { umount "$full"; }
  limit=unlimited
else
  limit=16
fi
printf '{F1}EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE' >"$work/long.keys"
printf '{F1}E{Esc}' >"$work/short.keys"
mkdir -p "$work/taken/final.png" "$work/taken/mid.png"
printf '{F1}{shot mid}E{Esc}' >"$work/mid.keys"
while IFS='|' read -r what expected named args; do
  read -ra words <<<"$args"
  got=$(ulimit -f "$limit"; status_of "$play" "${words[@]}")
  [ "$got" = "$expected" ] || fail "$what: status $got, expected $expected"
  grep -q "^wavedemo-play: cannot write $named" "$work/err" ||
    fail "$what: the message should name the file: $(cat "$work/err")"
done <<EOF2
log on /dev/full, program ends with Esc|4|/dev/full|--log /dev/full $work/short.keys
log on /dev/full, script runs out|4|/dev/full|--log /dev/full $work/long.keys
log on a full disk|4|$full/run.log|--log $full/run.log $work/long.keys
last shot into a folder|4|$work/taken/final.png|--shots $work/taken $work/long.keys
shot into a folder|4|$work/taken/mid.png|--shots $work/taken $work/mid.keys
words on /dev/full|4|/dev/full|--words /dev/full $work/short.keys
EOF2
"$play" --log - "$work/short.keys" >/dev/full 2>"$work/err"
[ $? = 4 ] || fail "a log on standard output that cannot take it should give status 4"
grep -q '^wavedemo-play: cannot write -' "$work/err" || fail "a lost log on standard output should be named"

# The screen in words: what changed, then the words, after each command.
printf '{F1}ETCE' >"$work/typical.keys"
[ "$(status_of "$play" --words "$work/words.txt" "$work/typical.keys")" = 3 ] || fail "--words should run the script"
grep -q '^said: SIGNAL MSE 9.095940724e-33$' "$work/words.txt" || fail "the words should say the new SIGNAL MSE"
[ "$(grep -c '^# WAVELET TRANSFORM DEMO$' "$work/words.txt")" = 6 ] ||
  fail "the words should be written at the start and after each of the 5 commands: $(cat "$work/words.txt")"
tail -n 20 "$work/words.txt" | grep -q '^SIGNAL MSE: 9.095940724e-33$' || fail "the last words should hold the error"
[ "$(status_of "$play" --words "$work/no/such/words.txt" "$work/typical.keys")" = 2 ] ||
  fail "--words into a missing folder should give status 2"
grep -q "^wavedemo-play: cannot write $work/no/such/words.txt" "$work/err" || fail "the missing folder should be named"

end_checks "wavedemo-play command line"
