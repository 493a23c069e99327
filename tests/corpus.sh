# Replays the recorded key scripts of tests/data/corpus; sourced by the corpus
# test and by scripts/record-corpus, so that both run a script the same way.
corpus_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/data/corpus" && pwd)
corpus_adapters=(vga ega-mono hercules cga)

corpus_scripts() {
  local script
  for script in "$corpus_dir"/scripts/*.keys; do basename "$script" .keys; done
}

# corpus_play PLAY SCRIPT ADAPTER OUT [OPTION...]: runs SCRIPT in OUT/files, a
# copy of the input folder, and leaves the log as OUT/log and the shots in OUT/shots.
corpus_play() {
  local play=$1 script=$2 adapter=$3 out=$4
  shift 4
  rm -rf "$out"
  mkdir -p "$out/files"
  cp -R "$corpus_dir/input/." "$out/files/"
  (cd "$out/files" &&
    "$play" --adapter "$adapter" --log "$out/log" --shots "$out/shots" "$@" "$corpus_dir/scripts/$script.keys" \
      >/dev/null 2>"$out/stderr") || true  # the status is the log's last line
}

# The files a run made or changed: the paths under OUT/files that differ from the input.
corpus_changed_files() {
  local out=$1 path
  (cd "$out/files" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) | while read -r path; do
    cmp -s "$out/files/$path" "$corpus_dir/input/$path" || echo "$path"
  done
}
