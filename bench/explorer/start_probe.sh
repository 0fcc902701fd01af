#!/usr/bin/env bash
# Starts the program on a folder of COUNT files under a virtual X server and
# probes its GUI thread from outside with _NET_WM_PING (ping_probe.c): when the
# first ping is answered after the start, the longest wait for an answer while
# the folder loads, and the peak memory (VmHWM) against the same start on an
# empty folder.
#   bench/explorer/start_probe.sh [build-dir] [count] [runs]
# Run by hand, never in CI.
set -e
build=$(realpath "${1:-build}")
count=${2:-100000}
runs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
program="$build/src/gui/vantorim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -Wall -o "$work/ping_probe" "$here/ping_probe.c" -lX11

mkdir -p "$work/full" "$work/empty"
python3 - "$work/full" "$count" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    with open(os.path.join(root, "file%06d.txt" % i), "wb") as f:
        if i % 7 == 0:
            f.write(b"x")
PY

cat > "$work/one.sh" <<'ONE'
#!/usr/bin/env bash
# one start: $1 program, $2 folder, $3 probe, $4 seconds
home=$(mktemp -d)
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
       XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state"
start=$(date +%s%N)
"$1" "$2" >/dev/null 2>&1 &
pid=$!
"$3" "$pid" "$start" "$4"
echo "peak_kib=$(awk '/VmHWM/ {print $2}' /proc/$pid/status)"
kill "$pid"; wait "$pid" 2>/dev/null || true
rm -rf "$home"
ONE
chmod +x "$work/one.sh"

probe() { xvfb-run -a -s "-screen 0 1280x800x24" "$work/one.sh" "$program" "$1" "$work/ping_probe" 5; }
for r in $(seq "$runs"); do
    empty=$(probe "$work/empty")
    full=$(probe "$work/full")
    e=$(sed -n 's/peak_kib=//p' <<<"$empty")
    f=$(sed -n 's/peak_kib=//p' <<<"$full")
    echo "run $r: empty: $(head -1 <<<"$empty") peak ${e} KiB"
    echo "run $r: $count files: $(head -1 <<<"$full") peak ${f} KiB," \
         "$(( (f - e) * 1024 / count )) B/entry above the empty folder"
done
