#!/usr/bin/env bash
# The engine's floors, lowest first: base/, then node/, render/, audio/,
# network/, storage/ and action/, then devtools/. In base/ only the sources
# that make, run and end the engine (the application's, its frame loop's,
# the desktop's and the browser's, and the director's) include a floor above
# it, and only they include devtools/. Prints every
# include that breaks this and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

above='(node|render|audio|network|storage|action|devtools)'
status=0
composition_root='^plenko/base/(application[a-z_0-9]*|director|internal/frameloop|internal/web/frameloop)\.cpp:'

found=$(grep -rnE "#include [<\"](plenko/)?${above}/" plenko/base | grep -vE "$composition_root" || true)
if [ -n "$found" ]; then
    echo "base/ includes a floor above it outside the application and the director:"
    echo "$found"
    status=1
fi
found=$(grep -rnE '#include [<"](plenko/)?devtools/' plenko --exclude-dir=devtools | grep -vE "$composition_root" || true)
if [ -n "$found" ]; then
    echo "a floor under devtools/ includes it:"
    echo "$found"
    status=1
fi
[ $status -eq 0 ] && echo "floor check: every include points down"
exit $status
