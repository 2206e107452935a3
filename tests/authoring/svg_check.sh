#!/usr/bin/env bash
# `duskmire-world map --svg` draws well-formed XML (xmllint, libxml2-utils)
# that a real SVG renderer turns into a picture (rsvg-convert, librsvg2-bin),
# for the shipped world and the small test world; and the picture of the
# small world in the docs is what the tool draws today.
#
#   svg_check.sh TOOL SOURCE_DIR
# Exit status: 0 passed, 1 failed, 77 skipped (a tool missing, outside CI).
set -u
tool=$1
cd "$2" || exit 1

missing=()
command -v xmllint >/dev/null || missing+=("xmllint (libxml2-utils)")
command -v rsvg-convert >/dev/null || missing+=("rsvg-convert (librsvg2-bin)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "not installed: ${missing[*]}"
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for world in worlds/duskmire tests/authoring/small; do
  name=$(basename "$world")
  if ! "$tool" map --svg "$work/$name.svg" "$world"; then
    echo "$world: map --svg failed"
    failed=1
    continue
  fi
  xmllint --noout "$work/$name.svg" || failed=1
  if rsvg-convert "$work/$name.svg" -o "$work/$name.png" &&
    [ "$(head -c 8 "$work/$name.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; then
    echo "$world: $(wc -c <"$work/$name.svg") bytes of SVG, rendered to a PNG of $(wc -c <"$work/$name.png") bytes"
  else
    echo "$world: rsvg-convert did not render the SVG to a PNG"
    failed=1
  fi
done
picture=docs/images/small-world-map.svg
if ! cmp -s "$picture" "$work/small.svg"; then
  echo "$picture is not what map --svg draws for tests/authoring/small; from the top folder:"
  echo "  duskmire-world map --svg $picture tests/authoring/small"
  failed=1
fi
exit $failed
