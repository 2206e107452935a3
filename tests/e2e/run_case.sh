#!/usr/bin/env bash
# Runs one transcript case: the game in a fresh scratch copy of the case's
# folder, fed the file `input` (nothing when there is none), and compares its
# standard output, standard error and exit status with `expected.out`,
# `expected.err` and `expected.status` byte for byte.
#
#   run_case.sh GAME CASE_DIR            compare, print a diff on a mismatch
#   run_case.sh GAME CASE_DIR --update   write what the game does as expected
#                                        (read the diff before committing it)
set -u

# Both paths are used after changing into the scratch folder: make them absolute.
game=$(realpath "$1")
case_dir=$(realpath "$2")
mode=${3:-compare}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$case_dir"/. "$work"/
input=/dev/null
[ -f "$case_dir/input" ] && input="$case_dir/input"

(cd "$work" && "$game" <"$input" >"$work/actual.out" 2>"$work/actual.err")
echo $? >"$work/actual.status"

if [ "$mode" = --update ]; then
  cp "$work/actual.out" "$case_dir/expected.out"
  cp "$work/actual.err" "$case_dir/expected.err"
  cp "$work/actual.status" "$case_dir/expected.status"
  echo "updated $case_dir"
  exit 0
fi

failed=0
for part in out err status; do
  expected="$case_dir/expected.$part"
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
