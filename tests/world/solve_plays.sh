#!/usr/bin/env bash
# Solves a world with duskmire-world and plays the script it prints in the
# game, in a scratch copy of the world: the game must end with the ending's
# last line and exit status 1, and the plan in words must be on standard
# error.
#
#   solve_plays.sh DUSKMIRE_WORLD DUSKMIRE WORLD_DIR
set -u
tool=$1
game=$2
world=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$world"/*.dat "$work"/

if ! "$tool" solve --explain "$world" >"$work/script" 2>"$work/plan"; then
  echo "solve failed:"
  cat "$work/plan"
  exit 1
fi
grep -q '^1\. ' "$work/plan" || { echo "no plan on standard error"; cat "$work/plan"; exit 1; }

(cd "$work" && "$game" <script >out 2>err)
status=$?
if [ $status -ne 1 ]; then
  echo "the game exited with $status, not 1"
  exit 1
fi
printf 'YOU HAVE ESCAPED FROM DUSKMIRE!!!\n\nPress enter to exit...' >"$work/ending"
if ! tail -c "$(wc -c <"$work/ending")" "$work/out" | cmp -s - "$work/ending"; then
  echo "the game did not play its ending; it ended with:"
  tail -c 300 "$work/out"
  exit 1
fi
echo "solved: $(wc -l <"$work/script") lines of commands, played to the ending"
