#!/usr/bin/env bash
# A line of a megabyte without a line end, typed as a verb and as an object.
# The verb is kept whole and echoed whole by "Dunno how to"; the object keeps
# its first 30 characters and the rest is dropped. Either way the end of the
# input then ends the game as usual, promptly.
#   megabyte_line.sh GAME WORLD_DIR
set -u
game=$1
cd "$2" || exit 1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
megabyte=$((1024 * 1024))

run() {  # name: plays $scratch/name.in
  timeout 60 "$game" <"$scratch/$1.in" >"$scratch/$1.out" 2>"$scratch/$1.err"
  echo $? >"$scratch/$1.status"
}
same() {  # a b: standard output, error and status must match
  local part
  for part in out err status; do
    if ! cmp -s "$scratch/$1.$part" "$scratch/$2.$part"; then
      echo "$1 and $2 differ in standard $part"
      failed=1
    fi
  done
}
failed=0

# Q is a letter that no text of this world uses, so its run stands out.
head -c $megabyte /dev/zero | tr '\0' Q >"$scratch/long_verb.in"
printf Q >"$scratch/short_verb.in"
run long_verb
run short_verb
# The long verb's echo, squeezed to one Q, must be the short verb's output.
if [ "$(grep -o 'Q*' "$scratch/long_verb.out" | awk '{ print length }')" != $megabyte ]; then
  echo "the verb was not echoed whole"
  failed=1
fi
tr -s Q <"$scratch/long_verb.out" >"$scratch/squeezed.out"
cp "$scratch/long_verb.err" "$scratch/squeezed.err"
cp "$scratch/long_verb.status" "$scratch/squeezed.status"
same squeezed short_verb

{ printf 'get '; head -c $megabyte /dev/zero | tr '\0' Q; } >"$scratch/long_object.in"
{ printf 'get '; head -c 30 /dev/zero | tr '\0' Q; } >"$scratch/thirty_object.in"
run long_object
run thirty_object
same long_object thirty_object

for name in long_verb long_object; do
  if [ "$(cat "$scratch/$name.status")" = 124 ]; then
    echo "$name: still running after 60 s"
    failed=1
  fi
done
exit $failed
