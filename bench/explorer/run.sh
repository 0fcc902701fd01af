#!/usr/bin/env bash
# Builds and runs the explorer benchmark against an existing build folder (the
# GUI library built), in the detail and the list view.
#   bench/explorer/run.sh [build-dir] [count]
set -e
build=${1:-build}
count=${2:-100000}
here=$(dirname "$0")
out="$build/bench/explorer_bench"
. "$here/../gui_bench.sh"
build_gui_bench "$build" "$here/explorer_bench.cpp" explorer_bench
for view in report list; do QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$out" "$count" $view; done
