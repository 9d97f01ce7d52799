#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those
# that are missing. Runs as root or through sudo.
#   install-deps.sh           what the programs and the tests build and run with
#   install-deps.sh --tests   also what only the tests use (LibreOffice, which
#                             opens the exported RTF documents; clang-format,
#                             which checks the sources' layout; dpkg-dev,
#                             fakeroot, desktop-file-utils and lintian, which
#                             build and check the .deb; nginx-light, which
#                             serves a published folder)
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libexpat1-dev libzip-dev
    libgtest-dev libbenchmark-dev
    fonts-liberation xvfb python3 poppler-utils
    libqrencode-dev libcli11-dev zlib1g-dev
    openjdk-17-jdk-headless libpdfbox2-java
)
if [ "${1:-}" = "--tests" ]; then
    packages+=(libreoffice-writer-nogui clang-format nginx-light)
    # the package stage: the .deb is built (dpkg-dev, fakeroot) and checked
    packages+=(dpkg-dev fakeroot desktop-file-utils lintian)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
