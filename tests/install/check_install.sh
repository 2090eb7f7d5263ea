#!/usr/bin/env bash
# Installs a build into a staging folder and checks what lands there.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" > /dev/null

fail() { echo "check_install: $*" >&2; exit 1; }
usr=$stage/usr
for f in bin/dishaim bin/dishaim-cli bin/dishaim-sky \
         share/applications/org.example.dishaim.desktop \
         share/applications/org.example.dishaim.sky.desktop \
         share/metainfo/org.example.dishaim.metainfo.xml \
         share/metainfo/org.example.dishaim.sky.metainfo.xml \
         share/man/man1/dishaim-cli.1 \
         share/doc/dishaim/copyright; do
  [[ -f $usr/$f ]] || fail "missing $f"
done
[[ -x $usr/bin/dishaim && -x $usr/bin/dishaim-cli && -x $usr/bin/dishaim-sky ]] ||
  fail "programs not executable"

# Icons are drawn at each size, not one picture under six names.
for size in 16 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/org.example.dishaim.png
  [[ -f $icon ]] || fail "missing ${size}x${size} icon"
  file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not $size x $size"
done

for app in org.example.dishaim org.example.dishaim.sky; do
  desktop-file-validate "$usr/share/applications/$app.desktop"
  appstreamcli validate --no-net "$usr/share/metainfo/$app.metainfo.xml" > /dev/null
done
grep -q '^\.TH DISHAIM-CLI 1' "$usr/share/man/man1/dishaim-cli.1" || fail "man page has no title"
# Debian's machine-readable form, carrying the licence of LICENSE.
copyright=$usr/share/doc/dishaim/copyright
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$copyright" ||
  fail "copyright is not in Debian's machine-readable form"
grep -q '^License: Expat$' "$copyright" && grep -qw MIT "$copyright" || fail "copyright names no MIT licence"
grep -q '^Files: compute/data/taiwan-districts.tsv$' "$copyright" && grep -q 'TGOS, Ministry of the Interior' "$copyright" ||
  fail "copyright does not credit the districts' source"
terms=$(sed -n '/^Permission is hereby granted/,$p' "$(dirname "$0")/../../LICENSE" | sed 's/^$/./; s/^/ /')
[[ $(tail -n "$(wc -l <<< "$terms")" "$copyright") == "$terms" ]] ||
  fail "copyright does not end with the terms of LICENSE"

# The installed tool answers, with no build folder beside it.
[[ $("$usr/bin/dishaim-cli" --version) == $("$build/cli/dishaim-cli" --version) ]] ||
  fail "dishaim-cli --version"
[[ $("$usr/bin/dishaim-cli" 100.5 121.5 25 | head -2) == $'方位角 222.2489\n仰角 52.5193' ]] || fail "dishaim-cli answer"
# The districts are inside the installed tool, with no world list at all.
[[ $(DISHAIM_LOCATIONS=/nonexistent "$usr/bin/dishaim-cli" --find-site 竹北 2> /dev/null) == \
   $'地點\t縣市或國家\t緯度\t經度\t來源\n竹北市\t新竹縣\t24.83816209\t120.9948704\tTGOS' ]] ||
  fail "dishaim-cli --find-site installed"
echo "install: all files in place"
