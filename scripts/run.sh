#!/usr/bin/env bash
# Installs what is missing, builds dishaim and starts it: the calculator, or
# with `sky` the sky chart.
# Usage: scripts/run.sh [sky]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

case ${1:-} in
  sky) exec build/sky/dishaim-sky ;;
  "") exec build/app/dishaim ;;
  *) echo "usage: scripts/run.sh [sky]" >&2; exit 2 ;;
esac
