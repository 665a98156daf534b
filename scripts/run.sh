#!/usr/bin/env bash
# Installs the packages that are missing (none: no root needed), builds the program and runs an edition of it from build/bin: the base edition, or the one
# that the first argument names (vkr, qfp, krbox, tk). Every other argument goes on to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
executable=VelmoraKR
case "${1:-}" in
  vkr) shift ;;
  qfp) executable=VelmoraKR-QFP; shift ;;
  krbox) executable=VelmoraKR-KRBOX; shift ;;
  tk) executable=VelmoraKR-TK; shift ;;
esac
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKR_BUILD_TESTS=OFF
exec "$root/build/bin/$executable" "$@"
