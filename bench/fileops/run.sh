#!/usr/bin/env bash
# Sets the last-write time (with a one-second step per file) and the read-only
# attribute of 10 000 files with vantorim-cli attrib, then undoes both, beside
# touch -d and chmod doing the same over an equal tree. Run by hand:
#   bench/fileops/run.sh [build-dir]
set -euo pipefail
BUILD=${1:-build}
CLI=$(realpath "$BUILD/src/cli/vantorim-cli")
WORK=$(mktemp -d /tmp/vantorim-bench-attrib.XXXXXX)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT
LOG="$WORK/Protokoll.txt"

make_tree() {  # $1 folder, $2 count
  mkdir -p "$1"
  (cd "$1" && seq -f 'f_%06g.txt' 1 "$2" | xargs touch)
}
make_tree "$WORK/v" 10000
make_tree "$WORK/t" 10000

echo "== 10 000 files: date/time with a step per file, and undo"
hyperfine --runs 5 --export-markdown "$WORK/times.md" \
  -n "vantorim-cli attrib datetime + undo" \
  "$CLI attrib --mode datetime --date 24.12.2024 --time 18:00:00 --step 0:0:1 --log $LOG $WORK/v/* >/dev/null 2>&1 && $CLI attrib --undo --log $LOG 2>/dev/null" \
  -n "touch -d per file + touch -d back" \
  "cd $WORK/t && i=0; for f in f_*.txt; do touch -d \"2024-12-24 18:00:00 +\$i seconds\" \$f; i=\$((i+1)); done; touch -d '2020-01-01 00:00:00' f_*.txt"

echo "== 10 000 files: read-only on and back"
hyperfine --runs 5 --export-markdown "$WORK/attrs.md" \
  -n "vantorim-cli attrib --set r + undo" \
  "$CLI attrib --set r --log $LOG $WORK/v/* 2>/dev/null && $CLI attrib --undo --log $LOG 2>/dev/null" \
  -n "chmod a-w + chmod u+w" \
  "chmod a-w $WORK/t/f_*.txt && chmod u+w $WORK/t/f_*.txt"
cat "$WORK/times.md" "$WORK/attrs.md"
