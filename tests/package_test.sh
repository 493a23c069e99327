#!/usr/bin/env bash
# The Debian package: its name and dependencies, the files it holds, and the
# installed wavedemo-play running an example. Argument 1: the build folder.
. "$(dirname "$0")/script_preamble.sh"
if [ ! -x "$play" ]; then
  echo "wavedemo-play is not built; there is nothing to package"
  exit 0
fi
make_work

# Built into a folder of its own, so that the build folder stays as it was.
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not make the package"
  exit 1
fi
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/out/wavedemo_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  echo "FAIL: no $(basename "$deb"); cpack made: $(cd "$work/out" && ls -- *.deb 2>/dev/null)"
  exit 1
fi

depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libstdc++6 libpng16-16 zlib1g; do
  [[ ", $depends," == *", $library"[\ ,]* ]] || fail "Depends should name $library: $depends"
done
if [ -x "$window" ]; then
  [[ "$depends" == *libsdl2-2.0-0* ]] || fail "Depends should name libsdl2-2.0-0: $depends"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
doc="$root/usr/share/doc/wavedemo"
expected=(usr/bin/wavedemo-play usr/bin/wavedemo-import usr/share/man/man1/wavedemo.1.gz usr/share/man/man1/wavedemo-play.1.gz
  usr/share/man/man1/wavedemo-import.1.gz
  usr/share/doc/wavedemo/README.md)
[ -x "$build/frontends/wavedemo" ] && expected+=(usr/bin/wavedemo)
for file in "${expected[@]}"; do
  [ -s "$root/$file" ] || fail "the package should hold /$file"
done
for example in "$source_dir"/examples/*.txt; do
  cmp -s "$example" "$doc/examples/$(basename "$example")" ||
    fail "the package should hold examples/$(basename "$example") as it is in the source"
done
# Every picture the README links to is in the package beside it.
for picture in $(grep -o 'docs/[a-z-]*\.png' "$source_dir/README.md" | sort -u); do
  [ -s "$doc/$picture" ] || fail "the package should hold $picture for the README"
done
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page") should format without warnings: $warnings"
done

# The installed program, on a copy of the installed examples.
cp -r "$doc/examples" "$work/examples"
printf '{F1}ISTEP.TXT{Enter}E{shot step}{Esc}' >"$work/step.keys"
(cd "$work/examples" && "$root/usr/bin/wavedemo-play" --log "$work/step.log" --shots "$work/shots" "$work/step.keys")
status=$?
[ $status = 0 ] || fail "the installed wavedemo-play should end with status 0, not $status"
grep -q 'stroked "STEP.TXT"' "$work/step.log" || fail "the installed wavedemo-play should read STEP.TXT"
[ "$(png_size "$work/shots/step.png")" = 640x480 ] || fail "step.png should be a PNG of the whole 640x480 screen"

end_checks "package $(basename "$deb")"
