#!/usr/bin/env bash
# The window's search beside `vantorim-cli find` on the same 100 000 files, then
# sorting the results by name and marking them all. Run by hand:
#   bench/search/run_window.sh [build-dir] [count=100000]
set -euo pipefail
BUILD=${1:-build}
COUNT=${2:-100000}
here=$(dirname "$0")
CLI=$(realpath "$BUILD/src/cli/vantorim-cli")
DIR=$(mktemp -d /tmp/vantorim-bench-wsearch.XXXXXX)
trap 'rm -rf "$DIR"' EXIT
for d in $(seq 0 99); do
  mkdir -p "$DIR/d$d"
  (cd "$DIR/d$d" && seq -f "file_${d}_%06g.txt" 1 $((COUNT / 100)) | xargs touch)
done
. "$here/../gui_bench.sh"
build_gui_bench "$BUILD" "$here/window_search.cpp" window_search
EXPECTED=$("$CLI" find -n '*.*' "$DIR" | wc -l)
for _ in 1 2 3; do
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BUILD/bench/window_search" "$DIR" "$EXPECTED"
done
hyperfine -N --warmup 1 --runs 5 "$CLI find -n '*.*' $DIR"
