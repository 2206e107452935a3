#!/usr/bin/env bash
# Runs one transcript case: the game in a fresh scratch copy of the case's
# folder, given the arguments in the file `args` (one a line; none when there
# is no such file), fed the file `input` (nothing when there is none), and
# compares its standard output, standard error and exit status with
# `expected.out`, `expected.err` and `expected.status` byte for byte.
#
#   run_case.sh GAME CASE_DIR            compare, print a diff on a mismatch
#   run_case.sh GAME CASE_DIR --update   write what the game does as expected
#                                        (read the diff before committing it)
#   run_case.sh --windows GAME CASE_DIR [--update]
#       GAME is the Windows build, e.g. "wine /abs/build/windows/duskmire.exe".
#       Its CR LF line ends are turned into LF before comparing. Where a case's
#       course differs on Windows (the runtime's rand() draws another
#       sequence), `expected.out.windows` (or .err/.status) stands in for the
#       Linux file; a case with a file `windows.skip` (one line: why) is not
#       run there. --update writes only the .windows files that differ from
#       the Linux ones (and removes those that no longer do).
#
# GAME is a path, taken whole, or else a command line split at blanks.
# Exit status: 0 passed, 1 failed, 77 skipped.
set -u

platform=linux
if [ "${1:-}" = --windows ]; then
  platform=windows
  shift
  # Wine's own diagnostics would land in the game's standard error.
  export WINEDEBUG=${WINEDEBUG:--all}
fi
game=$1
case_dir=$(cd "$2" && pwd) || exit 1
mode=${3:-compare}

if [ -f "$game" ]; then
  command=("$(cd "$(dirname "$game")" && pwd)/$(basename "$game")")
else
  read -r -a command <<<"$game"
fi

if [ $platform = windows ] && [ -f "$case_dir/windows.skip" ]; then
  echo "skipped on Windows: $(head -n 1 "$case_dir/windows.skip")"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$case_dir"/. "$work"/
input=/dev/null
[ -f "$case_dir/input" ] && input="$case_dir/input"
args=()
[ -f "$case_dir/args" ] && mapfile -t args <"$case_dir/args"

# Wine on a busy machine now and then ends a program before it has written a
# word (tests/replay/replay_test.cpp tells the same apart); the game always
# writes to standard output or a line of its own ("duskmire: ...") to
# standard error, and never dies by a signal. Such a run is tried again, up
# to three times.
for try in 1 2 3 4; do
  status=0
  (cd "$work" && "${command[@]}" "${args[@]}" <"$input" >"$work/actual.out" 2>"$work/actual.err") ||
    status=$?
  if [ $platform != windows ] || { [ $status -le 128 ] &&
    { [ -s "$work/actual.out" ] || grep -q 'duskmire: ' "$work/actual.err"; }; }; then
    break
  fi
  echo "Wine did not run the game (exit status $status: $(head -c 300 "$work/actual.err"));" \
    "try $try" >&2
done
echo $status >"$work/actual.status"

# The Windows runtime writes a CR before every LF of text mode; a CR of the
# game's own text stays.
if [ $platform = windows ]; then
  for part in out err; do
    sed -e 's/\r$//' "$work/actual.$part" >"$work/lf" && mv "$work/lf" "$work/actual.$part"
  done
fi

# The expectation of one part for this platform.
expected_file() {
  local linux="$case_dir/expected.$1"
  if [ $platform = windows ] && [ -f "$linux.windows" ]; then
    echo "$linux.windows"
  else
    echo "$linux"
  fi
}

if [ "$mode" = --update ]; then
  for part in out err status; do
    linux="$case_dir/expected.$part"
    if [ $platform = linux ]; then
      cp "$work/actual.$part" "$linux"
    elif [ -f "$linux" ] && cmp -s "$linux" "$work/actual.$part"; then
      rm -f "$linux.windows"
    else
      cp "$work/actual.$part" "$linux.windows"
    fi
  done
  echo "updated $case_dir ($platform)"
  exit 0
fi

failed=0
for part in out err status; do
  expected=$(expected_file $part)
  if [ ! -f "$expected" ]; then
    echo "missing $expected"
    failed=1
  elif ! cmp -s "$expected" "$work/actual.$part"; then
    echo "=== $part differs (--- expected, +++ actual) ==="
    diff -a -u --label expected --label actual "$expected" "$work/actual.$part" | cat -A | head -200
    failed=1
  fi
done
[ -f "$case_dir/about" ] && [ $failed -ne 0 ] && echo "case: $(head -n 1 "$case_dir/about")"
exit $failed
