#!/usr/bin/env bash
# Installs what the web build needs beyond scripts/install-deps.sh: Debian's Emscripten and the
# tools to fetch Debian's source packages, and a deb-src entry for the mirror the machine
# already uses (the web build compiles SDL2, Bullet, SQLite... from Debian's own sources).
# Idempotent: touches nothing when all is in place.
set -euo pipefail

packages=(emscripten dpkg-dev xz-utils)
sources=/etc/apt/sources.list.d/debian.sources
src_entry=/etc/apt/sources.list.d/curbside-web-src.sources

sudo=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-web-deps: need root or sudo" >&2; exit 1; }
  sudo="sudo"
fi
apt_get() { $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }

refresh=0
if [[ ! -f $src_entry ]]; then
  [[ -f $sources ]] || { echo "install-web-deps: no $sources to take the mirror from" >&2; exit 1; }
  # The same mirrors and suites as the binary packages, for their sources.
  sed 's/^Types: deb$/Types: deb-src/' "$sources" | $sudo tee "$src_entry" >/dev/null
  echo "install-web-deps: added $src_entry" >&2
  refresh=1
fi

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -gt 0 ]] && refresh=1
[[ $refresh -eq 0 ]] && exit 0

export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "install-web-deps: installing ${missing[*]}" >&2
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
