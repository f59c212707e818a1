#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only those missing.
# Safe to run again: with everything present it changes nothing and needs no network.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libsdl2-mixer-dev libx11-dev
    libegl-dev libgles-dev libgl-dev libopengl-dev libegl-mesa0 libgl1-mesa-dri
    libchipmunk-dev
    libfreetype-dev fonts-dejavu-core fonts-liberation2 fonts-open-sans
    libstb-dev libpng-dev libjpeg62-turbo-dev
    clang libclang-rt-dev
    libcurl4-openssl-dev
    libsqlite3-dev
    rapidjson-dev librapidxml-dev
    zlib1g-dev
    openjdk-17-jdk-headless
    lame libmp3lame-dev
    xvfb xauth
    openssl
    tiled
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all packages present"
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
