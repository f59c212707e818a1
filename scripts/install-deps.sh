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

# A fresh machine often runs an apt of its own at boot (the daily update, unattended upgrades). apt-get waits for
# the dpkg lock when DPkg::Lock::Timeout is set, but not for the locks of the package lists and of the download
# cache: a run that meets one of those is tried again, until the same time-out has passed.
LOCK_TIMEOUT=600 # seconds
apt_log=$(mktemp)
trap 'rm -f "$apt_log"' EXIT
apt_get() {
    local deadline=$((SECONDS + LOCK_TIMEOUT)) told=""
    while true; do
        # English messages, so the lock refusal can be told from other failures; sudo keeps neither variable.
        if $SUDO env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout="$LOCK_TIMEOUT" "$@" 2>&1 | tee "$apt_log"; then
            return 0
        fi
        if ! grep -q "Could not get lock" "$apt_log" || [ "$SECONDS" -ge "$deadline" ]; then return 1; fi
        if [ -z "$told" ]; then
            echo "install-deps: another apt holds its lock; waiting for it (up to ${LOCK_TIMEOUT} s)"
            told=1
        fi
        sleep 5
    done
}
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
