#!/usr/bin/env bash
# Builds the explorer's pictures program against an existing build folder
# (the GUI library built) and runs it under a virtual screen.
#   bench/explorer/shots.sh [build-dir] [out-folder]
set -e
build=${1:-build}
out=${2:-.}
here=$(dirname "$0")
. "$here/../gui_bench.sh"
build_gui_bench "$build" "$here/shots.cpp" explorer_shots
mkdir -p "$out"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1400x1100x24" "$build/bench/explorer_shots" "$out"
