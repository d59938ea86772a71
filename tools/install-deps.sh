#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, play and test.
set -euo pipefail
packages=(
  g++ cmake make pkg-config ccache
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core
  libopenal-dev libasound2-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3
)
# make fuzz: clang and its libFuzzer runtime, which the plain build never needs.
if [ "${1:-}" = "--fuzz" ]; then packages=(clang-14 libclang-rt-14-dev); fi
# make web: Emscripten, the sources of the libraries it links (apt-get source
# unpacks with dpkg-dev), the fonts and header-only libraries it packs, and
# Chromium with node and npm for the browser tests.
if [ "${1:-}" = "--web" ]; then
  packages=(emscripten dpkg-dev cmake make python3 fonts-dejavu-core nlohmann-json3-dev libcli11-dev chromium)
  # A node from elsewhere (with its own npm) serves as well as Debian's.
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    exit 0
  fi
  echo "error: these packages are missing and installing them needs root: ${missing[*]}" >&2
  echo "run as root, or: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
