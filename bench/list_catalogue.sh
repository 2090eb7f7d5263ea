#!/usr/bin/env bash
# CPU time of dishaim-cli --list over Debian's whole DVB-S catalogue (goal:
# under 50 ms), from loading every table to the last line.
# Usage: bench/list_catalogue.sh [build dir]   (default: build)
set -euo pipefail
cli=${1:-build}/cli/dishaim-cli
tables=$(ls /usr/share/dvb/dvb-s | wc -l)
lines=$("$cli" --list 121.5E 25N 2> /dev/null | wc -l)
satellites=$((lines - 1))
echo "catalogue: $tables tables; $satellites satellites in sight of Taipei"
TIMEFORMAT='%U s user + %S s system (%R s wall) for one --list'
for _ in 1 2 3; do time "$cli" --list 121.5E 25N > /dev/null 2>&1; done
