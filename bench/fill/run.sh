#!/usr/bin/env bash
# Times `vantorim-cli fill` (sizes of every subfolder of a folder) against
# `du -s` on each subfolder and `gdu -n -p` on the folder, on the 50 000-file
# tree of bench/stat, and checks that the subfolder totals agree with du. Run by hand:
#   bench/fill/run.sh [path/to/vantorim-cli]
# Needs hyperfine; gdu is skipped when missing. Makes the tree through bench/stat
# when $BENCH_DIR does not hold it yet.
set -euo pipefail

CLI=${1:-$(dirname "$0")/../../build/src/cli/vantorim-cli}
CLI=$(realpath "$CLI")
DIR=${BENCH_DIR:-/tmp/vantorim-bench-stat}
RUNS=${RUNS:-10}
[ -d "$DIR" ] || { echo "Make the tree first: BENCH_DIR=$DIR RUNS=1 bench/stat/run.sh" >&2; exit 2; }

# Per subfolder: our bytes against du's apparent size less the folders' own sizes.
"$CLI" fill --json "$DIR" | python3 -c '
import json, subprocess, sys
rows = json.load(sys.stdin)["rows"][1:]
bad = 0
for r in rows:
    du = int(subprocess.run(["du", "-sbx", r["path"]], capture_output=True, text=True).stdout.split()[0])
    dirs = subprocess.run(["find", r["path"], "-type", "d", "-printf", "%s\n"], capture_output=True, text=True).stdout.split()
    files = du - sum(int(d) for d in dirs)
    if files != r["bytes"]:
        bad += 1
        print("differs:", r["path"], r["bytes"], files)
print(len(rows), "subfolders,", bad, "differ from du")
sys.exit(1 if bad else 0)'

cmds=("$CLI fill $DIR" "bash -c 'for d in $DIR/*/; do du -sx \"\$d\"; done'")
if command -v gdu >/dev/null; then
  cmds+=("gdu -n -p -x $DIR")
else
  echo "gdu not installed: skipped"
fi
sync
hyperfine -N --warmup 2 --runs "$RUNS" "${cmds[@]}"
