#!/usr/bin/env bash
# Times every walking engine of vantorim-cli beside its peers on trees of 10 000,
# 100 000 and 1 000 000 files, and prints a table of times, ratios and peak memory.
# Run by hand, never in CI:
#   bench/scale/run.sh [path/to/vantorim-cli] [sizes...]      (default sizes: 10000 100000 1000000)
# Needs hyperfine and /usr/bin/time; peers that are missing are skipped (find, fdfind,
# rg, jdupes, du, perl rename). Trees live in $BENCH_DIR (default /tmp/vantorim-scale)
# and are kept between runs; KEEP=0 deletes each after its size is done. ENGINES (names
# separated by spaces, e.g. ENGINES=rename-preview) times only those engines.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
CLI=$(realpath "${1:-$HERE/../../build/src/cli/vantorim-cli}")
shift || true
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(10000 100000 1000000)
BASE=${BENCH_DIR:-/tmp/vantorim-scale}
RUNS=${RUNS:-5}
KEEP=${KEEP:-1}
PHRASE="needle in the haystack"
OUT=$BASE/results
mkdir -p "$OUT"
command -v hyperfine >/dev/null || { echo "hyperfine is needed"; exit 1; }
have() { command -v "$1" >/dev/null 2>&1; }
PERL_RENAME=""
for r in file-rename prename rename; do
  if have $r && $r --version 2>&1 | grep -qi "perl\|File::Rename"; then PERL_RENAME=$r; break; fi
done

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores" | tee "$OUT/load.txt"

# peak RSS in KiB of one run
peak() { /usr/bin/time -v bash -c "$1" 2>&1 >/dev/null | awk -F: '/Maximum resident/ {gsub(/ /,"",$2); print $2}'; }

# case NAME TARGET OURS PEER...: times all, records the result as one JSON line
case_() {
  local name=$1 target=$2 ours=$3; shift 3
  if [ -n "${ENGINES:-}" ] && [[ " $ENGINES " != *" $name "* ]]; then return; fi
  local cmds=("$ours") peers=()
  for p in "$@"; do
    local tool=${p%% *}
    if have "$tool"; then cmds+=("$p"); peers+=("$p"); fi
  done
  if [ ${#peers[@]} -eq 0 ]; then echo "  $name: no peer installed, skipped"; return; fi
  hyperfine --warmup 1 --runs "$RUNS" --ignore-failure --style basic \
    --export-json "$OUT/$N-$name.json" "${cmds[@]}" >/dev/null
  local mem=()
  for c in "${cmds[@]}"; do mem+=("$(peak "$c")"); done
  python3 - "$OUT/$N-$name.json" "$name" "$N" "$target" "${mem[@]}" >>"$OUT/rows.jsonl" <<'PY'
import json, sys
path, name, n, target, *mem = sys.argv[1:]
res = json.load(open(path))["results"]
print(json.dumps({"engine": name, "files": int(n), "target": float(target),
                  "cmds": [r["command"] for r in res], "means": [r["mean"] for r in res],
                  "mins": [r["min"] for r in res], "medians": [r["median"] for r in res],
                  "maxs": [r["max"] for r in res],
                  "peak_kib": [int(m) if m else 0 for m in mem]}))
PY
}

: >"$OUT/rows.jsonl"
for N in "${SIZES[@]}"; do
  ROOT=$BASE/$N
  if [ ! -d "$ROOT/flat" ]; then
    echo "Making $N files in $ROOT ..."
    rm -rf "$ROOT.tmp"
    python3 "$HERE/gen_tree.py" "$ROOT.tmp" "$N"
    mv "$ROOT.tmp" "$ROOT"
  fi
  T=$ROOT/tree F=$ROOT/flat
  echo "== $N files"
  sync; cat /dev/null
  case_ empty-folders 1.0 "$CLI empty-folders $T" "find $T -type d -empty"
  case_ content-search 1.0 "$CLI find -c '$PHRASE' --case-sensitive $T" "rg -F -uuu -l '$PHRASE' $T"
  case_ content-search-nocase 1.0 "$CLI find -c '$PHRASE' $T" "rg -F -uuu -l -i '$PHRASE' $T"
  [ -n "$PERL_RENAME" ] && case_ rename-preview 0.5 \
    "$CLI rename --preview --mode number --base P --digits 7 $F" \
    "find $F -maxdepth 1 -type f -print0 | $PERL_RENAME -0 -n 's/Bild/P/'"
  case_ duplicates 0.6 "$CLI dupes $T" "jdupes -r -q $T"
  case_ name-search 0.6 "$CLI find -n '*.log' $T" "fdfind -uu -i -t f -g '*.log' $T" "find $T -type f -iname '*.log'"
  case_ size-walk 1.0 "$CLI walk --sizes -s $T" "du -s $T"
  [ "$KEEP" = 1 ] || rm -rf "$ROOT"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" | tee -a "$OUT/load.txt"

python3 - "$OUT/rows.jsonl" <<'PY'
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
print()
# times as min / median / max; the ratio of the medians
print("| engine | files | ours s | peer | peer s | ratio | target | ours MiB | peer MiB | ours B/file | peer B/file |")
print("|---|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|")
span = lambda r, i: f"{r['mins'][i]:.3f} / {r['medians'][i]:.3f} / {r['maxs'][i]:.3f}"
for r in rows:
    ours = r["medians"][0]
    for i in range(1, len(r["cmds"])):
        peer = r["cmds"][i].split()[0]
        ratio = ours / r["medians"][i] if r["medians"][i] else 0
        mark = "" if ratio <= r["target"] or i > 1 else " !"
        om, pm = r["peak_kib"][0], r["peak_kib"][i]
        print(f"| {r['engine']} | {r['files']} | {span(r, 0)} | {peer} | {span(r, i)} | {ratio:.2f}{mark} | "
              f"{r['target'] if i == 1 else ''} | {om/1024:.1f} | {pm/1024:.1f} | {om*1024/r['files']:.0f} | {pm*1024/r['files']:.0f} |")
PY
