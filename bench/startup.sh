#!/usr/bin/env bash
# Start-up time and peak memory of the main window against the least Qt
# Widgets program showing one line of Chinese text, both on a real X server
# (Xvfb), and the same for dishaim-sky, started again as a user starts it
# and on its very first run, before it has kept any placed names. The
# target: within 1.3 times the yardstick on both counts.
#
# Usage: bench/startup.sh [build dir]   (default: build; configure it with
#        -DDISHAIM_BUILD_BENCH=ON). Needs xvfb-run, hyperfine and GNU time.
set -euo pipefail
build=$(realpath "${1:-build}")
minimal=$build/bench/startup_probe_minimal
dishaim=$build/bench/startup_probe_dishaim
sky=$build/bench/startup_probe_sky

if [[ -z ${DISHAIM_UNDER_XVFB:-} ]]; then
  DISHAIM_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# dishaim-sky's placed names, kept apart from the user's own.
export XDG_CACHE_HOME=$(mktemp -d)
placings=$XDG_CACHE_HOME/startup_probe_sky

hyperfine --warmup 10 --runs 100 -N --export-json "$build/startup.json" \
  --prepare true --prepare true --prepare true --prepare "rm -rf $placings" \
  -n minimal "$minimal" -n dishaim "$dishaim" -n sky "$sky" -n "sky, first run" "$sky"
rm -rf "$XDG_CACHE_HOME"

peak() {  # median of 15 peak resident sizes, KiB
  for _ in $(seq 15); do /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -1; done |
    sort -n | sed -n 8p
}
m=$(peak "$minimal")
d=$(peak "$dishaim")
s=$(peak "$sky")
echo "peak memory: minimal ${m} KiB, dishaim ${d} KiB, ratio $(awk "BEGIN { printf \"%.2f\", $d / $m }")"
echo "peak memory: minimal ${m} KiB, dishaim-sky ${s} KiB, ratio $(awk "BEGIN { printf \"%.2f\", $s / $m }")"
awk -v f="$build/startup.json" 'BEGIN {
  while ((getline line < f) > 0) {
    if (line ~ /"median"/) { split(line, kv, ":"); med[m++] = kv[2] + 0 }
    if (line ~ /"min"/) { split(line, kv, ":"); low[l++] = kv[2] + 0 }
  }
  printf "start-up (median): minimal %.1f ms, dishaim %.1f ms, ratio %.2f\n", med[0] * 1000, med[1] * 1000, med[1] / med[0]
  printf "start-up (fastest): minimal %.1f ms, dishaim %.1f ms, ratio %.2f\n", low[0] * 1000, low[1] * 1000, low[1] / low[0]
  printf "start-up (median): minimal %.1f ms, dishaim-sky %.1f ms, ratio %.2f\n", med[0] * 1000, med[2] * 1000, med[2] / med[0]
  printf "start-up (fastest): minimal %.1f ms, dishaim-sky %.1f ms, ratio %.2f\n", low[0] * 1000, low[2] * 1000, low[2] / low[0]
  printf "start-up (median): minimal %.1f ms, dishaim-sky first run %.1f ms, ratio %.2f\n", med[0] * 1000, med[3] * 1000, med[3] / med[0]
  printf "start-up (fastest): minimal %.1f ms, dishaim-sky first run %.1f ms, ratio %.2f\n", low[0] * 1000, low[3] * 1000, low[3] / low[0]
}'
