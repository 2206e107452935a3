#!/usr/bin/env bash
# A closed standard input is the end of input from the first read: the game
# says and does exactly what it does for an empty input.
#   closed_stdin.sh GAME WORLD_DIR
set -u
game=$1
cd "$2" || exit 1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

timeout 20 "$game" </dev/null >"$scratch/empty.out" 2>"$scratch/empty.err"
echo $? >"$scratch/empty.status"
timeout 20 "$game" <&- >"$scratch/closed.out" 2>"$scratch/closed.err"
echo $? >"$scratch/closed.status"

failed=0
for part in out err status; do
  if ! cmp -s "$scratch/empty.$part" "$scratch/closed.$part"; then
    echo "standard $part differs between an empty and a closed standard input:"
    diff -a -u "$scratch/empty.$part" "$scratch/closed.$part" | head -40
    failed=1
  fi
done
grep -q 'Thanks for quitting loser!' "$scratch/closed.out" || { echo "no farewell"; failed=1; }
exit $failed
