#!/usr/bin/env bash
# Renders the application icon data/icons/vantorim.svg into the PNG sizes that
# are installed beside it (needs rsvg-convert from librsvg2-bin). Run after
# changing the SVG and commit the PNGs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$top/data/icons/vantorim.svg" -o "$top/data/icons/vantorim-$size.png"
done
