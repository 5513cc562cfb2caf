#!/usr/bin/env bash
# Prints how long the game takes from its launch to the first drawn frame of the splash, in a
# window on a virtual display: the process starts, opens its window, draws its first frame (the
# splash is asked for then and built at its end), draws the splash's first frame, saves it and
# quits. The saved frame is checked to hold the logo (not a black or
# blank screen). Five runs; the median and the slowest are printed.
# usage: bench/splash_first_frame.sh [build/release/curbside]
set -euo pipefail
game=${1:-build/release/curbside}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
times=()
for run in 1 2 3 4 5; do
  start=$(date +%s.%N)
  xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" --data-dir "$work/data$run" --scene Splash --frames 2 --screenshot "$work/first$run.png" \
    2>/dev/null
  end=$(date +%s.%N)
  # The logo's yellow: the brightest red channel of the frame is near full.
  brightest=$(/usr/bin/convert "$work/first$run.png" -channel R -separate -format "%[fx:maxima]" info:)
  if awk -v b="$brightest" 'BEGIN { exit !(b < 0.8) }'; then
    echo "run $run: the first frame shows no logo" >&2
    exit 1
  fi
  times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
echo "launch to the first splash frame, 5 runs (s): $(echo $sorted | tr '\n' ' ')"
echo "median $(echo "$sorted" | sed -n 3p) s, slowest $(echo "$sorted" | tail -1) s" \
  "(each includes starting the virtual display and saving the frame)"
