#!/usr/bin/env bash
# Times the folder-tree panel on trees of 21 000, 50 000 and 100 000 folders
# (offscreen): the load that builds the whole view, and single changes that
# update only their branch. Run by hand after a build:
#   bench/folders/run.sh [build-dir] [NODES...]
set -euo pipefail
BUILD=${1:-build}
shift || true
here=$(dirname "$0")
qt=/usr/include/x86_64-linux-gnu/qt6
mkdir -p "$BUILD/bench"
g++ -std=c++20 -O2 -fPIC -I"$here/../../src" -I$qt -I$qt/QtCore -I$qt/QtGui -I$qt/QtWidgets \
  "$here/tree_bench.cpp" -o "$BUILD/bench/folders_tree_bench" \
  "$BUILD/src/gui/libvantorim_gui.a" "$BUILD/src/core/libvantorim_core.a" \
  -lQt6Charts -lQt6PdfWidgets -lQt6Pdf -lQt6MultimediaWidgets -lQt6Multimedia -lQt6Network -lQt6OpenGLWidgets \
  -lQt6OpenGL -lQt6Widgets -lQt6Gui -lQt6Core -lxxhash
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BUILD/bench/folders_tree_bench" "$@"
