#!/usr/bin/env bash
# Installs the packages, builds the program and runs it from build/bin.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVKR_BUILD_TESTS=OFF
exec "$root/build/bin/VelmoraKR" "$@"
