#!/usr/bin/env bash
# Times the duplicate result dialog over 10 000 groups / 100 000 files.
#   bench/dupes/dialog_bench.sh [build-dir] [groups] [files-per-group]
set -euo pipefail
BUILD=${1:-build}
here=$(dirname "$0")
qt=/usr/include/x86_64-linux-gnu/qt6
mkdir -p "$BUILD/bench"
g++ -std=c++20 -O2 -fPIC -I"$here/../../src" -I$qt -I$qt/QtCore -I$qt/QtGui -I$qt/QtWidgets \
  "$here/dialog_bench.cpp" -o "$BUILD/bench/dupes_dialog_bench" \
  "$BUILD/src/gui/libvantorim_gui.a" "$BUILD/src/core/libvantorim_core.a" \
  -lQt6Widgets -lQt6Gui -lQt6Core -lxxhash
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BUILD/bench/dupes_dialog_bench" "${2:-10000}" "${3:-10}"
