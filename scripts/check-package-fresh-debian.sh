#!/bin/sh
# Installs the Debian package built in build/ into a fresh, minimal Debian 12 (debootstrap, as
# root) and starts the installed album there on its own X display; leaves a screenshot in
# build/screenshots/fresh-debian.png. Takes about a minute and needs Debian's mirror.
# Usage: scripts/check-package-fresh-debian.sh [chroot folder]
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
TARGET="${1:-$ROOT/build/fresh-debian}"
[ "$(id -u)" -eq 0 ] || { echo "run as root (debootstrap and chroot)"; exit 1; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
(cd "$ROOT/build" && cpack -G DEB >/dev/null)
DEB=$(ls "$ROOT"/build/kestrov-album_*.deb | head -n 1)
[ -x "$TARGET/bin/sh" ] || debootstrap --variant=minbase bookworm "$TARGET" http://deb.debian.org/debian
cp "$DEB" "$TARGET/tmp/kestrov-album.deb"
cp /etc/resolv.conf "$TARGET/etc/resolv.conf"
mountpoint -q "$TARGET/proc" || mount -t proc proc "$TARGET/proc"
trap 'umount "$TARGET/proc" 2>/dev/null || true' EXIT
chroot "$TARGET" sh -eu -c '
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/kestrov-album.deb >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xauth x11-apps >/dev/null
  kestrov-album --version
  LANG=en_US.UTF-8 kestrov-album --version | grep -q "Kestrov Photo Album"
  mkdir -p /root/pictures && cd /root/pictures
  Xvfb :77 -screen 0 1280x900x24 >/dev/null 2>&1 & xvfb=$!
  sleep 1
  DISPLAY=:77 kestrov-album & album=$!
  sleep 4
  kill -0 $album
  DISPLAY=:77 xwd -root -silent > /tmp/shot.xwd
  kill $album; wait $album 2>/dev/null || true; kill $xvfb 2>/dev/null || true
'
mkdir -p "$ROOT/build/screenshots"
convert "$TARGET/tmp/shot.xwd" "$ROOT/build/screenshots/fresh-debian.png"
echo "the installed album ran on a fresh Debian 12: build/screenshots/fresh-debian.png"
