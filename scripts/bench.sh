#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints their figures, then the performance table in one
# place: the running level on 2 and 4 cores (taskset plus as many rasteriser threads), the CPU
# the window takes on a still screen (paused, behind an interstitial), and the headless level
# frame. The machine should be otherwise quiet; every figure is the median of its samples.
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
    bench_windowed_frame_time | bench_idle_cpu) windowed "$bench" | tee "$out/$name.all" ;;
    *) "$bench" | tee "$out/$name" ;;
  esac
done
for cores in 2 4; do
  echo "== bench_windowed_frame_time on $cores cores (taskset -c 0-$((cores - 1)), LP_NUM_THREADS=$cores)"
  on_cores "$cores" xvfb-run -a -s "-screen 0 1280x720x24" \
    env SDL_AUDIODRIVER=dummy build/release/bench/bench_windowed_frame_time | tee "$out/windowed.$cores"
done
for run in 2 3; do
  build/release/bench/bench_level_scene_frame_cost >"$out/bench_level_scene_frame_cost.$run"
done

# The level's frame line of a windowed run: fps, median and p99 in milliseconds.
level_figures() {
  awk '/^level scene frame/ { median = $5; p99 = $8 }
       /^level scene frame/ { getline; getline; fps = $5; quality = $7 " " $8; sub(/\)$/, "", quality) }
       END { printf "%s fps, median %.1f ms, p99 %.1f ms, quality %s", fps, median / 1000, p99 / 1000, quality }' "$1"
}
idle_figure() {
  awk -v what="$2" 'index($0, what) == 1 { printf "%s %% of one core", $(NF - 4) }' "$1"
}
headless_figures() {
  cat "$out/bench_level_scene_frame_cost" "$out"/bench_level_scene_frame_cost.[23] |
    awk '/^level frame/ { printf "median %s us, p99 %s us\n", $7, $10 }' | paste -sd ';' | sed 's/;/; /g'
}

echo
echo "== the performance table"
printf '%-52s %s\n' "running level, 2 cores" "$(level_figures "$out/windowed.2")"
printf '%-52s %s\n' "running level, 4 cores" "$(level_figures "$out/windowed.4")"
printf '%-52s %s\n' "running level, all $(nproc) cores" "$(level_figures "$out/bench_windowed_frame_time.all")"
printf '%-52s %s\n' "CPU while paused" "$(idle_figure "$out/bench_idle_cpu.all" "level paused")"
printf '%-52s %s\n' "CPU behind an interstitial" \
  "$(idle_figure "$out/bench_idle_cpu.all" "level behind an interstitial")"
printf '%-52s %s\n' "headless level frame, 30 traffic cars (3 runs)" "$(headless_figures)"

# ---- The web build in headless Chromium, beside the desktop build on the same 4 cores --------
# (bench/web_figures.mjs: download sizes, the start's times, the running level's frame rate)
echo
echo "== web_figures on 4 cores (taskset -c 0-3, LP_NUM_THREADS=4)"
./scripts/web-build.sh >/dev/null
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
on_cores 4 node bench/web_figures.mjs
