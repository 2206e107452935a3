#!/usr/bin/env bash
# Solves a world with duskmire-world and plays the script it prints in the
# game, in a scratch copy of the world. solve prints a script only once it
# has replayed it in the game's own code, in its process, and the game said
# it was won; the plan in words must be on its standard error. The game
# program must then play the script the same way: end the game by itself
# where the script ends (more commands after it change nothing it prints),
# with exit status 1.
#
#   solve_plays.sh DUSKMIRE_WORLD DUSKMIRE WORLD_DIR
#
# DUSKMIRE_WORLD and DUSKMIRE are each a program, or a command of words
# ("wine dir/duskmire.exe") when no file has that name.
set -u
# The words of a command: the program alone when a file has its name.
words() {
  if [ -f "$1" ]; then
    REPLY=("$1")
  else
    read -r -a REPLY <<<"$1"
  fi
}
words "$1"
tool=("${REPLY[@]}")
words "$2"
game=("${REPLY[@]}")
world=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$world"/*.dat "$work"/

if ! "${tool[@]}" solve --explain "$world" >"$work/script" 2>"$work/plan"; then
  echo "solve failed:"
  cat "$work/plan"
  exit 1
fi
grep -q '^1\. ' "$work/plan" || { echo "no plan on standard error"; cat "$work/plan"; exit 1; }

(cd "$work" && "${game[@]}" <script >out 2>err)
status=$?
if [ $status -ne 1 ]; then
  echo "the game exited with $status, not 1"
  exit 1
fi
# A game that goes on past the script would read these and answer them; one
# that is over never reads them.
{ cat "$work/script"; printf 'look\ninventory\n'; } >"$work/longer"
(cd "$work" && "${game[@]}" <longer >out-longer 2>err-longer)
if ! cmp -s "$work/out" "$work/out-longer"; then
  echo "the game did not end where the script ends; it ended with:"
  tail -c 300 "$work/out"
  exit 1
fi
echo "solved: $(wc -l <"$work/script") lines of commands, the game over where they end"
