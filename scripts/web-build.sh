#!/usr/bin/env bash
# Builds the web version of the game into build/web/ (index.html, curbside.js, curbside.wasm,
# curbside.data): installs Debian's Emscripten through the project's scripts, builds the
# libraries the game links (SDL2, FreeType, SDL2_ttf, SDL2_mixer, Bullet, SQLite) from Debian's
# own source packages, cached outside the clone by version, then the game with the "web" preset.
# Idempotent: a second run rebuilds only what changed, in seconds.
#
#   scripts/web-build.sh            CURBSIDE_JOBS=N (default 4) parallel jobs
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${CURBSIDE_JOBS:-4}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/curbside-web
work=$root/build/web-work

"$root/scripts/install-deps.sh"      # the fonts and host headers (glm, JSON, CLI11) the game uses
"$root/scripts/install-web-deps.sh"  # Emscripten and Debian's source packages

emscripten_version=$(cat /usr/share/emscripten/emscripten-version.txt | tr -d '"')
say() { echo "web-build: $*" >&2; }

# Emscripten's system cache is frozen where Debian installs it; the game's link needs a few
# libraries built into it (WebGL 2, the IndexedDB file system), so it gets a writable copy.
# Debian's Emscripten finds its JavaScript parser (node-acorn) where Debian's Node looks; a Node
# from elsewhere looks there only when told.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_CACHE=$work/emscripten-cache
export EM_FROZEN_CACHE=""
if [[ "$(cat "$EM_CACHE/.copied-from" 2>/dev/null)" != "$emscripten_version" ]]; then
  say "copying Emscripten $emscripten_version's system cache to $EM_CACHE"
  rm -rf "$EM_CACHE"
  mkdir -p "$work"
  cp -a /usr/share/emscripten/cache "$EM_CACHE"
  echo "$emscripten_version" >"$EM_CACHE/.copied-from"
fi

# --- Dependencies, from Debian's source packages -------------------------------------------

mkdir -p "$cache/sources"
# The version apt would fetch for a source package (the newest in the configured suites).
source_version() {
  apt-get source --print-uris "$1" 2>/dev/null | sed -n "s/^'[^']*' $1_\(.*\)\.dsc .*/\1/p" | head -1
}
# Unpacks a source package (Debian's patches applied) into a fresh folder; prints the folder.
unpack() {
  local pkg=$1 version=$2 into=$3
  (cd "$cache/sources" && [[ -f ${pkg}_${version}.dsc ]] ||
    apt-get source --download-only "$pkg=$version" >/dev/null 2>&1 ||
    { say "cannot fetch the source of $pkg $version"; exit 1; })
  rm -rf "$into"
  dpkg-source --no-check -x "$cache/sources/${pkg}_${version}.dsc" "$into" >/dev/null
}

prefixes=()
# build_dependency NAME PACKAGE RECIPE: runs RECIPE SOURCE_DIR BUILD_DIR PREFIX once per version.
build_dependency() {
  local name=$1 pkg=$2 recipe=$3
  local version
  version=$(source_version "$pkg")
  [[ -n $version ]] || { say "apt knows no source package $pkg (is the deb-src entry there?)"; exit 1; }
  local prefix=$cache/$name-$version
  prefixes+=("$prefix")
  if [[ "$(cat "$prefix/.built-with" 2>/dev/null)" == "emscripten $emscripten_version" ]]; then
    return
  fi
  say "building $name $version from Debian's source package $pkg"
  local start=$SECONDS
  local scratch=$cache/tmp/$name-$version
  rm -rf "$scratch" "$prefix"
  mkdir -p "$scratch"
  unpack "$pkg" "$version" "$scratch/src"
  "$recipe" "$scratch/src" "$scratch/build" "$prefix.partial" >"$scratch/log" 2>&1 ||
    { say "$name failed; its log: $scratch/log"; tail -20 "$scratch/log" >&2; exit 1; }
  echo "emscripten $emscripten_version" >"$prefix.partial/.built-with"
  mv "$prefix.partial" "$prefix"
  rm -rf "$scratch"
  say "$name $version built in $((SECONDS - start)) s"
}

cmake_dependency() {  # SOURCE BUILD PREFIX CMAKE_OPTIONS...
  local src=$1 build=$2 prefix=$3
  shift 3
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "-DCMAKE_PREFIX_PATH=$(IFS=';'; echo "${prefixes[*]}")" \
    "-DCMAKE_FIND_ROOT_PATH=$(IFS=';'; echo "${prefixes[*]}")" \
    "$@"
  cmake --build "$build" -j "$jobs"
  cmake --install "$build"
}

recipe_sdl2() {
  cmake_dependency "$1" "$2" "$3" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
}
recipe_freetype() {
  cmake_dependency "$1" "$2" "$3" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
recipe_sdl2_ttf() {
  cmake_dependency "$1" "$2" "$3" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}
recipe_sdl2_mixer() {
  # The game synthesises its clips and plays them as raw samples: no decoder is needed.
  cmake_dependency "$1" "$2" "$3" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
    -DSDL2MIXER_WAVE=OFF
}
recipe_bullet() {
  # Only the libraries the game links: collision, dynamics and the maths.
  emcmake cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DUSE_GLUT=OFF -DINSTALL_LIBS=OFF
  cmake --build "$2" -j "$jobs" --target BulletCollision BulletDynamics LinearMath
  mkdir -p "$3/lib" "$3/include/bullet"
  find "$2" -name 'lib*.a' -exec cp {} "$3/lib/" \;
  (cd "$1/src" && find btBulletCollisionCommon.h btBulletDynamicsCommon.h BulletCollision \
    BulletDynamics LinearMath -name '*.h' -exec cp --parents {} "$3/include/bullet/" \;)
}
recipe_sqlite() {
  # Debian ships SQLite's full tree: its amalgamation is generated on this machine (tclsh),
  # then compiled to WebAssembly.
  mkdir -p "$2/host"
  (cd "$2/host" && "$1/configure" --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  mkdir -p "$3/lib" "$3/include"
  emcc -O2 -c "$2/host/sqlite3.c" -o "$2/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$3/lib/libsqlite3.a" "$2/sqlite3.o"
  cp "$2/host/sqlite3.h" "$2/host/sqlite3ext.h" "$3/include/"
}

build_dependency sdl2 libsdl2 recipe_sdl2
build_dependency freetype freetype recipe_freetype
build_dependency sdl2-ttf libsdl2-ttf recipe_sdl2_ttf
build_dependency sdl2-mixer libsdl2-mixer recipe_sdl2_mixer
build_dependency bullet bullet recipe_bullet
build_dependency sqlite sqlite3 recipe_sqlite

# --- The game ------------------------------------------------------------------------------

cd "$root"
start=$SECONDS
cmake --preset web "-DCURBSIDE_WEB_PREFIXES=$(IFS=';'; echo "${prefixes[*]}")" >/dev/null
cmake --build --preset web -j "$jobs"
say "game built in $((SECONDS - start)) s: $root/build/web/"
