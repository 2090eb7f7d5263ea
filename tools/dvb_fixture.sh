#!/bin/sh
# Writes tests/data/dvb-s-tables.txt: every table of Debian's dtv-scan-tables
# (/usr/share/dvb/dvb-s, LGPL-2.1+, see /usr/share/doc/dtv-scan-tables/copyright)
# cut to what the catalogue reader uses: the file name, its first line, and
# one transponder for each gigahertz and polarisation it lists. The chart's
# tests read it where the package is not installed, and never change with it.
#
#   tools/dvb_fixture.sh [/usr/share/dvb/dvb-s] > tests/data/dvb-s-tables.txt
set -eu
dir=${1:-/usr/share/dvb/dvb-s}
echo "# Cut from Debian's dtv-scan-tables $(dpkg-query -W -f '${Version}' dtv-scan-tables 2>/dev/null || echo '?'),"
echo "# LGPL-2.1+ (https://git.linuxtv.org/dtv-scan-tables.git), by tools/dvb_fixture.sh."
echo "# '=' starts a table: its file name, then its first line, then FREQUENCY POLARIZATION pairs."
for f in "$dir"/*; do
  [ -f "$f" ] || continue
  echo "=$(basename "$f")"
  head -n 1 "$f"
  awk -F= '
    { key = $1; gsub(/[ \t]/, "", key); value = $2; gsub(/[ \t\r]/, "", value) }
    /^\[/ { if (f != "") emit(); f = ""; p = "" }
    key == "FREQUENCY" { f = value }
    key == "POLARIZATION" { p = value }
    function emit(  k) { k = int(f / 1000000) " " p; if (!(k in seen)) { seen[k] = 1; print f, p } }
    END { if (f != "") emit() }' "$f"
done
