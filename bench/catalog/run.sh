#!/usr/bin/env bash
# The catalog beside its peers: building it against one walk by fd, its memory
# per name, the load time of the saved catalog, and a name query from the
# catalog (current: changed folders are read again first) against fd's walk
# and plocate's database (as old as its last updatedb). Run by hand, never in CI:
#   bench/catalog/run.sh [path/to/vantorim-cli] [files]     (default 1000000 files)
# RUNS (default 5) timed runs after one warm-up each; min/median/max are printed.
# The tree comes from bench/scale/gen_tree.py (its tree/ part) in
# $BENCH_DIR/<files> (default /tmp/vantorim-scale) and is kept. Needs hyperfine's
# companions only: bash, python3, awk, /usr/bin/time; fdfind and plocate/updatedb
# are skipped when missing. The catalog is kept in a private data folder.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
CLI=$(realpath "${1:-$HERE/../../build/src/cli/vantorim-cli}")
N=${2:-1000000}
RUNS=${RUNS:-5}
BASE=${BENCH_DIR:-/tmp/vantorim-scale}
ROOT=$BASE/$N
PATTERN=${PATTERN:-12345}
if [ ! -d "$ROOT/tree" ]; then
  echo "Making $N files in $ROOT ..."
  rm -rf "$ROOT.tmp"
  python3 "$HERE/../scale/gen_tree.py" "$ROOT.tmp" "$N"
  mv "$ROOT.tmp" "$ROOT"
fi
T=$ROOT/tree
DATA=$(mktemp -d)
trap 'rm -rf "$DATA"' EXIT
export XDG_DATA_HOME=$DATA/share HOME=$DATA
mkdir -p "$XDG_DATA_HOME"

# wall seconds of one run of CMD; output dropped; a failing command is an error
# (find exits 1 when nothing is found, which counts as done)
seconds() {
  local TIMEFORMAT='%R' t
  t=$( { time bash -c "$1 >/dev/null 2>&1; r=\$?; [ \$r -le 1 ]" || echo "failed: $1" >&2; } 2>&1 )
  case $t in *failed:*) echo "$t" >&2; exit 1 ;; esac
  echo "$t"
}
stats() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f %.3f %.3f", v[1], m, v[NR] }'; }
# "min median max" of RUNS runs after one warm-up
timed() {
  seconds "$1" >/dev/null
  local all=()
  for _ in $(seq "$RUNS"); do all+=("$(seconds "$1")"); done
  stats "${all[@]}"
}
row() { printf '%-44s %8s %8s %8s\n' "$1" $2; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

files=$(find "$T" | wc -l)
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores; $RUNS runs each; $files entries below $T"
printf '%-44s %8s %8s %8s\n' "" "min s" "median" "max"

build=$(timed "$CLI catalog build --quiet $T")
row "catalog build" "$build"
if command -v fdfind >/dev/null; then
  fdall=$(timed "fdfind -uu . $T")
  row "fdfind -uu . (one walk)" "$fdall"
  echo "  build / fd (medians): $(ratio "$(cut -d' ' -f2 <<<"$build")" "$(cut -d' ' -f2 <<<"$fdall")")"
fi
rss=$( { /usr/bin/time -f '%M' "$CLI" catalog build --quiet "$T" >/dev/null; } 2>&1 | tail -1)
status=$("$CLI" catalog status --json)
entries=$(python3 -c 'import json,sys; print(json.load(sys.stdin)["entries"])' <<<"$status")
memory=$(python3 -c 'import json,sys; print(json.load(sys.stdin)["memoryBytes"])' <<<"$status")
file=$(python3 -c 'import json,sys; print(json.load(sys.stdin)["fileBytes"])' <<<"$status")
echo "entries $entries: catalog in memory $(ratio "$memory" "$entries") B/entry, saved $(ratio "$file" "$entries") B/entry, peak RSS of the build $((rss / 1024)) MiB"

loads=()
"$CLI" catalog status --json >/dev/null
for _ in $(seq "$RUNS"); do
  loads+=("$("$CLI" catalog status --json | python3 -c 'import json,sys; print(json.load(sys.stdin)["loadSeconds"])')")
done
row "load of the saved catalog" "$(stats "${loads[@]}")"
row "catalog status (whole command)" "$(timed "$CLI catalog status")"

query=$(timed "$CLI find --quiet --catalog --name '*$PATTERN*' $T")
row "find --catalog --name '*$PATTERN*'" "$query"
"$CLI" find --quiet --catalog --name "*$PATTERN*" "$T" | sort >"$DATA/ours"
echo "  $(wc -l <"$DATA/ours") matches"
if command -v fdfind >/dev/null; then
  fdq=$(timed "fdfind -uu -g '*$PATTERN*' $T")
  row "fdfind -uu -g '*$PATTERN*'" "$fdq"
  echo "  catalog / fd (medians): $(ratio "$(cut -d' ' -f2 <<<"$query")" "$(cut -d' ' -f2 <<<"$fdq")")"
  fdfind -uu -g "*$PATTERN*" "$T" | sed 's#/$##' | sort >"$DATA/fd"
  if cmp -s "$DATA/ours" "$DATA/fd"; then echo "  same files as fd"; else echo "  DIFFERENT from fd:"; diff "$DATA/ours" "$DATA/fd" | head; fi
fi
if command -v updatedb >/dev/null && command -v plocate >/dev/null; then
  updatedb -U "$T" -o "$DATA/plocate.db" -l 0
  pl=$(timed "plocate -d $DATA/plocate.db -b '$PATTERN'")
  row "plocate -b '$PATTERN' (stale database)" "$pl"
fi
# One folder changed: the query reads it again and finds the new file.
touch "$T/d0000/s0000/new-$PATTERN.txt"
"$CLI" find --quiet --catalog --name "new-$PATTERN*" "$T" | grep -q "new-$PATTERN.txt" && echo "a file made after the build is found"
rm -f "$T/d0000/s0000/new-$PATTERN.txt"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
