#!/bin/sh
# Times the replacement of 10 000 duplicate copies by reflinks of their kept
# files (vantorim-cli dupes --reflink) on a btrfs image made and mounted here,
# and its undo; the search alone is timed too, so the replacement's own share
# shows. Needs root (losetup/mount) and btrfs-progs. Run by hand:
#   bench/dedupe/run.sh [build-dir] [rounds]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
rounds=${2:-3}
cli=$(cd "$build" && pwd)/src/cli/vantorim-cli
groups=100 copies=100 size=32768

work=$(mktemp -d /tmp/vantorim-bench-dedupe.XXXXXX)
mnt=$work/mnt
mkdir -p "$mnt" "$work/data"
cleanup() { umount "$mnt" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT INT TERM
truncate -s 2G "$work/volume.img"
mkfs.btrfs -q "$work/volume.img" >/dev/null 2>&1
mount -o loop "$work/volume.img" "$mnt"
export XDG_DATA_HOME="$work/data"

now() { date +%s.%N; }
since() { echo "$(now) - $1" | bc; }

echo "round search-only reflink-run undo (seconds; $groups groups x $copies copies of $size bytes)"
for r in $(seq "$rounds"); do
  rm -rf "$mnt/tree"
  python3 "$here/make_tree.py" "$mnt/tree" $groups $copies $size
  sync
  t=$(now); "$cli" dupes --quiet "$mnt/tree" >/dev/null 2>&1; search=$(since "$t")
  t=$(now); "$cli" dupes --quiet --reflink "$mnt/tree" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
  run=$(since "$t")
  tail -1 "$work/err" >&2
  t=$(now); "$cli" undo >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
  undo=$(since "$t")
  echo "$r $search $run $undo"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores, $(uname -r)"
