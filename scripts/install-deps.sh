#!/usr/bin/env bash
# Installs what dishaim needs to build, run and test, from Debian 12's
# packages. The one list of system dependencies; safe to run again.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6-dev
  # the XML reader of the world's cities
  libpugixml-dev
  # tests, benchmarks, sanitizers and fuzzing
  libgtest-dev libbenchmark-dev clang libclang-rt-14-dev python3
  # the window's Traditional Chinese faces (for 新細明體 and 標楷體), and
  # Qt's own texts (context menus, dialog buttons) in Traditional Chinese
  fonts-arphic-uming fonts-arphic-ukai qt6-translations-l10n
  # the About window asks X11 to keep it out of the task bar
  libxcb1-dev
  # satellites by name: LinuxTV's DVB-S tuning tables (satellites.xml is
  # read with the pugixml above)
  dtv-scan-tables
  # sites by name: the world's cities, with their zh_TW names
  libgweather-4-common
  # a display for running the window on a machine without one
  xvfb xauth
  # packaging checks
  desktop-file-utils appstream dpkg-dev file
  # benchmarks
  hyperfine time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "These packages are missing; run this script as root to install them: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
