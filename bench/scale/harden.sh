#!/usr/bin/env bash
# What the hardening flags cost the walking engines: times each engine of two
# builds of vantorim-cli (VANTORIM_HARDEN=OFF and ON) on the scale tree, RUNS
# times each after one warm-up, the two builds taking turns, and prints the
# medians of the wall-clock and of the CPU time with the ratios ON/OFF. Run by hand, never in CI:
#   bench/scale/harden.sh OFF_CLI ON_CLI [files]            (default 100000 files)
# The two builds, e.g.:
#   cmake -S . -B /tmp/vh-off -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORIM_BUILD_GUI=OFF \
#     -DVANTORIM_BUILD_TESTS=OFF -DVANTORIM_HARDEN=OFF && cmake --build /tmp/vh-off --target vantorim-cli
#   (the same with -DVANTORIM_HARDEN=ON in /tmp/vh-on)
# The tree comes from gen_tree.py in $BENCH_DIR/<files> (default /tmp/vantorim-scale)
# and is kept. Needs only bash, python3, awk and bc.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
OFF=$(realpath "$1")
ON=$(realpath "$2")
N=${3:-100000}
BASE=${BENCH_DIR:-/tmp/vantorim-scale}
RUNS=${RUNS:-3}
PHRASE="needle in the haystack"
ROOT=$BASE/$N
if [ ! -d "$ROOT/flat" ]; then
  echo "Making $N files in $ROOT ..."
  rm -rf "$ROOT.tmp"
  python3 "$HERE/gen_tree.py" "$ROOT.tmp" "$N"
  mv "$ROOT.tmp" "$ROOT"
fi
T=$ROOT/tree F=$ROOT/flat

# "wall cpu" seconds of one run of CMD (cpu: user + system, which the other
# work on a shared machine disturbs less); output dropped, a failing engine is
# an error
seconds() {
  local TIMEFORMAT='%R %U %S' t
  t=$( { time bash -c "$1" >/dev/null 2>&1 || echo "failed: $1" >&2; } 2>&1 )
  case $t in failed:*) echo "$t" >&2; exit 1 ;; esac
  awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<<"$t"
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores; $RUNS runs each, $N files"
printf '%-22s %9s %9s %7s   %9s %9s %7s\n' engine "off (s)" "on (s)" on/off "off cpu" "on cpu" on/off
engines=(
  "empty-folders|empty-folders $T"
  "content-search|find -c '$PHRASE' --case-sensitive $T"
  "content-search-nocase|find -c '$PHRASE' $T"
  "rename-preview|rename --preview --mode number --base P --digits 7 $F"
  "duplicates|dupes $T"
  "name-search|find -n '*.log' $T"
  "size-walk|walk --sizes -s $T"
)
for e in "${engines[@]}"; do
  name=${e%%|*} args=${e#*|}
  seconds "$OFF $args" >/dev/null  # warm-up: the tree in the page cache
  seconds "$ON $args" >/dev/null
  off=() on=() offc=() onc=()
  for _ in $(seq "$RUNS"); do
    read -r w c < <(seconds "$OFF $args"); off+=("$w"); offc+=("$c")
    read -r w c < <(seconds "$ON $args"); on+=("$w"); onc+=("$c")
  done
  mo=$(median "${off[@]}") mn=$(median "${on[@]}") co=$(median "${offc[@]}") cn=$(median "${onc[@]}")
  printf '%-22s %9.3f %9.3f %7.3f   %9.3f %9.3f %7.3f   (wall off: %s; on: %s)\n' "$name" "$mo" "$mn" \
    "$(echo "scale=4; $mn / $mo" | bc)" "$co" "$cn" "$(echo "scale=4; $cn / $co" | bc)" "${off[*]}" "${on[*]}"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
