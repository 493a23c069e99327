#!/usr/bin/env bash
# The lab from the command line: wavedemo-play's {lab COMMAND} steps (checked
# before anything runs, logged as they run, the view's energy at every shot), and
# wavedemo-lab's operations with their messages and exit statuses.
# Argument 1: the build folder.
. "$(dirname "$0")/script_preamble.sh"
lab=$build/frontends/wavedemo-lab
[ -x "$play" ] && [ -x "$lab" ] || { echo "FAIL: wavedemo-play or wavedemo-lab is not built"; exit 1; }
make_work
cd "$work"

# A lab command that does not read is reported at its line and column, and
# nothing runs: no log, no file.
printf '{F1}E\n  {lab wavelet d5}E' >bad.keys
"$play" --log bad.log bad.keys 2>bad.err
status=$?
[ "$status" = 2 ] || fail "a bad lab command should end with status 2, not $status"
grep -q "^wavedemo-play: bad.keys:2:16: unknown wavelet 'd5'" bad.err || fail "bad lab command: $(cat bad.err)"
[ -s bad.log ] && fail "a script with a bad lab command ran"
printf '{lab signal sin(2*pi*t}' >column.keys
"$play" column.keys 2>column.err
grep -q "^wavedemo-play: column.keys:1:23: the '(' at column 16 is not closed" column.err ||
  fail "formula error column: $(cat column.err)"

# Each lab command's outcome is a line of its own; the keys it types are logged
# as any others; a shot with the view logs the energy of the current side.
printf '{F1}E{lab wavelet d6 both}E{lab threshold soft universal finest 2}E{shot after}{lab scale own}{Esc}' >run.keys
"$play" --log run.log --view-shots view run.keys 2>run.err
status=$?
[ "$status" = 0 ] || fail "the lab run ended with status $status: $(cat run.err)"
grep -q '^lab "WAVELET D6 ON BOTH SIDES: ALPHA 1.3598037324418, BETA -.7821063847444"$' run.log || fail "no wavelet line in the log"
grep -q '^lab "SOFT THRESHOLD .*: KEPT [0-9]* OF 244 DETAIL COEFFICIENTS IN THRESH.TXT; E REBUILDS FROM THEM"$' run.log ||
  fail "no threshold line in the log: $(grep '^lab' run.log)"
[ "$(grep -c '^energy reconstruction ' run.log)" = 6 ] || fail "the shot should log 6 energy lines of the reconstruction side"
[ "$(grep -c '^difference [0-9]' run.log)" = 1 ] || fail "the shot should log one difference line"
[ -s view/after.png ] || fail "no view shot"
[ -s THRESH.TXT ] || fail "no THRESH.TXT"
grep -q '^beep' run.log && fail "a key the lab typed was refused"
# Without --view-shots there are none of the view's figures.
"$play" --log plain.log run.keys 2>/dev/null
grep -q '^energy\|^difference' plain.log && fail "the view's figures without --view-shots"

# wavedemo-lab: the angles of each name, read back as the field reads them.
"$lab" angles d6 >d6.txt || fail "angles d6 failed"
[ "$(head -n 2 d6.txt)" = "$(printf 'alpha 1.3598037324418\nbeta -.7821063847444')" ] || fail "angles d6: $(cat d6.txt)"
[ "$("$lab" names | cut -d' ' -f1 | tr '\n' ' ')" = "haar d4 d6 c6 " ] || fail "names: $("$lab" names)"

# A signal from a formula, and the refusals.
"$lab" signal 'sin(2*pi*4*t)' --length 64 -o SINE.TXT || fail "signal failed"
[ "$(head -n 1 SINE.TXT)" = 64 ] && [ "$(wc -l <SINE.TXT)" = 65 ] || fail "SINE.TXT is no signal file of 64 samples"
"$lab" signal '1/(n-3)' -o BAD.TXT 2>err.txt
[ $? = 1 ] && grep -q 'sample 3 is infinite' err.txt && [ ! -e BAD.TXT ] || fail "a sample that is not finite: $(cat err.txt)"
"$lab" signal t --length 400 -o X.TXT 2>err.txt
[ $? = 2 ] || fail "--length 400 should be a usage error"

