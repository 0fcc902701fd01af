#!/usr/bin/env bash
# Times the folder-tree panel on trees of 21 000, 50 000 and 100 000 folders
# (offscreen): the load that builds the whole view, and single changes that
# update only their branch. Run by hand after a build:
#   bench/folders/run.sh [build-dir] [NODES...]
set -euo pipefail
BUILD=${1:-build}
shift || true
here=$(dirname "$0")
. "$here/../gui_bench.sh"
build_gui_bench "$BUILD" "$here/tree_bench.cpp" folders_tree_bench
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BUILD/bench/folders_tree_bench" "$@"
