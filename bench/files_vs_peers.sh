#!/usr/bin/env bash
# Load + save of the same workbooks by us, LibreOffice (headless) and openpyxl, each a whole process
# measured with /usr/bin/time -v (wall time and peak memory), and full recalculations by us and by
# LibreOffice (its time: opening with recalculation forced less opening with none).
#   bench/files_vs_peers.sh [BUILD_DIR] [RUNS]
# BUILD_DIR is a Release build with the benchmarks (default build-release; configured and built
# here when missing). Each program runs RUNS times per file (default 3); the median is shown.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
runs=${2:-3}
if [ ! -x "$build/bench/bench_loadsave" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j3 --target bench_loadsave >/dev/null
fi
tool="$build/bench/bench_loadsave"
work=$(mktemp -d /tmp/wz-files-vs-peers.XXXXXX)
trap 'rm -rf "$work"' EXIT

# name, rows of each large sheet: ~5 MB (half a million cells) and ~20 MB (two million cells)
sizes=("5MB 1250" "20MB 5000")

# Runs a command under /usr/bin/time -v; prints "seconds MiB".
measure() {
  local log="$work/time.log"
  /usr/bin/time -v "$@" >/dev/null 2>"$log" || { echo "failed: $*" >&2; cat "$log" >&2; return 1; }
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i] }
              /Maximum resident set size/ { kb = $2 }
              END { printf "%.2f %.0f\n", s, kb / 1024 }' "$log"
}

# Median of the runs of one program: prints "seconds MiB".
median() {
  local results=()
  for ((i = 0; i < runs; i++)); do results+=("$(measure "$@")"); done
  printf '%s\n' "${results[@]}" | sort -n | awk -v n="${#results[@]}" 'NR == int((n + 1) / 2)'
}

printf '%-6s %-12s %10s %10s\n' file program seconds MiB
for size in "${sizes[@]}"; do
  read -r name rows <<<"$size"
  file="$work/project-$name.xlsx"
  "$tool" generate "$file" "$rows"
  bytes=$(stat -c %s "$file")
  echo "# $name: $(awk -v b="$bytes" 'BEGIN { printf "%.1f MB", b / 1e6 }')"
  read -r s m <<<"$(median "$tool" loadsave "$file" "$work/ours.xlsx")"
  printf '%-6s %-12s %10s %10s\n' "$name" ours "$s" "$m"
  if command -v soffice >/dev/null; then
    mkdir -p "$work/lo"
    read -r s m <<<"$(median soffice -env:UserInstallation=file://$work/lo-profile --headless --norestore \
      --convert-to xlsx --outdir "$work/lo" "$file")"
    printf '%-6s %-12s %10s %10s\n' "$name" libreoffice "$s" "$m"
  fi
  if /usr/bin/python3 -c 'import openpyxl' 2>/dev/null; then
    read -r s m <<<"$(median /usr/bin/python3 -c \
      'import sys, openpyxl; openpyxl.load_workbook(sys.argv[1]).save(sys.argv[2])' "$file" "$work/py.xlsx")"
    printf '%-6s %-12s %10s %10s\n' "$name" openpyxl "$s" "$m"
  fi
done
"$tool" recalc "$work"

# LibreOffice's recalculation of the same two workbooks: a conversion with the recalculation on
# load forced, less one with it off (medians of RUNS each).
if command -v soffice >/dev/null; then
  for mode in 0 1; do # 0: recalculate on load always, 1: never
    mkdir -p "$work/lo-recalc-$mode/user"
    cat >"$work/lo-recalc-$mode/user/registrymodifications.xcu" <<XCU
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>$mode</value></prop></item>
</oor:items>
XCU
  done
  lo_convert() { # MODE FILE
    median soffice -env:UserInstallation=file://"$work/lo-recalc-$1" --headless --norestore --convert-to csv \
      --outdir "$work/lo-csv" "$2"
  }
  for name in chain sums; do
    read -r forced _ <<<"$(lo_convert 0 "$work/$name.xlsx")"
    read -r none _ <<<"$(lo_convert 1 "$work/$name.xlsx")"
    awk -v n="$name" -v f="$forced" -v o="$none" \
      'BEGIN { printf "libreoffice %s: full recalculation %.0f ms (open %.2f s forced, %.2f s not)\n", n, (f - o) * 1000, f, o }'
  done
fi