# Thresholding a coefficient file that W wrote: the header and the approximation
# stay, every detail of the two finest levels below the threshold becomes 0.
printf '{F1}INOISY.TXT{Enter}EWCOEF.TXT{Enter}{Esc}' >w.keys
cp "$source_dir/examples/noisy.txt" NOISY.TXT
"$play" w.keys || fail "W did not run"
"$lab" threshold COEF.TXT hard 0.2 --finest 2 -o HARD.TXT >hard.out || fail "threshold failed"
grep -q '^threshold 0.20000000000000001 kept [0-9]* of 244$' hard.out || fail "threshold said: $(cat hard.out)"
[ "$(head -n 2 HARD.TXT)" = "$(head -n 2 COEF.TXT)" ] || fail "the header changed"
[ "$(tail -n 44 HARD.TXT)" = "$(tail -n 44 COEF.TXT)" ] || fail "the approximation changed"
diff <(sed -n '3,163p' COEF.TXT) <(sed -n '3,163p' HARD.TXT) >/dev/null && fail "level 0 was not thresholded"
diff <(sed -n '247,290p' COEF.TXT) <(sed -n '247,290p' HARD.TXT) >/dev/null || fail "level 2 was thresholded"
"$lab" threshold NOISY.TXT soft universal -o T.TXT 2>err.txt
[ $? = 1 ] && grep -q 'NOISY.TXT: ' err.txt || fail "a signal file as coefficients: $(cat err.txt)"
# Samples near the largest double overflow when thresholded softly: R would
# refuse the file, so it is not written.
huge=1.7e308,-1.7e308,1.7e308,-1.7e308
printf '{F1}{lab samples %s}EWHUGE.TXT{Enter}{Esc}' "$huge,$huge,$huge,$huge,$huge,$huge,$huge,$huge" >huge.keys
"$play" huge.keys || fail "W did not write the coefficients of huge samples"
"$lab" threshold HUGE.TXT soft 1 -o SOFT.TXT 2>err.txt
[ $? = 1 ] && grep -q 'soft threshold 1 overflows: 15 values would be no finite number; SOFT.TXT is not written' err.txt &&
  [ ! -e SOFT.TXT ] || fail "an overflowing threshold: $(cat err.txt)"
"$lab" threshold COEF.TXT medium 1 -o T.TXT 2>err.txt
[ $? = 2 ] || fail "threshold medium should be a usage error"
"$lab" frobnicate 2>/dev/null
[ $? = 2 ] || fail "an unknown operation should be a usage error"

# The README's figures: universal thresholds against dropping whole levels on
# 288 samples of the heartbeat, with the six-tap wavelet on both sides.
"$build/frontends/wavedemo-import" "$source_dir/import-examples/heartbeat.csv" --column 2 --count 288 -o HEART.TXT \
  >/dev/null 2>&1 || fail "the heartbeat did not import"
while IFS='|' read -r keys figure; do
  printf '{F1}{lab wavelet d6 both}IHEART.TXT{Enter}E%s{Esc}' "$keys" >heart.keys
  mse=$("$play" --log - heart.keys | sed -n 's/^text 504 [0-9]* stroked "\(.*\)"$/\1/p' | tail -n 1)
  # The README gives three digits.
  awk -v m="$mse" -v f="$figure" 'BEGIN { exit !(m != "" && (m - f) * (m - f) <= (0.005 * f) * (0.005 * f)) }' ||
    fail "heartbeat $keys: SIGNAL MSE $mse, the README says $figure"
done <<'FIGURES'
{lab threshold hard universal}E|0.000260
{lab threshold soft universal}E|0.00101
TCP1{Enter}E|0.00730
TCP2{Enter}E|0.0780
TCP3{Enter}E|0.582
FIGURES

end_checks "the lab on the command line"
