#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR, as a package build would, and checks what lands
# there: the game, which must run from its installed place; its menu entry, valid and naming
# that program and the icon; the icon.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install: $*" >&2
  exit 1
}

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/log" || { cat "$work/log" >&2; exit 1; }
usr=$work/root/usr

game=$usr/bin/curbside
[[ -x $game ]] || fail "no executable bin/curbside"
reply=$(printf 'setkey Coins 5\nkey Coins\n' | "$game" --headless --data-dir "$work/data" 2>"$work/game.log") ||
  { cat "$work/game.log" >&2; fail "the installed game failed"; }
[[ $reply == $'ok\nok 5' ]] || fail "the installed game replied: $reply"

entry=$usr/share/applications/curbside.desktop
[[ -f $entry ]] || fail "no share/applications/curbside.desktop"
desktop-file-validate "$entry" || fail "curbside.desktop does not validate"
for line in Type=Application Name=Curbside Exec=curbside Icon=curbside 'Categories=Game;'; do
  grep -qxF "$line" "$entry" || fail "curbside.desktop lacks $line"
done

icon=$usr/share/icons/hicolor/scalable/apps/curbside.svg
[[ -f $icon ]] || fail "no icon at share/icons/hicolor/scalable/apps/curbside.svg"
# A square drawing, so that the desktop can scale it to any icon size.
grep -q '<svg xmlns="http://www.w3.org/2000/svg"[^>]* viewBox="0 0 \([0-9]*\) \1"' "$icon" ||
  fail "curbside.svg is not a square SVG drawing"
tail -n 1 "$icon" | grep -qx '</svg>' || fail "curbside.svg is cut short"
echo "installed: $(cd "$work/root" && find . -type f | sort | tr '\n' ' ')"
