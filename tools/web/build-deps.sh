#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_ttf with
# FreeType, SQLite) from Debian's source packages with Emscripten, once, into a
# prefix that later builds reuse. The prefix is keyed by this script's hash, so
# changing the script builds a fresh one beside the old.
#
# Usage: tools/web/build-deps.sh   (prints the prefix folder on its last line)
# WILDMEND_WEB_CACHE: where prefixes are kept (default ~/.cache/wildmend-web).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
hash="$(sha256sum "$0" | cut -c1-16)"
cache="${WILDMEND_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wildmend-web}"
prefix="$cache/prefix-$hash"
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

# emcc runs its tools with the node on the PATH; Debian's packaging finds its
# own modules only through NODE_PATH when that node is not Debian's.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs="${JOBS:-$(nproc)}"
work="$cache/work-$hash"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"

# The source packages of the same archive the machine installs from.
if ! apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
  src=/etc/apt/sources.list.d/wildmend-deb-src.sources
  echo "Adding Debian source entries ($src)" >&2
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$src" ] && grep -q '^Types:.*\bdeb\b' "$f" && sed 's/^Types:.*/Types: deb-src/' "$f"
  done > "$work/src.sources"
  [ -s "$work/src.sources" ] || grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' > "$work/src.list"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  if [ -s "$work/src.sources" ]; then $sudo cp "$work/src.sources" "$src"
  else $sudo cp "$work/src.list" /etc/apt/sources.list.d/wildmend-deb-src.list; fi
  $sudo apt-get update -qq
fi
apt-get source -qq libsdl2 libsdl2-image libsdl2-ttf freetype sqlite3 >/dev/null
dir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

flags=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
       -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
cmake_build() { # source folder, then its switches
  local src="$1"; shift
  emcmake cmake -S "$src" -B "$src/build-web" "${flags[@]}" "$@" >/dev/null
  cmake --build "$src/build-web" -j "$jobs" >/dev/null
  cmake --install "$src/build-web" >/dev/null
}

echo "Building SDL2" >&2
cmake_build "$(dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF

echo "Building FreeType" >&2
cmake_build "$(dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON

echo "Building SDL2_ttf" >&2
cmake_build "$(dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_INSTALL=ON

echo "Building SDL2_image" >&2
# The vendored switch with the stb backend: no libpng or libjpeg to find.
cmake_build "$(dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_INSTALL=ON

echo "Building SQLite" >&2
sq="$(dir sqlite3)"
( cd "$sq" && [ -f sqlite3.c ] || { ./configure -q >/dev/null && make -s sqlite3.c >/dev/null; } )
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$sq/sqlite3.c" -o "$work/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$sq/sqlite3.h" "$prefix/include/"

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
