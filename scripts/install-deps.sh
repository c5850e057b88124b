#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test Brinewell.
# Only packages that are missing are installed.
set -euo pipefail

build_pkgs=(build-essential cmake qtbase5-dev libsqlitecpp-dev libsqlite3-dev
  libzip-dev zipcmp zipmerge ziptool pkg-config)
run_pkgs=(xvfb xauth)
test_pkgs=(libreoffice-calc-nogui poppler-utils libbenchmark-dev clang-14 libclang-rt-14-dev
  desktop-file-utils python3)

want=("${build_pkgs[@]}" "${run_pkgs[@]}")
if [ "${1:-}" = "--test" ]; then
  want+=("${test_pkgs[@]}")
fi

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
