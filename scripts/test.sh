#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test:
#   1. the normal build (warnings as errors): core, command line, windows,
#      install staging;
#   2. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. the libFuzzer targets under the sanitizers, DISHAIM_FUZZ_SECONDS each
#      (default 60);
#   4. the Debian package: built, inspected, and, under CI (CI=true), installed
#      on this machine, started, and removed again.
# Usage: scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${DISHAIM_FUZZ_SECONDS:-60}
passed=0
export QT_QPA_PLATFORM=offscreen

section() { printf '\n=== %s ===\n' "$*"; }

# Runs ctest in a build folder and adds its count of passed tests.
run_ctest() {
  local log
  log=$(mktemp)
  ctest --test-dir "$1" --output-on-failure -j "$jobs" 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local count
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
  rm -f "$log"
  [[ $status -eq 0 && -n $count ]] || exit 1
  passed=$((passed + count))
}

section "normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDISHAIM_WERROR=ON -DDISHAIM_BUILD_BENCH=ON
cmake --build build -j "$jobs"
run_ctest build

section "sanitizer build (ASan + UBSan)"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDISHAIM_WERROR=ON -DDISHAIM_SANITIZE=ON
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp \
  run_ctest build-sanitize

section "fuzzers (${fuzz_seconds} s each, under the sanitizers)"
# With the windows configured, for the chart's kept placings; only the
# fuzzers and what they need are built.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DDISHAIM_WERROR=ON -DDISHAIM_SANITIZE=ON -DDISHAIM_FUZZ=ON
fuzzers=(typed_text batch_line catalogue satellite_list places placing)
cmake --build build-fuzz -j "$jobs" --target "${fuzzers[@]/%/_fuzzer}"
for fuzzer in "${fuzzers[@]}"; do
  work=$(mktemp -d)
  cp -r "tests/fuzz/corpus/$fuzzer" "$work/corpus"
  # A crash, a sanitizer report or a shown text outside the program's forms
  # aborts the target, which fails this script; the input is kept in $work.
  if ! (cd "$work" && "$root/build-fuzz/tests/fuzz/${fuzzer}_fuzzer" \
          -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=4096 \
          -print_final_stats=1 corpus > log 2>&1); then
    tail -n 40 "$work/log" >&2
    echo "fuzzer $fuzzer failed; its input is in $work" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$work/log" | sed "s/^/$fuzzer: /"
  rm -rf "$work"
  passed=$((passed + 1))
done

section "Debian package"
(cd build && cpack -G DEB > /dev/null)
deb=$(ls build/dishaim_*_*.deb)
info=$(dpkg-deb --info "$deb")
contents=$(dpkg-deb --contents "$deb")
grep -q 'Depends:.*libqt6widgets6' <<< "$info" || { echo "no Qt dependency in $deb" >&2; exit 1; }
for launcher in org.example.dishaim.desktop org.example.dishaim.sky.desktop; do
  grep -q "./usr/share/applications/$launcher" <<< "$contents" ||
    { echo "no $launcher in $deb" >&2; exit 1; }
done
grep -q 'Recommends:.*dtv-scan-tables' <<< "$info" || { echo "no catalogue recommended by $deb" >&2; exit 1; }
grep -q 'Recommends:.*libgweather-4-common' <<< "$info" || { echo "no world cities recommended by $deb" >&2; exit 1; }
grep -q '\./usr/share/doc/dishaim/copyright$' <<< "$contents" || { echo "no copyright file in $deb" >&2; exit 1; }
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/dishaim/copyright)
grep -qw MIT <<< "$copyright" || { echo "the copyright file in $deb does not name the MIT licence" >&2; exit 1; }
grep -q '^License: OGDL-Taiwan-1.0$' <<< "$copyright" || { echo "the copyright file in $deb does not credit the districts' source" >&2; exit 1; }
passed=$((passed + 1))
if [[ ${CI:-} == true ]]; then
  # Install it as a user would, start both programs, and take it away again.
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" > /dev/null
  [[ $(dishaim-cli --version) == $(build/cli/dishaim-cli --version) ]] || { echo "installed dishaim-cli fails" >&2; exit 1; }
  dishaim-cli --sat "AsiaSat 7" 121.5E 25N > /dev/null || { echo "installed --sat fails" >&2; exit 1; }
  set +e
  timeout -k 2 8 xvfb-run -a env -u QT_QPA_PLATFORM dishaim > /dev/null 2>&1
  started=$?
  timeout -k 2 8 xvfb-run -a env -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$(mktemp -d)" dishaim-sky > /dev/null 2>&1
  sky_started=$?
  set -e
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq dishaim > /dev/null
  # Still running when the timeout ended it: the window came up and stayed.
  [[ $started -eq 124 ]] || { echo "installed dishaim did not start (status $started)" >&2; exit 1; }
  [[ $sky_started -eq 124 ]] || { echo "installed dishaim-sky did not start (status $sky_started)" >&2; exit 1; }
  passed=$((passed + 1))
fi

printf '\nsummary: %d passed, 0 failed\n' "$passed"
