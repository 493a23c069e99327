#!/usr/bin/env bash
# Fails when an object of the engine holds a fused multiply-add, which rounds once
# where the portable code rounds twice. Given the objects, as one ;-list or many.
set -euo pipefail
IFS=';' read -r -a objects <<<"$*"
fused=0
vector=0
for object in "${objects[@]}"; do
  listing=$(objdump -d --no-show-raw-insn "$object")
  if grep -Eq '\svfn?m(add|sub|addsub|subadd)[0-9]*[ps][sd]\s' <<<"$listing"; then
    echo "$object: fused multiply-add:" >&2
    grep -E '\svfn?m(add|sub|addsub|subadd)[0-9]*[ps][sd]\s' <<<"$listing" | head -n 5 >&2
    fused=1
  fi
  if grep -Eq '%[yz]mm' <<<"$listing"; then vector=$((vector + 1)); fi
done
# The check means something only if the wide paths were built with wide registers.
if [ "$(uname -m)" = x86_64 ] && [ "$vector" -lt 2 ]; then
  echo "no object uses ymm or zmm registers: the wide paths were built without their flags" >&2
  exit 1
fi
echo "${#objects[@]} objects, $vector with wide registers, none with a fused multiply-add"
exit "$fused"
