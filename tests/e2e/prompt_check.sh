#!/usr/bin/env bash
# Plays the game as a person at a keyboard would: standard input stays open
# and empty until the prompt has appeared, and standard output and standard
# error share one file, as they share a terminal. Shows that the prompt is on
# screen while the game waits (no line end follows it), and that the two
# streams arrive in the order they were written.
#
#   prompt_check.sh GAME
set -u

game=$(realpath "$1")
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1

# Only the items file: the other loaders report their missing files, the
# room and switch loaders on standard error, the enemy loader on standard
# output, each followed by a line on standard error naming the file.
: >items1.dat
mkfifo keyboard
"$game" <keyboard >screen 2>&1 &
pid=$!
exec 3>keyboard

prompt=$'\n\n||Enter command >> '
missing=': cannot be opened (missing, or not readable); '
expected=$'Invalid data file passed to RoomReader!\n'"./rooms1.dat${missing}every cell is rock"$'\nInvalid data file passed to EnemiesReader!\n'"./enemies3.dat${missing}no enemies"$'\nInvalid data file passed to SwitchesReader!\n'"./switches3.dat${missing}no switches"$'\n\n\n\n\n\n\n\n\n Welcome to Escape from Duskmire - The exciting text based adventure game!!\n\nYou are in \n\n'"$prompt"

# Waits (at most 10 s, a bound against a hang, not a speed test) until the
# screen shows exactly `$1`.
wait_for() {
  for _ in $(seq 100); do
    [ "$(cat screen; echo .)" = "$1." ] && return 0
    sleep 0.1
  done
  echo "the screen never showed what was expected; it shows:"
  cat -A screen
  return 1
}

wait_for "$expected" || exit 1
printf 'fly\n' >&3
expected+=$'\nDunno how to fly\nYou must start a sentence with an action Player!\nYou are in \n\n'"$prompt"
wait_for "$expected" || exit 1
printf 'quit\n' >&3
exec 3>&-
wait "$pid"
status=$?
expected+=$'\nThanks for quitting loser!\n\n'
wait_for "$expected" || exit 1
[ "$status" -eq 0 ] || { echo "exit status $status, expected 0"; exit 1; }
echo "prompt shown before input, streams in order"
