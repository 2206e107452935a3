#!/usr/bin/env bash
# duskmire-world's own command line, before any subcommand: the list of
# subcommands on --help (standard output, status 0), with no command or an
# unknown one (standard error, status 2); a subcommand gets its arguments.
#
#   command_line.sh TOOL
set -u
tool=$1
listing="usage: duskmire-world COMMAND [ARGS]

commands:
  check [--werror] [--all] [DIR]
      load the world in DIR and list every mistake found
  map [--svg FILE] [DIR]
      draw the world in DIR as a text map, or as an SVG picture
  solve [--dead-ends] [--explain] [--stats] [--max-steps N] [--max-seconds S] [DIR]
      find a way to win the world in DIR, check it in the game and print its commands
  hint [--journal FILE] [--level 1|2|3] [DIR]
      tell whether the game kept for the world in DIR can still be won, and what next

'duskmire-world COMMAND --help' tells more about each."

errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
failed=0
# expect STATUS OUT ERR ARGS...
expect() {
  local status=$1 out=$2 err=$3 got_out got_err got
  shift 3
  got_out=$("$tool" "$@" 2>"$errors")
  got=$?
  got_err=$(cat "$errors")
  if [ "$got" != "$status" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
    echo "FAILED: duskmire-world $* (status $got, wanted $status)"
    diff -u <(printf '%s\n' "$out" "--" "$err") <(printf '%s\n' "$got_out" "--" "$got_err")
    failed=1
  fi
}

expect 0 "$listing" "" --help
expect 0 "$listing" "" -h
expect 0 "$listing" "" help
expect 2 "" "$listing"
expect 2 "" "duskmire-world: unknown command 'draw'

$listing" draw worlds
expect 2 "" "duskmire-world check: unknown option '--strict'
usage: duskmire-world check [--werror] [--all] [DIR]" check --strict
[ $failed -eq 0 ] && echo "command line: as expected"
exit $failed
