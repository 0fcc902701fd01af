#!/usr/bin/env bash
# Starts the program under a virtual X server with its own settings and takes a
# screenshot, for looking at the GUI the way a user sees it.
#   tools/screenshot.sh OUT.png [de|en] [LEFT-FOLDER] [RIGHT-FOLDER] [SECONDS]
# Needs xvfb and imagemagick; a window manager (openbox) is used when present so
# that the window starts maximised. The user's own settings are never touched.
set -euo pipefail
out=${1:?usage: tools/screenshot.sh OUT.png [de|en] [LEFT] [RIGHT] [SECONDS]}
lang=${2:-en}
left=${3:-$HOME}
right=${4:-$left}
wait=${5:-6}
top=$(cd "$(dirname "$0")/.." && pwd)
program=${VANTORIM_PROGRAM:-$top/build/src/gui/vantorim}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/Belvantic"
code=1
[ "$lang" = de ] && code=0
cat > "$home/.config/Belvantic/Vantorim.reg" <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Belvantic\\Vantorim\\V1.00]
"Sprachwahl"=dword:00000000
"Sprache"=dword:0000000$code
"StartverzeichnisLinks"="$left"
"StartverzeichnisRechts"="$right"
REG
HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" \
  xvfb-run -a -s "-screen 0 1400x900x24" bash -c '
    command -v openbox >/dev/null && { openbox >/dev/null 2>&1 & sleep 1; }
    "$0" >/dev/null 2>&1 &
    sleep "$1"
    import -window root "$2"
    kill %% 2>/dev/null || true' "$program" "$wait" "$(realpath -m "$out")"
echo "$out"
