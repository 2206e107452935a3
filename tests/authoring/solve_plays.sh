#!/usr/bin/env bash
# Solves a world with duskmire-world and plays the script it prints in the
# game, in a scratch copy of the world: the game must end with the ending's
# last line and exit status 1, and the plan in words must be on standard
# error.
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
printf 'YOU HAVE ESCAPED FROM DUSKMIRE!!!\n\nPress enter to exit...' >"$work/ending"
# The game on Windows ends its lines with CR LF.
if ! tr -d '\r' <"$work/out" | tail -c "$(wc -c <"$work/ending")" | cmp -s - "$work/ending"; then
  echo "the game did not play its ending; it ended with:"
  tail -c 300 "$work/out"
  exit 1
fi
echo "solved: $(wc -l <"$work/script") lines of commands, played to the ending"
