#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds Murmel MIDI and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh"
mkdir -p "$root/build"
"$root/tools/build.sh" "$root/build/app" -DMURMEL_BUILD_TESTS=OFF -DMURMEL_BUILD_BENCH=OFF
exec "$root/build/app/MurmelMIDI_artefacts/RelWithDebInfo/Standalone/Murmel MIDI" "$@"
