#!/usr/bin/env bash
# The Debian package: its name and dependencies, the files it holds, its
# desktop entry, copyright and lintian's verdict, and the installed
# wavedemo-play running an example. Argument 1: the build folder.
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
for library in libc6 libstdc++6 libpng16-16 zlib1g libqrcodegencpp1; do
  [[ ", $depends," == *", $library"[\ ,]* ]] || fail "Depends should name $library: $depends"
done
if [ -x "$window" ]; then
  # The strip's font is found at run time, so no library names it.
  for package in libsdl2-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core; do
    [[ "$depends" == *"$package"* ]] || fail "Depends should name $package: $depends"
  done
fi

# Installed by dpkg into a scratch root with a database of its own; the
# libraries it depends on are the host's.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --log=/dev/null --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 ||
  fail "dpkg could not install the package: $(cat "$work/dpkg.log")"
doc="$root/usr/share/doc/wavedemo"
expected=(usr/bin/wavedemo-play usr/bin/wavedemo-import usr/bin/wavedemo-lab usr/share/man/man1/wavedemo.1.gz
  usr/share/man/man1/wavedemo-play.1.gz usr/share/man/man1/wavedemo-import.1.gz usr/share/man/man1/wavedemo-lab.1.gz
  usr/share/doc/wavedemo/README.md usr/share/doc/wavedemo/copyright usr/share/doc/wavedemo/changelog.gz)
has_window=false
[ -x "$window" ] && has_window=true
$has_window && expected+=(usr/bin/wavedemo usr/share/applications/wavedemo.desktop)
for file in "${expected[@]}"; do
  [ -s "$root/$file" ] || fail "the package should hold /$file"
done

# A desktop can start the window from its menu, with an icon in every size.
if $has_window; then
  entry="$root/usr/share/applications/wavedemo.desktop"
  if ! desktop-file-validate "$entry" >"$work/validate.log" 2>&1; then
    fail "desktop-file-validate: $(cat "$work/validate.log")"
  fi
  key() { sed -n "s/^$1=//p" "$entry"; }
  [ -x "$root/usr/bin/$(key Exec)" ] || fail "the desktop entry should start an installed program, not '$(key Exec)'"
  [[ "$(key Categories)" == *Education\;Science\;* ]] || fail "the desktop entry should be in Education and Science: $(key Categories)"
  icons=0
  for icon in "$root/usr/share/icons/hicolor"/*/apps/"$(key Icon)".png; do
    [ -f "$icon" ] || continue
    icons=$((icons + 1))
    size=$(basename "$(dirname "$(dirname "$icon")")")
    [ "$(png_size "$icon")" = "$size" ] || fail "the icon for $size should be a PNG of $size"
    # A picture of the screen's graph: white waves on black, neither blank nor full.
    lit=$(convert "$icon" -colorspace gray -format '%[fx:int(100*mean+0.5)]' info:)
    [ "$lit" -ge 20 ] && [ "$lit" -le 60 ] || fail "the icon for $size should show the graph, not $lit % white"
  done
  [ $icons -ge 3 ] || fail "the desktop entry's icon should come in several sizes under hicolor, found $icons"
  [ -f "$root/usr/share/icons/hicolor/48x48/apps/wavedemo.png" ] || fail "the icon should come in 48x48, the size menus use"
fi

# The machine-readable copyright names the fonts built into the programs.
copyright="$doc/copyright"
[ "$(head -1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file should be in Debian's machine-readable format"
for text in "The Hershey Fonts were originally created by Dr." "James Hurt" "Lat15-VGA8" "public domain"; do
  grep -q "$text" "$copyright" || fail "the copyright file should say '$text'"
done
[ "$(zcat "$doc/changelog.gz" | head -1)" = "wavedemo ($version) unstable; urgency=medium" ] ||
  fail "the changelog should begin with this version: $(zcat "$doc/changelog.gz" | head -1)"

# Debian's package checker finds no errors (its warnings are shown).
if ! lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
  fail "lintian reports errors: $(grep -v 'root privileges' "$work/lintian.log")"
fi
grep -v 'root privileges' "$work/lintian.log" || true
# The repository's examples, and nothing a user wrote beside them.
: "${WAVEDEMO_EXAMPLES:?the example names come from the build (run through ctest)}"
for example in $WAVEDEMO_EXAMPLES; do
  cmp -s "$source_dir/examples/$example" "$doc/examples/$example" ||
    fail "the package should hold examples/$example as it is in the source"
done
packed=$(ls "$doc/examples" | xargs)
[ "$packed" = "$(printf '%s\n' $WAVEDEMO_EXAMPLES | sort | xargs)" ] ||
  fail "the package's examples should be $WAVEDEMO_EXAMPLES, not $packed"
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
