#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quorvane need.
# Packages already present are left alone; nothing is reinstalled.
# The toolbars and menus take their icons from the desktop's icon theme;
# adwaita-icon-theme supplies them where the desktop's theme has none, and
# libqt6svg6 draws the scalable ones (and the program's own icon).
# desktop-file-validate (desktop-file-utils) checks the installed .desktop file.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-webengine-dev qt6-pdf-dev qt6-multimedia-dev qt6-image-formats-plugins
  qt6-qpa-plugins
  libqscintilla2-qt6-dev libbenchmark-dev
  wamerican fonts-liberation2
  adwaita-icon-theme libqt6svg6 desktop-file-utils
  ccache
)
# make fuzz (scripts/deps.sh fuzz): clang with libFuzzer and the sanitizer runtimes
if [ "${1:-}" = fuzz ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
