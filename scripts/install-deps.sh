#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need.
set -euo pipefail

packages=(
  cmake pkg-config g++ make git
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5sql5-ibase libqt5svg5-dev qt5-style-plugins
  libfbclient2 firebird3.0-server-core firebird3.0-utils firebird-dev
  libcrypto++-dev libboost-date-time-dev libmagic-dev libudev-dev
  libxlsxwriter-dev libarchive-dev libmarble-dev marble-plugins
  breeze-icon-theme gdb openssl
  e2fsprogs mount
  libgtest-dev libgmock-dev googletest
  clang-14 libfuzzer-14-dev libclang-rt-14-dev
  # The layout check of the sources (scripts/format.sh).
  clang-format-14
  xvfb xauth fonts-dejavu-core ccache
  # A real spreadsheet program reads the exported workbook in the tests.
  libreoffice-calc-nogui
  # Profiling the case-bench modes.
  linux-perf
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${packages[@]}"
