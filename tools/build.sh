#!/usr/bin/env bash
# Configures and builds one build folder: tools/build.sh DIR [extra cmake arguments...]
# MURMEL_SOURCE picks another top-level project to configure (default: this repo).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
source="${MURMEL_SOURCE:-$root}"

export CCACHE_SLOPPINESS=time_macros CCACHE_BASEDIR="$(dirname "$root")" CCACHE_NOHASHDIR=1
mkdir -p "$(dirname "$dir")"
cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > "$dir.configure.log" 2>&1 \
    || { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "$(nproc)"
