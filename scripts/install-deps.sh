#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Only missing packages are fetched.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libsqlcipher-dev libssl-dev rapidjson-dev nlohmann-json3-dev
  libcurl4-openssl-dev libzip-dev libplist-dev
  libcpp-httplib-dev googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev
  sqlcipher  # the command-line tool the README opens the player database with
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
