#!/usr/bin/env bash
# Standard output that goes away while the player still types (endless input
# from `yes`) ends the game promptly: killed by SIGPIPE when that signal has
# its default action, and through the usual end of a game when it is ignored
# (writes then fail and standard input counts as ended); likewise when
# standard output is closed from the start.
#   closed_stdout.sh GAME WORLD_DIR
set -u
game=$1
cd "$2" || exit 1
failed=0

expect() {  # what, expected status, actual status
  if [ "$3" -ne "$2" ]; then
    echo "$1: status $3, expected $2 (124: still running after 20 s)"
    failed=1
  fi
}

yes look | timeout 20 env --default-signal=PIPE "$game" 2>/dev/null | head -c 100 >/dev/null
expect "reader gone, SIGPIPE default" 141 "${PIPESTATUS[1]}"

yes look | timeout 20 env --ignore-signal=PIPE "$game" 2>/dev/null | head -c 100 >/dev/null
expect "reader gone, SIGPIPE ignored" 0 "${PIPESTATUS[1]}"

yes look | timeout 20 "$game" >&- 2>/dev/null
expect "standard output closed" 0 "${PIPESTATUS[1]}"

exit $failed
