#!/bin/sh
# The folders form layers, each including only the ones below it:
#   params/, theory/, midi/, quento/, cadenzo/, sound/, assets/   (the shared ground)
#   processor/                                                    (the engine)
#   editor/, app/                                                 (the pages and the program)
# A lower folder that reaches up would tie the engine to the pages, or the sound
# engines to the processor, and the shared library could no longer be read (or
# reused) from the bottom up. The one sanctioned upward step is the processor
# creating its editor. Nothing in these folders includes the tests or the tools.
#
# Every include is resolved to the file it names, as the compiler finds it: beside
# the including file first (quoted includes only), then in the include folder (the
# repo root), so "../processor/X.h" and "./editor/X.h" count as what they reach. An
# include that names no file of the repo is the framework's or the system's.
# The folders checked are the ones the build compiles (MURMEL_SOURCE_DIRS in
# cmake/MurmelSources.cmake): a folder with no layer here, a layer folder that is
# gone, or a tree with nothing to check fails too, so the check cannot pass by
# looking at nothing. Prints every include that breaks a rule and exits 1 if any.
#
# Usage: tools/check-layers.sh [repo root]

root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

ground="params theory midi quento cadenzo sound assets"
engine="processor"
top="editor app"
allowed_upward="processor/MurmelProcessor.cpp editor/Editor.h"

built=$(sed -n 's/^[[:space:]]*set(MURMEL_SOURCE_DIRS[[:space:]]*\(.*\))[[:space:]]*$/\1/p' cmake/MurmelSources.cmake 2>/dev/null)
if [ -z "$built" ]; then
    echo "no MURMEL_SOURCE_DIRS in cmake/MurmelSources.cmake: nothing to check"
    exit 1
fi

problems=""
for dir in $built; do
    case " $ground $engine $top " in
        *" $dir "*) ;;
        *) problems="$problems
$dir/ is built but has no layer in tools/check-layers.sh" ;;
    esac
done
for dir in $ground $engine $top; do
    case " $built " in
        *" $dir "*) [ -d "$dir" ] || problems="$problems
$dir/ is missing" ;;
        *) problems="$problems
$dir/ has a layer but is not built (renamed?)" ;;
    esac
done
if [ -n "$problems" ]; then
    echo "$problems" | sed '/^$/d'
    exit 1
fi

# Every file of the repo (for resolving), then every source file's include lines.
files=$(find . -type f ! -path './.git/*' ! -path './build/*' | sed 's|^\./||')
sources=$(find $built -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' -o -name '*.mm' \) | sort)
if [ -z "$sources" ]; then
    echo "no source files in $built: nothing to check"
    exit 1
fi

printf '%s\n' "$files" | awk -v ground="$ground" -v engine="$engine" -v top="$top" -v allowed="$allowed_upward" '
    function normalised (path,    parts, n, i, out, k, result) {
        n = split (path, parts, "/")
        k = 0
        for (i = 1; i <= n; ++i) {
            if (parts[i] == "" || parts[i] == ".")
                continue
            if (parts[i] == "..") {
                if (k == 0)
                    return ""           # above the repo root
                --k
                continue
            }
            out[++k] = parts[i]
        }
        result = ""
        for (i = 1; i <= k; ++i)
            result = result (i > 1 ? "/" : "") out[i]
        return result
    }
    function layerOf (path,    folder) {
        folder = path
        sub (/\/.*/, "", folder)
        return (folder in layer) ? layer[folder] : -1
    }
    BEGIN {
        n = split (ground, g, " "); for (i = 1; i <= n; ++i) layer[g[i]] = 0
        n = split (engine, e, " "); for (i = 1; i <= n; ++i) layer[e[i]] = 1
        n = split (top, t, " ");    for (i = 1; i <= n; ++i) layer[t[i]] = 2
        split (allowed, a, " ")
        name[0] = "the shared ground"; name[1] = "the engine"; name[2] = "the pages"
    }
    FILENAME == "-" { exists[$0] = 1; next }
    FNR == 1 { ++scanned; here = FILENAME; dir = here; if (! sub (/\/[^\/]*$/, "", dir)) dir = "" }
    /^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/ {
        line = $0
        sub (/^[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", line)
        quoted = substr (line, 1, 1) == "\""
        named = substr (line, 2)
        sub (quoted ? "\".*" : ">.*", "", named)

        target = ""
        if (quoted) {
            candidate = normalised (dir "/" named)
            if (candidate != "" && candidate in exists)
                target = candidate
        }
        if (target == "") {
            candidate = normalised (named)
            if (candidate != "" && candidate in exists)
                target = candidate
        }
        if (target == "")
            next                        # the framework'\''s or the system'\''s
        ++resolved

        from = layerOf (here); to = layerOf (target)
        if (to < 0)
            print here ":" FNR ": includes " target ", which is outside the source folders"
        else if (to > from && ! (here == a[1] && target == a[2]))
            print here ":" FNR ": " name[from] " includes " target " (" name[to] ")"
        else
            next
        ++broken
    }
    END {
        if (scanned == 0 || resolved == 0) {
            print "nothing to check: " scanned + 0 " files, " resolved + 0 " includes of the repo'\''s own files"
            exit 1
        }
        if (broken > 0)
            exit 1
        print "layers ok: " resolved " includes in " scanned " files resolved; none reaches a higher layer but " \
              a[1] " including " a[2] " to create the editor"
    }
' - $sources
