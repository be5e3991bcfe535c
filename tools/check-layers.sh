#!/bin/sh
# The folders form layers, each including only the ones below it:
#   params/, theory/, midi/, quento/, cadenzo/, sound/   (the shared ground)
#   processor/                                           (the engine)
#   editor/, app/                                        (the pages and the program)
# A lower folder that reaches up would tie the engine to the pages, or the sound
# engines to the processor, and the shared library could no longer be read (or
# reused) from the bottom up. The one sanctioned upward step is the processor
# creating its editor. Prints every include that breaks this and exits 1 if any.
#
# Usage: tools/check-layers.sh [repo root]

root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

# Lines like 'sound/files/InstrumentPack.cpp:5:#include "processor/ParameterIds.h"'.
includesOf() { grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($2)/" $1 2>/dev/null; }

offending=$( {
    includesOf "params theory midi quento cadenzo sound" "processor|editor|app"
    includesOf "processor" "editor|app" | grep -v '^processor/MurmelProcessor\.cpp:[0-9]*:#include "editor/Editor\.h"$'
} )

found=0
if [ -n "$offending" ]; then
    echo "$offending"
    found=1
fi

if [ "$found" -eq 0 ]; then
    echo "layers ok: nothing in params/ theory/ midi/ quento/ cadenzo/ sound/ includes processor/, editor/ or app/;" \
         "processor/ includes editor/ only for createEditor"
fi
exit "$found"
