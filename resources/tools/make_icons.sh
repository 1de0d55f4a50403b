#!/usr/bin/env bash
# Draws the program's pictures with ImageMagick: the application icon in the sizes the
# desktop asks for, the window icon, the question file icon, the button glyphs and the hand
# cursor.
#   bash resources/tools/make_icons.sh
set -euo pipefail
res="$(cd "$(dirname "$0")/.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Application icon, drawn large and scaled down: a navy tile with a question mark, a
# stopwatch and four answer bars, the second one green and ticked.
convert -size 512x512 xc:none \
  -fill '#1f3a8a' -draw 'roundrectangle 16,16 495,495 96,96' \
  -fill '#2b4fb3' -draw 'roundrectangle 16,16 495,250 96,96' \
  -fill '#2b4fb3' -draw 'rectangle 16,150 495,250' \
  -fill white -font DejaVu-Sans-Bold -pointsize 230 -gravity northwest -annotate +70+18 '?' \
  -fill white -draw 'circle 360,150 360,62' \
  -fill '#1f3a8a' -draw 'circle 360,150 360,82' \
  -fill white -draw 'rectangle 345,40 375,62' \
  -stroke white -strokewidth 18 -draw 'line 360,150 360,98' -draw 'line 360,150 398,170' \
  -stroke none \
  -fill '#dfe6f7' -draw 'roundrectangle 70,282 442,318 18,18' \
  -fill '#3cb043' -draw 'roundrectangle 70,332 442,368 18,18' \
  -fill '#dfe6f7' -draw 'roundrectangle 70,382 442,418 18,18' \
  -fill '#dfe6f7' -draw 'roundrectangle 70,432 442,468 18,18' \
  -stroke white -strokewidth 12 -fill none -draw 'polyline 396,350 410,362 432,336' \
  "$tmp/icon512.png"
mkdir -p "$res/icons"
for s in 32 48 64 128; do
  convert "$tmp/icon512.png" -filter Lanczos -resize ${s}x${s} -strip "PNG32:$res/icons/kiptest-$s.png"
done
cp "$res/icons/kiptest-32.png" "$res/icons/kiptest.png"

# Question file icon, for file managers: a white sheet with a folded corner carrying the
# application icon, so a .kqb file reads as a document of this program.
convert -size 512x512 xc:none \
  -fill '#b8c2d6' -draw 'polygon 68,8 340,8 452,120 452,504 68,504' \
  -fill white -draw 'polygon 84,24 332,24 436,128 436,488 84,488' \
  -fill '#dfe6f7' -draw 'polygon 332,24 332,128 436,128' \
  -fill '#b8c2d6' -draw 'polygon 324,16 340,16 340,120 444,120 444,136 324,136' \
  \( "$tmp/icon512.png" -filter Lanczos -resize 300x300 \) -gravity center -geometry +0+60 -composite \
  "$tmp/mime512.png"
for s in 32 48 64 128; do
  convert "$tmp/mime512.png" -filter Lanczos -resize ${s}x${s} -strip \
    "PNG32:$res/icons/application-x-kiptest-questions-$s.png"
done

# Button glyphs, 16 x 16, drawn at 64 and scaled down.
glyph() {  # name, then drawing options
  local name=$1
  shift
  convert -size 64x64 xc:none "$@" -filter Lanczos -resize 16x16 -strip "PNG32:$res/glyphs/$name.png"
}
mkdir -p "$res/glyphs"
glyph start -fill '#2e9e3e' -draw 'polygon 14,6 58,32 14,58'
glyph hint -fill '#f2c21b' -draw 'circle 32,26 32,4' -fill '#f2c21b' -draw 'rectangle 22,38 42,48' \
  -fill '#6b6b6b' -draw 'rectangle 22,50 42,60'
glyph load -fill '#e0a526' -draw 'polygon 4,14 24,14 30,20 60,20 60,56 4,56' \
  -fill '#f6cf63' -draw 'polygon 10,28 62,28 56,56 4,56'
glyph close -stroke '#c62828' -strokewidth 12 -draw 'line 12,12 52,52' -draw 'line 52,12 12,52'
glyph open -fill '#e0a526' -draw 'polygon 4,14 24,14 30,20 60,20 60,56 4,56' \
  -fill '#f6cf63' -draw 'polygon 14,30 64,30 54,56 4,56'
glyph save -fill '#1f3a8a' -draw 'roundrectangle 6,6 58,58 6,6' -fill white -draw 'rectangle 16,6 48,26' \
  -fill '#1f3a8a' -draw 'rectangle 38,10 44,22' -fill '#dfe6f7' -draw 'rectangle 14,36 50,58'
glyph back -fill '#1f5fbf' -draw 'polygon 6,32 34,8 34,22 58,22 58,42 34,42 34,56'
glyph forward -fill '#1f5fbf' -draw 'polygon 58,32 30,8 30,22 6,22 6,42 30,42 30,56'

# Hand cursor, 32 x 32, the tip of the index finger at (10, 2) as the platform expects.
mkdir -p "$res/cursors"
convert -size 32x32 xc:none -fill white -stroke black -strokewidth 1 \
  -draw 'roundrectangle 7,1 13,18 3,3' \
  -draw 'roundrectangle 13,10 18,20 2,2' -draw 'roundrectangle 18,11 23,21 2,2' \
  -draw 'roundrectangle 23,12 28,22 2,2' \
  -draw 'polygon 7,14 2,13 1,16 7,25 10,30 26,30 28,22 28,18 7,18' \
  -stroke none -fill white -draw 'rectangle 8,15 27,21' \
  -strip "PNG32:$res/cursors/HANDPOINT.png"
