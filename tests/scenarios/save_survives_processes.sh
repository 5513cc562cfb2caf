#!/usr/bin/env bash
# The save store through the real program: a key written by one process is read by the next;
# writes acknowledged before a SIGKILL are all kept; a save file of random bytes does not stop
# the game from starting; progress past the last level is repaired at the next start.
# usage: save_survives_processes.sh GAME_BINARY
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { "$game" --headless --data-dir "$data/$1" 2>>"$data/stderr.log"; }

# One process writes, the next reads.
[[ $(echo "setkey Coins 5" | run a) == "ok" ]] || fail "setkey was not acknowledged"
[[ $(echo "key Coins" | run a) == "ok 5" ]] || fail "a new process did not read Coins 5"

# Kill the writer the moment its 200th write is acknowledged.
coproc GAME { exec "$game" --headless --data-dir "$data/b" 2>>"$data/stderr.log"; }
for i in $(seq 1 200); do
  echo "setkey k$i $((i * 3))" >&"${GAME[1]}"
  read -r reply <&"${GAME[0]}"
  [[ $reply == "ok" ]] || fail "write $i replied '$reply'"
done
kill -9 "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
kept=$(echo keys | run b)
for i in $(seq 1 200); do
  [[ $kept == *"\"k$i\":$((i * 3))"* ]] || fail "write $i was lost after SIGKILL"
done

# Random bytes where the save should be: the game starts fresh and keeps the bad file aside.
mkdir -p "$data/c"
head -c 16384 /dev/urandom >"$data/c/save.db"
replies=$(printf 'key Coins\nsetkey Coins 9\nkey Coins\n' | run c)
[[ $replies == $'ok null\nok\nok 9' ]] || fail "damaged save: replies were: $replies"
ls "$data/c" | grep -q '^save.db.damaged-' || fail "damaged save was not moved aside"
[[ $(echo "key Coins" | run c) == "ok 9" ]] || fail "fresh save after damage was not kept"
# Progress past the last level, as older builds saved it: it stays while that run goes on, and
# the next start repairs it to the last level and says so.
[[ $(printf 'setkey Level 10\nsetkey SavedQuest 10\nkey Level\n' | run d | tail -n 1) == "ok 10" ]] ||
  fail "a level set during a run was changed in that run"
[[ $(printf 'key Level\nkey SavedQuest\n' | run d) == $'ok 9\nok 9' ]] ||
  fail "level 10 was not repaired at the next start"
grep -q "saved Level 10 is outside the levels 0 to 9; repaired to 9" "$data/stderr.log" ||
  fail "the repair was not logged"
echo "save store survived processes, SIGKILL and a damaged file; old progress was repaired"
