#!/usr/bin/env bash
# Renders a scene (the sandbox city unless named) in a real GL context, saves a PNG and checks
# it shows something: the right size, neither blank nor one flat colour. The level scene must
# also show the ads' top banner strip.
# usage: render_smoke.sh GAME_BINARY offscreen|xvfb [SCENE]
set -euo pipefail
game=$1
mode=$2
scene=${3:-Sandbox}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot="$work/$scene.png"
run=("$game" --data-dir "$work/data" --scene "$scene" --screenshot "$shot" --frames 30)
export SDL_AUDIODRIVER=dummy
if [[ $mode == offscreen ]]; then
  SDL_VIDEODRIVER=offscreen "${run[@]}" 2>"$work/log"
else
  xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}" 2>"$work/log"
fi || { cat "$work/log" >&2; exit 1; }

size=$(/usr/bin/identify -format '%wx%h' "$shot")
[[ $size == 1280x720 ]] || { echo "screenshot is $size, not 1280x720" >&2; exit 1; }
spread=$(/usr/bin/convert "$shot" -colorspace Gray -format '%[fx:standard_deviation]' info:)
colours=$(/usr/bin/convert "$shot" -format '%k' info:)
echo "screenshot $size, grey spread $spread, $colours colours"
awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' || { echo "screenshot is nearly uniform" >&2; exit 1; }
(( colours > 200 )) || { echo "screenshot has only $colours colours" >&2; exit 1; }
if [[ $scene == MainScene ]]; then
  banner=$(/usr/bin/convert "$shot" -colorspace Gray -format '%[fx:p{100,25}]' info:)
  awk -v b="$banner" 'BEGIN { exit !(b > 0.85) }' || { echo "no top banner (grey $banner at 100,25)" >&2; exit 1; }
fi
