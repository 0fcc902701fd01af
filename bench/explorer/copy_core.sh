#!/usr/bin/env bash
# Builds and runs the core copy benchmark (the explorer's copy run without the
# window, beside `cp -r`) against an existing build folder (the core library built).
#   bench/explorer/copy_core.sh [build-dir] [count] [bytes per file] [rounds] [folders]
set -e
build=${1:-build}
here=$(dirname "$0")
src=$here/../../src
qt=/usr/include/x86_64-linux-gnu/qt6
mkdir -p "$build/bench"
g++ -std=c++20 -O2 -I"$src" -I$qt -I$qt/QtCore "$here/copy_core_bench.cpp" -o "$build/bench/copy_core_bench" \
  "$build/src/core/libvantorim_core.a" -lQt6Core -lxxhash -ljpeg -lsqlite3
"$build/bench/copy_core_bench" "${2:-10000}" "${3:-4096}" "${4:-5}" "${5:-0}"
