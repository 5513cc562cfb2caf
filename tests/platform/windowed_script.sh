#!/usr/bin/env bash
# Drives the windowed game by a script in a real GL context: the story's second level plays
# its opening in the window, and `screenshot` saves the frame with its captions.
# usage: windowed_script.sh GAME_BINARY
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/script" <<SCRIPT
setkey StoryMode 1
setkey storylevel 2
load MainScene
wait 8.5
expect active text1 true
expect camera has {"object":"camera1level3"}
screenshot $work/caption.png
setactive text1 false
setactive text2 false
screenshot $work/plain.png
SCRIPT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
"$game" --data-dir "$work/data" --strict --script "$work/script" >"$work/replies" 2>"$work/log" ||
  { cat "$work/replies" "$work/log" >&2; exit 1; }
[[ $(grep -c '^ok' "$work/replies") == 10 ]] || { cat "$work/replies" >&2; exit 1; }
size=$(/usr/bin/identify -format '%wx%h' "$work/caption.png")
[[ $size == 1280x720 ]] || { echo "screenshot is $size, not 1280x720" >&2; exit 1; }
# The captions' band darkens the lower middle of the frame; without them it is the street.
band() { /usr/bin/convert "$1" -crop 1080x60+100+550 -colorspace Gray -format '%[fx:mean]' info:; }
with=$(band "$work/caption.png")
without=$(band "$work/plain.png")
awk -v a="$with" -v b="$without" 'BEGIN { exit !(a < b * 0.75) }' ||
  { echo "no caption band: grey $with with captions, $without without" >&2; exit 1; }
echo "windowed script ran; caption band grey $with, $without without"
