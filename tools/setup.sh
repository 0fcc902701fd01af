#!/usr/bin/env bash
# Installs the Debian packages that are missing, builds Vantorim Steerhall and
# then either starts the program (run) or runs every test (test); `package`
# builds the Debian package in build-package/ instead and checks it as a Debian
# maintainer would (lintian, hardening-check).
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
  # mkfs.btrfs for the btrfs image the shared-copy (reflink) tests mount as root.
  packages+=(btrfs-progs)
fi
if [ "$mode" = package ]; then
  # lintian checks the package, hardening-check (devscripts) the programs.
  packages+=(dpkg-dev file binutils lintian devscripts)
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
  # Optimised as Debian builds (-O2 with Debian's hardening flags; cpack strips
  # the debug data), without tests, looking for its files only in the
  # installed tree.
  pkgbuild=${VANTORIM_PACKAGE_DIR:-$top/build-package}
  cmake -S "$top" -B "$pkgbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTORIM_BUILD_TESTS=OFF -DVANTORIM_FIND_DATA_IN_BUILD_TREE=OFF -DVANTORIM_HARDEN=ON \
    -DVANTORIM_DEBIAN_PACKAGE=ON
  cmake --build "$pkgbuild"
  rm -f "$pkgbuild"/vantorim_*.deb
  (cd "$pkgbuild" && cpack -G DEB)
  deb=$(ls "$pkgbuild"/vantorim_*.deb)
  echo "$deb"

  # lintian: no error and no warning. Information tags are shown; each one is
  # mended or overridden with its reason in data/debian/lintian-overrides.
  echo "== lintian"
  lintian --info --display-info --fail-on error,warning "$deb"

  # hardening-check: every feature in both programs (the programs from the
  # package, stripped as shipped).
  echo "== hardening-check"
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  dpkg-deb -x "$deb" "$unpacked"
  status=0
  for program in "$unpacked/usr/bin/vantorim" "$unpacked/usr/bin/vantorim-cli"; do
    report=$(hardening-check "$program") || status=1
    echo "$report"
    # Stack clash: hardening-check recognises only the probing loop the
    # compiler emits for frames of unknown size and says "unknown" otherwise.
    # A program with frames of known size above a page probes them page by
    # page (sub $0x1000,%rsp; orq $0x0,(%rsp)): such probes found count as
    # present, none found as missing.
    if grep -q 'Stack clash protection: unknown' <<<"$report"; then
      probes=$(objdump -d --no-show-raw-insn "$program" |
        grep -A1 -E 'sub +\$0x1000,%rsp' | grep -cE 'orq? +\$0x0,\(%rsp\)' || true)
      if [ "$probes" -gt 0 ]; then
        echo " Stack clash protection: yes ($probes page probes of fixed-size frames found)"
      else
        echo " Stack clash protection: no probes found"
        status=1
      fi
    fi
  done
  [ $status -eq 0 ] || { echo "hardening-check: a feature is missing" >&2; exit 1; }
  echo "lintian and hardening-check passed: $deb"
  exit 0
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"

case "$mode" in
  run) exec "$build/src/gui/vantorim" ;;
  test) ctest --test-dir "$build" --output-on-failure -j "$(nproc)" ;;
  *) echo "usage: $0 run|test|package" >&2; exit 2 ;;
esac
