# The tones in a stream of 16-bit samples, one a line (od -An -v -t d2 -w2):
# "MS HZ" for each run of non-zero samples, which more than 10 ms of silence
# ends. Set rate to the samples a second. The pitch is timed between the first
# and the last change of sign, whole half periods apart.
function tone() {
  n = last - first + 1
  printf "%d %d\n", 1000 * n / rate, (changes > 1 ? (changes - 1) * rate / (2 * (turned - first_turn)) : 0)
}
$1 != 0 {
  if (!on) { on = 1; first = NR; changes = 0 }
  else if (($1 > 0) != (prev > 0)) { if (!changes++) first_turn = NR; turned = NR }
  last = NR; prev = $1; next
}
on && NR - last > rate / 100 { tone(); on = 0 }
END { if (on) tone() }
