#!/usr/bin/env bash
# Installs every Debian package the build and tests need. Idempotent: when all
# are present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang lld libclang-rt-14-dev clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-image-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev libraqm-dev libunibreak-dev
  libpng-dev libjpeg-dev
  libsndfile1-dev
  libcurl4-openssl-dev curl
  nlohmann-json3-dev libcpp-httplib-dev
  libssl-dev openssl
  libsqlite3-dev
  libzip-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  librsvg2-dev libcairo2-dev
  python3
  fonts-noto-cjk fonts-noto-core fonts-dejavu-core
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
