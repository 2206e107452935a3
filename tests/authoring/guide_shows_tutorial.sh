#!/usr/bin/env bash
# The world authors' guide shows what is true: the tutorial world's four
# files as they are in worlds/tutorial/, its map as the toolkit draws it, and
# the texts the game always prints as the game prints them.
#
#   guide_shows_tutorial.sh DUSKMIRE_WORLD DUSKMIRE SOURCE_DIR
#
# In docs/world-files.md a line `<!-- worlds/tutorial/FILE -->` right before
# a fenced block marks the block as that file, byte for byte; a line
# `<!-- the game prints -->` marks a block that must appear, as it stands, in
# what the game writes to standard output when it plays the tutorial with
# the script duskmire-world solve makes for it; a line
# `<!-- duskmire-world map prints -->` one that must appear in what
# `duskmire-world map` prints for the tutorial.
set -u
tool=$1
game=$2
root=$3
guide=$root/docs/world-files.md
world=$root/worlds/tutorial

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each marked block into work/blockN, its marker's words as line N of
# work/blocks.
awk -v dir="$work" '
  /^<!-- .* -->$/ {
    name = $0
    sub(/^<!-- /, "", name)
    sub(/ -->$/, "", name)
    marked = 1
    next
  }
  marked && /^```/ {
    marked = 0
    inside = 1
    print name > (dir "/blocks")
    block = dir "/block" ++count
    printf "" > block
    next
  }
  inside && /^```$/ {
    inside = 0
    close(block)
    next
  }
  inside { print > block }
  { marked = 0 }
' "$guide"
touch "$work/blocks"

cp "$world"/*.dat "$work"/
if ! "$tool" solve "$world" >"$work/script" 2>"$work/plan"; then
  echo "solve failed on $world:"
  cat "$work/plan"
  exit 1
fi
(cd "$work" && "$game" <script >played 2>/dev/null)
played=$(cat "$work/played")
"$tool" map "$world" >"$work/map"
map=$(cat "$work/map")

failed=0
shown=0
n=0
while IFS= read -r name; do
  n=$((n + 1))
  block=$work/block$n
  case $name in
    worlds/tutorial/*)
      shown=$((shown + 1))
      if ! cmp -s "$block" "$root/$name"; then
        echo "$guide: the block of $name differs from the file (--- guide, +++ file):"
        diff -u "$block" "$root/$name" | tail -n +3
        failed=1
      fi
      ;;
    "the game prints" | "duskmire-world map prints")
      if [ "$name" = "the game prints" ]; then
        printed=$played
      else
        printed=$map
      fi
      text=$(cat "$block")
      if [[ $printed != *"$text"* ]]; then
        echo "$guide: ${name/prints/does not print} this block (number $n):"
        cat "$block"
        failed=1
      fi
      ;;
  esac
done <"$work/blocks"

if [ "$shown" -ne 4 ]; then
  echo "$guide: shows $shown files of worlds/tutorial, not its four"
  failed=1
fi
[ $failed -eq 0 ] && echo "the guide shows the tutorial's $shown files and $((n - shown)) printed texts as they are"
exit $failed
