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
  # The input stall probe sends its keys through the X server (gui-bench, the tests of input during case work).
  libx11-dev
  # A window manager and the X property reader: a second start must bring back a window the manager iconified.
  openbox x11-utils
  # A real spreadsheet program reads the exported workbook in the tests.
  libreoffice-calc-nogui
  # Profiling the case-bench modes.
  linux-perf
)

# Only what is missing goes to apt, so that a machine with everything installed needs neither root nor apt.
missing=()
for package in "${packages[@]}"; do
  if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Another install (unattended upgrades on a fresh machine) may hold the package manager's locks: each step waits
# for them up to ten minutes before giving up. The install waits by itself; the list update, whose lock apt does not
# wait for, is tried again until then.
lock_limit=600
lock_wait=(-o DPkg::Lock::Timeout=$lock_limit)
export DEBIAN_FRONTEND=noninteractive
deadline=$((SECONDS + lock_limit))
until "${sudo_cmd[@]}" apt-get "${lock_wait[@]}" update -q; do
  if [ $SECONDS -ge $deadline ]; then
    echo "apt-get update failed for $lock_limit s" >&2
    exit 100
  fi
  sleep 10
done
"${sudo_cmd[@]}" apt-get "${lock_wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
