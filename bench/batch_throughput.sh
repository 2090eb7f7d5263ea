#!/usr/bin/env bash
# CPU seconds dishaim-cli --batch takes for a million lines.
# Usage: bench/batch_throughput.sh [build dir]   (default: build)
set -euo pipefail
build=${1:-build}
cli=$build/cli/dishaim-cli
input=$(mktemp)
trap 'rm -f "$input"' EXIT

# A million lines sweeping satellites, sites and both hemispheres.
awk 'BEGIN { for (i = 0; i < 1000000; i++)
  printf "%.1f\t%s\t%.2f\tE\t%.1f\t%s\n", (i % 1800) / 10, (i % 2 ? "W" : "E"),
         (i % 3600) / 20, (i % 700) / 10, (i % 3 ? "N" : "S") }' > "$input"

TIMEFORMAT='%U s user + %S s system (%R s wall) for 1000000 lines'
time "$cli" --batch < "$input" > /dev/null
