#!/usr/bin/env bash
# Reads the ID3 version 1 tags of 10 000 MP3 files with vantorim-cli id3 beside
# id3v2 -l over the same files, then renames the files after their tags
# (rename --mp3) and back, sorts them into artist folders and back, and takes
# tags from the file names. Run by hand (needs hyperfine and id3v2):
#   bench/id3/run.sh [build-dir]
set -euo pipefail
BUILD=${1:-build}
CLI=$(realpath "$BUILD/src/cli/vantorim-cli")
here=$(cd "$(dirname "$0")" && pwd)
command -v id3v2 >/dev/null || { echo "id3v2 is not installed (apt-get install id3v2)"; exit 2; }
WORK=$(mktemp -d /tmp/vantorim-bench-id3.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
LOG="$WORK/Protokoll.txt"
python3 "$here/make_mp3s.py" "$WORK/m" 10000
cd "$WORK/m"

echo "== tags of 10 000 MP3 files read (one call per tool, all files)"
hyperfine --warmup 1 --runs 10 --export-markdown "$WORK/read.md" \
  -n "vantorim-cli id3" "$CLI id3 file_*.mp3 > /dev/null" \
  -n "vantorim-cli id3 --json" "$CLI id3 --json file_*.mp3 > /dev/null" \
  -n "id3v2 -l" "id3v2 -l file_*.mp3 > /dev/null"
# Both saw the same tags: the titles agree.
test "$($CLI id3 file_00042.mp3 | grep Title: | awk '{print $2" "$3}')" = "Title 00042"
id3v2 -l file_00042.mp3 | grep -q "Title 00042"

echo "== 10 000 files renamed after their tags and back"
hyperfine --runs 5 --export-markdown "$WORK/rename.md" \
  -n "rename --mp3 artist-title + undo" \
  "$CLI rename --log $LOG --mp3 artist-title $WORK/m > /dev/null 2>&1 && $CLI rename --undo --log $LOG > /dev/null 2>&1"
test -e file_00000.mp3

echo "== 10 000 files sorted into artist folders and back"
mkdir -p "$WORK/sorted"
hyperfine --runs 5 --export-markdown "$WORK/sort.md" \
  -n "id3 --sort-into + --undo" \
  "$CLI id3 --log $LOG --sort-into $WORK/sorted file_*.mp3 > /dev/null 2>&1 && $CLI id3 --log $LOG --undo > /dev/null 2>&1"
test -e file_00000.mp3 && test -z "$(ls "$WORK/sorted")"

echo "== tags from 10 000 file names"
hyperfine --runs 5 --export-markdown "$WORK/fromname.md" \
  -n "id3 --from-name title" "$CLI id3 --from-name title file_*.mp3 > /dev/null 2>&1 || true"
cat "$WORK/read.md" "$WORK/rename.md" "$WORK/sort.md" "$WORK/fromname.md"
