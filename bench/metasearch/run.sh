#!/usr/bin/env bash
# Times a search by IPTC keyword over 10 000 small JPEGs: vantorim-cli find
# --keyword against exiftool's -if on the same folder, after checking that both
# name the same files. Run by hand, never in CI.
# usage: bench/metasearch/run.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
work=${2:-$(mktemp -d /tmp/metasearch.XXXXXX)}
cli=$build/src/cli/vantorim-cli
pics=$work/pics
count=10000

if [ ! -d "$pics" ]; then
  convert -size 64x48 gradient:white-navy -quality 80 "$work/base.jpg"
  python3 "$top/bench/metasearch/make_pictures.py" "$work/base.jpg" "$pics" "$count"
fi
echo "$(find "$pics" -type f | wc -l) files, $(du -sh "$pics" | cut -f1), in $pics"

# Same results (names; the folder tree holds each name once).
ours=$("$cli" find --quiet --keyword x "$pics" | sed 's#.*/##' | sort)
theirs=$(exiftool -q -r -if '$Keywords =~ /x/' -p '$FileName' "$pics" | sort)
if [ "$ours" != "$theirs" ]; then
  echo "results differ" >&2
  diff <(echo "$ours") <(echo "$theirs") | head >&2
  exit 1
fi
echo "same results: $(echo "$ours" | wc -l) files"

echo "date: $(date -u '+%Y-%m-%d %H:%M UTC'), load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
hyperfine --warmup 1 --runs 5 --export-json "$work/times.json" \
  "$cli find --quiet --keyword x $pics >/dev/null" \
  "exiftool -q -r -if '\$Keywords =~ /x/' -p '\$FileName' $pics >/dev/null"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/times.json" <<'PY'
import json, statistics, sys
r = json.load(open(sys.argv[1]))["results"]
rows = []
for x in r:
    t = x["times"]
    rows.append((min(t), statistics.median(t), max(t)))
    print("%-10s min %.3f s  median %.3f s  max %.3f s" % ("vantorim" if "vantorim" in x["command"] else "exiftool", *rows[-1]))
print("ratio of medians: %.3f" % (rows[0][1] / rows[1][1]))
PY
