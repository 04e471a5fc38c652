#!/usr/bin/env bash
# The test command: installs what is missing, builds the whole tree twice (plain, and with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test. Exits non-zero on any failure.
#   scripts/test.sh           both builds
#   scripts/test.sh --quick   the plain build only
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

jobs=$(nproc)
run_build() { # dir, extra cmake options...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600)
}

export QT_QPA_PLATFORM=offscreen
run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${1:-}" != "--quick" ]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DWZ_SANITIZE=ON
fi
echo "all tests passed"
