#!/usr/bin/env bash
# Builds and runs the explorer benchmark against an existing build folder, then
# times the peer tools listing the same kind of folder.
#   bench/explorer/run.sh [build-dir] [count]
set -e
build=${1:-build}
count=${2:-100000}
here=$(dirname "$0")
out="$build/bench/explorer_bench"
. "$here/../gui_bench.sh"
build_gui_bench "$build" "$here/explorer_bench.cpp" explorer_bench
for view in report list; do QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$out" "$count" $view; done
tmp=$(mktemp -d)
( cd "$tmp" && seq -f 'file_%06g.txt' 0 $((count - 1)) | xargs touch )
set -- "ls -l $tmp > /dev/null" "ls -f $tmp > /dev/null"
command -v fdfind > /dev/null && set -- "$@" "fdfind . $tmp > /dev/null"
hyperfine -w 1 -r 5 "$@"
rm -rf "$tmp"
