#!/usr/bin/env bash
# The shipped world passes `duskmire-world check`: no error, and no warning
# but those listed, each with its reason, in shipped_world.warnings.
#
#   check_shipped.sh TOOL SOURCE_DIR
set -u
tool=$1
cd "$2" || exit 1
here=tests/world

out=$("$tool" check worlds/duskmire)
status=$?
failed=0
if [ "$status" -ne 0 ]; then
  echo "check exited with $status, expected 0"
  failed=1
fi
expected=$(grep -v -e '^#' -e '^$' "$here/shipped_world.warnings")
actual=$(printf '%s\n' "$out" | grep ': warning: ')
if [ "$actual" != "$expected" ]; then
  echo "the warnings differ from $here/shipped_world.warnings (--- listed, +++ given):"
  diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | tail -n +3
  failed=1
fi
errors=$(printf '%s\n' "$out" | grep -c ': error: ')
if [ "$errors" -ne 0 ]; then
  printf '%s\n' "$out" | grep ': error: '
  failed=1
fi
[ $failed -eq 0 ] && printf '%s\n' "$out" | tail -n 1
exit $failed
