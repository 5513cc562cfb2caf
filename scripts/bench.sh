#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints their figures, then the performance table in one
# place: the running level's driving view at each quality on 2 and 4 cores (taskset plus as many
# rasteriser threads), the CPU the window takes on the calm screens (the menu, the garage, the
# level selection, paused, behind an interstitial), the peak memory of a level windowed and
# headless, and the headless level frame with how it grows with traffic and walkers. The machine should be otherwise quiet; every figure is the median of its samples.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# A real window on a virtual display, as players' desktops without a GPU have it.
windowed() {
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$@"
}
on_cores() {  # CORES COMMAND...: pinned to the first CORES cores, with that many GL threads
  local cores=$1
  shift
  LP_NUM_THREADS=$cores taskset -c "0-$((cores - 1))" "$@"
}

for bench in build/release/bench/bench_*; do
  name=$(basename "$bench")
  echo "== $name"
  case $name in
    bench_windowed_frame_time | bench_windowed_level_memory) windowed "$bench" | tee "$out/$name.all" ;;
    # The calm screens as a player's two cores draw them.
    bench_idle_cpu) on_cores 2 xvfb-run -a -s "-screen 0 1280x720x24" env SDL_AUDIODRIVER=dummy "$bench" |
      tee "$out/$name.all" ;;
    *) "$bench" | tee "$out/$name" ;;
  esac
done
for cores in 2 4; do
  for quality in high medium low; do
    echo "== the level at \"$quality\" on $cores cores (taskset -c 0-$((cores - 1)), LP_NUM_THREADS=$cores)"
    on_cores "$cores" xvfb-run -a -s "-screen 0 1280x720x24" \
      env SDL_AUDIODRIVER=dummy CURBSIDE_QUALITY="$quality" \
      build/release/bench/bench_windowed_frame_time level | tee "$out/windowed.$cores.$quality"
  done
done
for run in 2 3; do
  build/release/bench/bench_level_scene_frame_cost >"$out/bench_level_scene_frame_cost.$run"
done

# The level's figures line of a windowed run: fps, p99 and CPU per frame.
level_figures() {
  awk '/^figures level:/ { printf "%s fps, p99 %s ms, CPU %s ms a frame", $4, $6, $8 }' "$1"
}
idle_figure() {
  awk -v what="$2" 'index($0, what) == 1 { printf "%s %% of one core", $(NF - 4) }' "$1"
}
headless_figures() {
  cat "$out/bench_level_scene_frame_cost" "$out"/bench_level_scene_frame_cost.[23] |
    awk '/^level frame/ { printf "median %s us, p99 %s us\n", $7, $10 }' | paste -sd ';' | sed 's/;/; /g'
}
crowd_row() {  # COUNT: the frame with that many traffic cars, walkers, both
  awk -v n="$1" '$1 == "crowd" && $2 == "frame" && $3 == n {
    printf "traffic %s us (%s us a car), walkers %s us (%s us a walker), both %s us", $4, $5, $6, $7, $8 }' \
    "$out/bench_crowd_frame_cost"
}
peak_memory() {  # FILE PATTERN: the MiB figure on the line that starts with PATTERN
  awk -v what="$2" 'index($0, what) == 1 { for (i = 1; i <= NF; ++i) if ($(i + 1) == "MiB" || $(i + 1) == "MiB)") { gsub(/\(/, "", $i); print $i " MiB"; exit } }' "$1"
}

echo
echo "== the performance table"
for cores in 2 4; do
  for quality in high medium low; do
    printf '%-52s %s\n' "running level at \"$quality\", $cores cores" "$(level_figures "$out/windowed.$cores.$quality")"
  done
done
printf '%-52s %s\n' "running level, all $(nproc) cores (automatic quality)" \
  "$(level_figures "$out/bench_windowed_frame_time.all")"
for screen in "main menu" "garage" "level selection" "level paused" "level behind an interstitial"; do
  printf '%-52s %s\n' "CPU of the $screen over 10 s, 2 cores" "$(idle_figure "$out/bench_idle_cpu.all" "$screen")"
done
printf '%-52s %s\n' "peak memory in a level, windowed" \
  "$(peak_memory "$out/bench_windowed_level_memory.all" "peak memory in a level, windowed")"
printf '%-52s %s\n' "peak memory in a level, headless" \
  "$(peak_memory "$out/bench_headless_memory" "peak resident size")"
printf '%-52s %s\n' "headless level frame, 30 traffic cars (3 runs)" "$(headless_figures)"
printf '%-52s %s\n' "headless crowd frame, none" "$(awk '$1 == "crowd" && $3 == 0 { print $4 " us" }' "$out/bench_crowd_frame_cost")"
for count in 30 100 300; do
  printf '%-52s %s\n' "headless crowd frame, $count" "$(crowd_row "$count")"
done

# ---- The web build in headless Chromium, beside the desktop build on the same 4 cores --------
# (bench/web_figures.mjs: download sizes, the start's times, the running level's frame rate)
echo
echo "== web_figures on 4 cores (taskset -c 0-3, LP_NUM_THREADS=4)"
./scripts/web-build.sh >/dev/null
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
on_cores 4 node bench/web_figures.mjs
