#!/usr/bin/env bash
# The shipped world passes `duskmire-world check --werror`: no error, and no
# warning but those its acceptance file (worlds/duskmire/accepted-warnings.txt)
# accepts, each with its reason; an acceptance that matches no warning is a
# warning itself, so the file cannot go stale.
#
#   check_shipped.sh TOOL SOURCE_DIR
set -u
tool=$1
cd "$2" || exit 1

out=$("$tool" check --werror worlds/duskmire)
status=$?
if [ "$status" -ne 0 ]; then
  printf '%s\n' "$out"
  echo "check --werror exited with $status, expected 0"
  exit 1
fi
printf '%s\n' "$out" | tail -n 1
