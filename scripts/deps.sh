#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the system need. Idempotent: when every
# package is already there it only asks dpkg and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libx11-dev libzip-dev libpugixml-dev libicu-dev zlib1g-dev zipcmp
  xvfb xauth fonts-noto-cjk xdotool xclip x11-apps x11-utils fp-utils xdg-utils xchm desktop-file-utils openbox
  qt6-translations-l10n
  libreoffice-calc-nogui libreoffice-writer-nogui
  python3 python3-openpyxl python3-docx
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
