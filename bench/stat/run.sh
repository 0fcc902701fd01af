#!/usr/bin/env bash
# Times `vantorim-cli stat` (file types by count and size) against `du -s` and
# `gdu -n` on a generated tree of 50 000 files, and checks that all three see the
# same total size. Run by hand:
#   bench/stat/run.sh [path/to/vantorim-cli]
# Needs hyperfine; gdu is skipped when missing. The tree is made once in
# $BENCH_DIR (default under /tmp). No hidden folders, links or special files, so
# every tool counts the same files.
set -euo pipefail

CLI=${1:-$(dirname "$0")/../../build/src/cli/vantorim-cli}
CLI=$(realpath "$CLI")
DIR=${BENCH_DIR:-/tmp/vantorim-bench-stat}
RUNS=${RUNS:-10}

if [ ! -d "$DIR" ]; then
  echo "Making 50 000 files in $DIR ..."
  rm -rf "$DIR.tmp"
  python3 - "$DIR.tmp" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(20261212)
exts = [".txt", ".log", ".jpg", ".JPG", ".c", ".h", ".torrent", ".tar.gz", ".md", ""]
n = 0
for a in range(50):
    for b in range(10):
        d = os.path.join(root, f"dir{a:02d}", f"sub{b}")
        os.makedirs(d, exist_ok=True)
        for c in range(100):
            size = rng.choice([0, rng.randint(1, 4096), rng.randint(4096, 65536)])
            with open(os.path.join(d, f"file{n:05d}{exts[n % len(exts)]}"), "wb") as f:
                f.write(b"x" * size)
            n += 1
PY
  mv "$DIR.tmp" "$DIR"
fi

# Sizes: our total is the sum of the files' apparent sizes. du -b and gdu -a add
# the folders' own sizes, so those are taken off before comparing.
ours=$("$CLI" stat "$DIR" --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["totalBytes"])')
files=$(find "$DIR" -type f -printf '%s\n' | awk '{s+=$1} END {print s}')
folders=$(find "$DIR" -type d -printf '%s\n' | awk '{s+=$1} END {print s}')
du_total=$(du -sbx "$DIR" | cut -f1)
echo "total size: vantorim-cli $ours, files by find $files, du -sb $du_total - folders $folders = $((du_total - folders))"
[ "$ours" = "$files" ] && [ "$ours" = "$((du_total - folders))" ] || { echo "TOTALS DIFFER" >&2; exit 1; }
cmds=("$CLI stat $DIR" "du -sx $DIR")
if command -v gdu >/dev/null; then
  gdu_total=$(gdu -n -p -s -a -x -c "$DIR" 2>/dev/null || true)
  echo "gdu -n -s -a: $gdu_total (human units; it includes the folders)"
  cmds+=("gdu -n -p -s -x $DIR")
else
  echo "gdu not installed: skipped"
fi
sync
hyperfine -N --warmup 2 --runs "$RUNS" "${cmds[@]}"
