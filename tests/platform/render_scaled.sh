#!/usr/bin/env bash
# Renders the sandbox city at "high" and at a lower quality, whose 3D view is drawn at fewer
# pixels and scaled up to the window, and checks the two show the same picture: close (a view
# scaled up wrongly, flipped, stretched or left black is far off), but not identical (the
# lower quality really drew fewer pixels).
# usage: render_scaled.sh GAME_BINARY QUALITY
set -euo pipefail
game=$1
quality=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
for level in high "$quality"; do
  CURBSIDE_QUALITY=$level "$game" --data-dir "$work/data-$level" --scene Sandbox \
    --screenshot "$work/$level.png" --frames 30 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
done
# The root-mean-square difference, 0 (the same) to 1, is the figure in brackets; compare exits
# with 1 when the pictures differ at all.
difference=$({ /usr/bin/compare -metric RMSE "$work/high.png" "$work/$quality.png" null: 2>&1 || true; } |
  sed -n 's/.*(\(.*\)).*/\1/p')
echo "\"$quality\" against \"high\": RMSE $difference"
awk -v d="$difference" 'BEGIN { exit !(d < 0.12) }' || { echo "the scaled picture is not the city" >&2; exit 1; }
awk -v d="$difference" 'BEGIN { exit !(d > 0.005) }' || { echo "\"$quality\" drew at full size" >&2; exit 1; }
