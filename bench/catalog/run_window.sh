#!/usr/bin/env bash
# The search panel answering typed names from the catalog of the scale tree:
# the time of the query of each third key (median, p95, max) and the longest
# stall of the event loop. Run by hand, never in CI:
#   bench/catalog/run_window.sh [build-dir] [files]      (default 1000000 files)
# The tree comes from bench/scale/gen_tree.py as in bench/catalog/run.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:-build}
N=${2:-1000000}
ROOT=${BENCH_DIR:-/tmp/vantorim-scale}/$N
if [ ! -d "$ROOT/tree" ]; then
  rm -rf "$ROOT.tmp"
  python3 "$here/../scale/gen_tree.py" "$ROOT.tmp" "$N"
  mv "$ROOT.tmp" "$ROOT"
fi
. "$here/../gui_bench.sh"
build_gui_bench "$BUILD" "$here/window_catalog.cpp" window_catalog
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
for _ in 1 2 3 4 5; do
  HOME=$DATA XDG_DATA_HOME=$DATA/share XDG_CONFIG_HOME=$DATA/config QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    "$BUILD/bench/window_catalog" "$ROOT/tree"
done
