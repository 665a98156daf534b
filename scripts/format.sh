#!/usr/bin/env bash
# Lays out C++ sources as .clang-format says: format.sh [--check] [FILE...]
# Every tracked C++ file unless files are named; named files other than C++ sources are left alone. --check rewrites nothing and fails when a file's layout differs,
# naming the file and the lines.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

mode=(-i)
if [ "${1:-}" = "--check" ]; then
  mode=(--dry-run --Werror)
  shift
fi

if [ $# -eq 0 ]; then
  git ls-files -z -- '*.cpp' '*.h'
else
  for file in "$@"; do
    case "$file" in *.cpp | *.h) printf '%s\0' "$file" ;; esac
  done
fi | xargs -0 -r -n 64 -P "$(nproc)" clang-format-14 --style=file "${mode[@]}"
