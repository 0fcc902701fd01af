#!/usr/bin/env bash
# Builds and runs the copy benchmark (a copy of many files in the explorer
# window beside `cp -r`) against an existing build folder (the GUI library built).
#   bench/explorer/copy.sh [build-dir] [count] [bytes per file] [rounds] [folders]
set -e
build=${1:-build}
here=$(dirname "$0")
. "$here/../gui_bench.sh"
build_gui_bench "$build" "$here/copy_bench.cpp" copy_bench
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/copy_bench" "${2:-10000}" "${3:-4096}" "${4:-3}" "${5:-0}"
