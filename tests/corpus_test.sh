#!/usr/bin/env bash
# Replays every script of the regression corpus on every adapter and compares the
# log, the shots and the files written with the recorded ones, byte for byte.
# A mismatch keeps the run's output in BUILD/corpus-failures/SCRIPT/ADAPTER.
# scripts/record-corpus records them anew when a change is meant.
# Argument 1: the build folder.
. "$(dirname "$0")/script_preamble.sh"
. "$(dirname "$0")/corpus.sh"
[ -x "$play" ] || { echo "FAIL: $play is not built"; exit 1; }
failures_dir=$build/corpus-failures
rm -rf "$failures_dir"
make_work

# compare SCRIPT ADAPTER OUT [HOW]: every difference of one run from the record.
compare() {
  local script=$1 adapter=$2 out=$3 expected=$corpus_dir/expected/$1 what="$1 on $2${4:+ $4}" shot path
  [ -s "$out/stderr" ] && fail "$what: wavedemo-play wrote to standard error: $(head -c 300 "$out/stderr")"
  # Notes say why a key was refused, beside the screen, and the view's figures
  # (energy, difference, map) come only with the view; everything else the log
  # holds stays what was recorded.
  gzip -dc "$expected/$adapter/log.gz" | grep -v '^note \|^energy \|^difference \|^map ' >"$out/expected.log"
  grep -v '^note \|^energy \|^difference \|^map ' "$out/log" >"$out/log-without-notes"
  cmp -s "$out/expected.log" "$out/log-without-notes" ||
    fail "$what: log differs from $expected/$adapter/log.gz:
$(diff "$out/expected.log" "$out/log-without-notes" | head -n 6)"
  for shot in "$expected/$adapter"/*.png; do
    [ -e "$shot" ] || continue
    cmp -s "$shot" "$out/shots/$(basename "$shot")" || fail "$what: shot $(basename "$shot") differs from $shot"
  done
  for shot in "$out/shots"/*.png; do
    [ -e "$shot" ] || continue
    [ -e "$expected/$adapter/$(basename "$shot")" ] || fail "$what: shot $(basename "$shot") was not recorded"
  done
  while read -r path; do
    if [ -e "$expected/files/$path" ]; then
      cmp -s "$expected/files/$path" "$out/files/$path" || fail "$what: written file $path differs from $expected/files/$path"
    elif [ -e "$corpus_dir/input/$path" ]; then
      fail "$what: input file $path was changed"
    else
      fail "$what: file $path was written, but not recorded"
    fi
  done < <(corpus_changed_files "$out")
  if [ -d "$expected/files" ]; then
    while read -r path; do
      [ -e "$out/files/$path" ] || fail "$what: file $path was not written"
    done < <(cd "$expected/files" && find . -type f | sed 's|^\./||')
  fi
  while read -r path; do
    [ -e "$out/files/$path" ] || fail "$what: input file $path was removed"
  done < <(cd "$corpus_dir/input" && find . -type f | sed 's|^\./||')
}

# Each run twice: as recorded, and with the wavelet view drawn beside the screen
# after every command, which must change nothing the program does.
for script in $(corpus_scripts); do
  [ -d "$corpus_dir/expected/$script" ] || { fail "$script has no recorded output; run scripts/record-corpus"; continue; }
  for adapter in "${corpus_adapters[@]}"; do
    for view in "" with-view; do
      out=$work/$script/$adapter${view:+-$view}
      corpus_play "$play" "$script" "$adapter" "$out" ${view:+--view-shots "$out/view"}
      before=$failures
      compare "$script" "$adapter" "$out" $view
      if [ $failures != "$before" ]; then
        mkdir -p "$failures_dir/$script"
        cp -R "$out" "$failures_dir/$script/"
        echo "      the output of $script on $adapter${view:+ $view} is kept in $failures_dir/$script/$(basename "$out")"
      fi
    done
  done
done

end_checks "regression corpus, $(corpus_scripts | wc -l) scripts on ${#corpus_adapters[@]} adapters, also with the view"
