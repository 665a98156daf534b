#!/usr/bin/env bash
# The edition executables, our libraries and the plug-ins copied out of the build tree, as an install copies them:
# every library of ours that they need is found in the copy, and nothing in them names the build tree.
#   RelocatedProgramTest.sh BIN_DIR EXECUTABLE...
set -euo pipefail
bin=$1
shift
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir "$copy/plugins"
cp "$@" "$bin"/*.so "$copy/"
cp "$bin"/plugins/*.so "$copy/plugins/"

status=0
for file in "$copy"/* "$copy"/plugins/*; do
  [ -f "$file" ] || continue
  if readelf -d "$file" | grep -E '\((RPATH|RUNPATH)\)' | grep -qF "$bin"; then
    echo "FAIL: $(basename "$file") has a search path in the build tree: $(readelf -d "$file" | grep -E 'R(UN)?PATH')"
    status=1
  fi
  resolved=$(ldd "$file")
  if grep -F "not found" <<<"$resolved"; then
    echo "FAIL: $(basename "$file") misses a library in the copy"
    status=1
  fi
  if grep -F "$bin/" <<<"$resolved"; then
    echo "FAIL: $(basename "$file") loads a library from the build tree"
    status=1
  fi
  for ours in "$bin"/*.so; do
    name=$(basename "$ours")
    found=$(awk -v name="$name" '$1 == name && $2 == "=>" { print $3 }' <<<"$resolved")
    if [ -n "$found" ] && [ "$(realpath "$found")" != "$(realpath "$copy/$name")" ]; then
      echo "FAIL: $(basename "$file") does not take $name from the copy"
      status=1
    fi
  done
done
exit $status
