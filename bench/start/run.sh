#!/usr/bin/env bash
# Start time of the window with a fresh home (no settings, no caches of Qt's
# plug-ins), beside a bare Qt window. Run by hand:
#   bench/start/run.sh [build-dir] [runs=10]
set -euo pipefail
BUILD=${1:-build}
RUNS=${2:-10}
here=$(dirname "$0")
. "$here/../gui_bench.sh"
build_gui_bench "$BUILD" "$here/start_bench.cpp" start_bench
prog=$(realpath "$BUILD/bench/start_bench")
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for mode in bare eager window; do
  for _ in $(seq "$RUNS"); do
    home=$(mktemp -d /tmp/vantorim-bench-start.XXXXXX)
    HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache XDG_DATA_HOME=$home/.local/share \
      "$prog" "$mode"
    rm -rf "$home"
  done
done
