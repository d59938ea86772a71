#!/usr/bin/env bash
# Plays the browser build (the folder given) by touch in the system's headless
# Chromium. playwright-core comes from npm once, into a folder keyed by
# package.json that later runs reuse; no browser is downloaded.
#   run.sh BUILD-WEB-FOLDER [SCRIPT]   (SCRIPT: another node script to run, e.g. a benchmark)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
game="$(cd "${1:?usage: run.sh BUILD-WEB-FOLDER}" && pwd)"
cache="${WILDMEND_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wildmend-web}"
modules="$cache/node-$(sha256sum "$here/package.json" | cut -c1-16)"
if [ ! -f "$modules/.complete" ]; then
  rm -rf "$modules" && mkdir -p "$modules"
  cp "$here/package.json" "$modules/"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$modules" --no-audit --no-fund --silent
  touch "$modules/.complete"
fi
export NODE_PATH="$modules/node_modules"
script="${2:-$here/play.test.js}"
exec node "$script" "$game"
