#!/usr/bin/env bash
# Times the duplicate result dialog over 10 000 groups / 100 000 files.
#   bench/dupes/dialog_bench.sh [build-dir] [groups] [files-per-group]
set -euo pipefail
BUILD=${1:-build}
here=$(dirname "$0")
. "$here/../gui_bench.sh"
build_gui_bench "$BUILD" "$here/dialog_bench.cpp" dupes_dialog_bench
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BUILD/bench/dupes_dialog_bench" "${2:-10000}" "${3:-10}"
