#!/bin/sh
# Draws the window icon, window_icon.png: a roundel with a biplane seen from
# above, nose up. ImageMagick primitives only; rerun after changing them.
set -eu
cd "$(dirname "$0")"
convert -size 128x128 xc:none \
  -fill '#1f3f8f' -draw 'circle 64,64 64,3' \
  -fill '#f2efe6' -draw 'circle 64,64 64,19' \
  -fill '#c0222b' -draw 'circle 64,64 64,37' \
  -fill '#2a2418' -stroke '#2a2418' -strokewidth 1 \
  -draw 'roundrectangle 8,40 120,58 8,8' \
  -draw 'polygon 64,16 71,26 71,72 66,104 62,104 57,72 57,26' \
  -draw 'roundrectangle 42,96 86,108 5,5' \
  -strokewidth 3 -draw 'line 50,15 78,15' \
  -fill '#6b5a3a' -stroke none -draw 'roundrectangle 24,63 104,73 5,5' \
  -fill '#2a2418' -draw 'polygon 61,60 67,60 67,76 61,76' \
  -depth 8 -strip -define png:exclude-chunks=date,time window_icon.png
