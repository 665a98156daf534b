#!/usr/bin/env bash
# Installs the packages, builds the test build with the sanitizers and runs the whole suite.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" build-tests -DCMAKE_BUILD_TYPE=Debug -DVKR_SANITIZE=ON -DVKR_BUILD_TESTS=ON -DVKR_WERROR=ON
ctest --test-dir "$root/build-tests" --output-on-failure -j "$(nproc)" --timeout 600
