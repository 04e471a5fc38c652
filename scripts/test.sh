#!/usr/bin/env bash
# The test command: installs what is missing, builds the whole tree twice (plain, and with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test. Exits non-zero on any failure.
#   scripts/test.sh           both builds
#   scripts/test.sh --quick   the plain build only
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh

jobs=$(nproc)
# The compiler cache serves every clone of the project on this machine, wherever it lies: paths
# inside the tree are hashed relative to it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

# In CI the set-up has installed every tool the tests need, so a test that skips itself there (no
# LibreOffice, no display, no helper in ../shared) has found a broken set-up and fails the run.
# The deliberate skips, by name (extended regular expressions), of every build:
allowed_skips=(
  # pictures for a person to look at, taken only when WZ_SCREENSHOT_DIR names a folder
  'Screenshot\.FormsAndAMessageBox'
)
# and of the sanitizer build only:
sanitizer_skips=(
  # the sanitizers' runtime needs descriptors of its own, so the descriptor table is not exhausted
  'ServerTest\.AConnectionBeyondTheDescriptorsWaitsUnwatchedUntilOneCloses'
)
check_skips() { # ctest's output
  [ "${CI:-}" = true ] || return 0
  local skipped unexpected
  skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$1")
  unexpected=$(printf '%s\n' "$skipped" | grep -v -x -E "$(IFS='|'; echo "${allowed_skips[*]}")" | grep . || true)
  if [ -n "$unexpected" ]; then
    echo "FAILED: tests skipped in CI, where every tool they need is installed:"
    printf '  %s\n' $unexpected
    return 1
  fi
}

run_build() { # dir, extra cmake options...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 600) | tee "$dir/ctest.log"
  check_skips "$dir/ctest.log"
}

export QT_QPA_PLATFORM=offscreen
run_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ "${1:-}" != "--quick" ]; then
  allowed_skips+=("${sanitizer_skips[@]}")
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_build build-asan -DCMAKE_BUILD_TYPE=Debug -DWZ_SANITIZE=ON
fi
echo "all tests passed"
