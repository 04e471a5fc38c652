#!/usr/bin/env bash
# Runs the system on the user's display: installs what is missing, builds, and starts the main
# program, which starts the office (weizhou-office) beside it when it does not run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run it from a desktop session." >&2
  exit 1
fi
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target program_folder
exec build/bin/weizhoupinggu "$@"
