#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds Vantorim Steerhall and
# then either starts the program (run) or runs every test (test); `package`
# builds the Debian package in build-package/ instead.
set -euo pipefail
mode=${1:-run}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTORIM_BUILD_DIR:-$top/build}

packages=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6opengl6-dev qt6-charts-dev
  qt6-pdf-dev qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev libxkbcommon-dev
  libqt6svg6 qt6-translations-l10n libgtest-dev libgmock-dev libxxhash-dev adwaita-icon-theme hicolor-icon-theme
  fonts-dejavu-core gdu libjpeg-dev libsqlite3-dev)
if [ "$mode" = test ]; then
  packages+=(clang libclang-rt-14-dev xvfb xauth desktop-file-utils appstream tzdata)
  # The peer tools the tests compare with: exiftool (EXIF, IPTC, JPEG headers),
  # lame (MP3 files for the tag and sort tests), id3v2 (ID3 tags), icoutils
  # (wrestool and icotool for the icon extraction), fontTools (TrueType names).
  packages+=(libimage-exiftool-perl lame id3v2 icoutils python3 python3-fonttools)
fi
if [ "$mode" = package ]; then
  packages+=(dpkg-dev file)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ "$mode" = package ]; then
  # Optimised as Debian builds (-O2; cpack strips the debug data), without
  # tests, looking for its data only in the installed tree.
  pkgbuild=${VANTORIM_PACKAGE_DIR:-$top/build-package}
  cmake -S "$top" -B "$pkgbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTORIM_BUILD_TESTS=OFF -DVANTORIM_FIND_DATA_IN_BUILD_TREE=OFF
  cmake --build "$pkgbuild"
  (cd "$pkgbuild" && cpack -G DEB)
  ls "$pkgbuild"/vantorim_*.deb
  exit 0
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"

case "$mode" in
  run) exec "$build/src/gui/vantorim" ;;
  test) ctest --test-dir "$build" --output-on-failure -j "$(nproc)" ;;
  *) echo "usage: $0 run|test|package" >&2; exit 2 ;;
esac
