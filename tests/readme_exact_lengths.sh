#!/usr/bin/env bash
# The README's table of lengths that rebuild exactly is the one the engine gives.
# Argument 1: the exact_lengths tool.
set -u
readme=$(dirname "$0")/../README.md
table=$(awk '/^\| Levels \| 2 taps/ { on = 1 } on && !/^\|/ { exit } on' "$readme")
computed=$("$1")
if [ "$table" != "$computed" ]; then
  echo "FAIL: the README's table of exact lengths differs from the engine's:"
  diff <(echo "$table") <(echo "$computed")
  exit 1
fi
echo "the README's table of exact lengths holds"
