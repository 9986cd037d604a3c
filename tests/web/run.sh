#!/usr/bin/env bash
# Plays Skimmo's page in headless Chromium (skimmo_web_e2e.py) when the
# browser build is there (scripts/build-web.sh, or $PLENKO_WEB_SITE), and
# skips with one line when it is not. When the web libraries' cache is
# there, the page is built (or brought up to date) first. Needs the desktop run folder
# (build/skimmo) for the desktop's side of the comparisons. Installs
# Debian's chromium, and puppeteer-core from the npm registry into the web
# cache, when missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

site=${PLENKO_WEB_SITE:-$root/build-web/site}
cache=${PLENKO_WEB_CACHE:-$HOME/.cache/plenko-web}
# With the libraries already built, the page itself takes well under a
# minute: it is built (or brought up to date) first.
if [ -z "${PLENKO_WEB_SITE:-}" ] && [ -e "$cache/prefix/.built-xxhash" ]; then
    scripts/build-web.sh
fi
if [ ! -e "$site/index.wasm" ]; then
    echo "web: skipped, no browser build in $site (scripts/build-web.sh makes one)"
    exit 0
fi
scripts/install-deps.sh chromium
node_dir=$cache/node
if ! cmp -s tests/web/package.json "$node_dir/package.json" || [ ! -d "$node_dir/node_modules/puppeteer-core" ]; then
    mkdir -p "$node_dir"
    cp tests/web/package.json "$node_dir/"
    (cd "$node_dir" && npm install --no-audit --no-fund --loglevel=error)
fi
NODE_PATH=$node_dir/node_modules PLENKO_WEB_SITE=$(realpath "$site") PLENKO_SOURCE_DIR=$root \
    PLENKO_RUN_DIR=$root/build/skimmo python3 tests/web/skimmo_web_e2e.py -v
