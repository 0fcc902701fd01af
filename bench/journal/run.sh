#!/usr/bin/env bash
# What the journal costs: a 100 000-file rename (forward and undo through the
# operation log) with this build against a build without the journal (give
# its build folder), the journal's bytes per change, and the time to list
# 1 000 runs. Run by hand:
#   bench/journal/run.sh BUILD_WITH_JOURNAL BUILD_WITHOUT_JOURNAL
set -euo pipefail
NEW=$(realpath "$1/src/cli/vantorim-cli")
OLD=$(realpath "$2/src/cli/vantorim-cli")
WORK=$(mktemp -d /tmp/vantorim-bench-journal.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data" HOME="$WORK"
mkdir -p "$WORK/v" "$XDG_DATA_HOME"
(cd "$WORK/v" && seq -f 'img_%06g.jpg' 1 100000 | xargs touch)
LOG="$WORK/Protokoll.txt"

echo "== 100 000 files: insert a prefix, then undo (each command once per run)"
hyperfine --runs 5 --export-markdown "$WORK/rename.md" \
  -n "with journal" \
  "$NEW rename --mode insert --text x --position 0 --log $LOG $WORK/v >/dev/null && $NEW rename --undo --log $LOG >/dev/null" \
  -n "without journal" \
  "$OLD rename --mode insert --text x --position 0 --log $LOG $WORK/v >/dev/null && $OLD rename --undo --log $LOG >/dev/null"
cat "$WORK/rename.md"

echo "== 100 000 files: the rename alone (the files put back by an undo before each run)"
hyperfine --runs 5 --export-markdown "$WORK/rename-alone.md" \
  -n "with journal" \
  --prepare "$NEW rename --undo --log $LOG >/dev/null 2>&1 || true" \
  "$NEW rename --mode insert --text x --position 0 --log $LOG $WORK/v >/dev/null" \
  -n "without journal" \
  --prepare "$OLD rename --undo --log $LOG >/dev/null 2>&1 || true" \
  "$OLD rename --mode insert --text x --position 0 --log $LOG $WORK/v >/dev/null"
cat "$WORK/rename-alone.md"
"$NEW" rename --undo --log "$LOG" >/dev/null 2>&1 || true

echo "== bytes per change (the journal after the runs above, checkpointed)"
DB="$XDG_DATA_HOME/Belvantic/Vantorim/journal.sqlite"
sqlite3 "$DB" "PRAGMA wal_checkpoint(TRUNCATE);" >/dev/null
changes=$(sqlite3 "$DB" "select count(*) from changes")
bytes=$(stat -c %s "$DB")
echo "$changes changes, $bytes bytes: $((bytes / changes)) bytes per change"

echo "== history of 1 000 runs"
rm -f "$DB"*
for i in $(seq 1 1000); do : > "$WORK/v/f$i"; done
for i in $(seq 1 1000); do "$NEW" rename --mode insert --text y --position 0 --log "$LOG" "$WORK/v/f$i" >/dev/null; done 2>/dev/null || true
hyperfine --runs 10 -n "history of 1 000 runs" "$NEW history --limit 1000 >/dev/null"

echo "== the history dialog opened on those 1 000 runs"
here=$(dirname "$0")
. "$here/../gui_bench.sh"
build_gui_bench "$1" "$here/history_bench.cpp" history_bench
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$1/bench/history_bench" 10
