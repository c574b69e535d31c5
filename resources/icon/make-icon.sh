#!/usr/bin/env bash
# Draws the program's icon (ImageMagick): a sheet of the dossier with a check mark on a blue
# ground. Writes bkd.png (256 pixels, the windows' icon) and bkd.ico (16 to 256 pixels, the icon
# of bkd.exe on Windows). Run by hand when the drawing changes; both files are kept in git.
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
convert -size 256x256 xc:none \
  -fill '#1d4f91' -draw 'roundrectangle 8,8 247,247 44,44' \
  -fill white -draw 'polygon 68,36 160,36 196,72 196,222 68,222' \
  -fill '#c4d3e9' -draw 'polygon 160,36 160,72 196,72' \
  -stroke '#8ea6c8' -strokewidth 10 -draw 'line 90,98 174,98' -draw 'line 90,126 174,126' \
  -draw 'line 90,154 140,154' \
  -stroke '#27a046' -strokewidth 24 -fill none -draw 'polyline 104,178 136,208 204,128' \
  -depth 8 "PNG32:$work/256.png"
for size in 16 24 32 48 64 128; do
  convert "$work/256.png" -filter Lanczos -resize "${size}x${size}" -depth 8 \
    "PNG32:$work/$size.png"
done
cp "$work/256.png" bkd.png
convert "$work/16.png" "$work/24.png" "$work/32.png" "$work/48.png" "$work/64.png" \
  "$work/128.png" "$work/256.png" -depth 8 bkd.ico
