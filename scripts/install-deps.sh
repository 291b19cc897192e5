#!/bin/sh
# Installs the Debian 12 packages the album needs to build, run and test, when they are missing.
# (CPack finds the programs and libraries of the Debian package with `file`, which a minimal
# Debian lacks.)
set -eu

PACKAGES="
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev dpkg-dev file
  desktop-file-utils appstream libglib2.0-bin
  libjpeg62-turbo-dev libturbojpeg0-dev zlib1g-dev
  libgtest-dev googletest librapidcheck-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fontconfig
  qt6-translations-l10n qt6-l10n-tools
  xvfb xauth
  clang libclang-rt-14-dev
  imagemagick libvips-tools poppler-utils
  dbus
  cups printer-driver-cups-pdf libcups2-dev
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
