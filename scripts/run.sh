#!/usr/bin/env bash
# Runs the system: installs what is missing, builds, and starts the main program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target weizhoupinggu program_templates
exec build/bin/weizhoupinggu "$@"
