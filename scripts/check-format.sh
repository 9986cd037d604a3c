#!/usr/bin/env bash
# Lists every tracked C++ file that clang-format (with the root .clang-format)
# would change, and fails if there is any. `scripts/check-format.sh --fix`
# formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c' '*.hpp')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi

# One run over every file; each unformatted place is reported as
# "file:line:column: warning: code should be clang-formatted".
unformatted=$(clang-format --dry-run "${files[@]}" 2>&1 |
    grep -oE '^[^: ]+:[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u || true)
if [ -n "$unformatted" ]; then
    echo "not formatted (scripts/check-format.sh --fix formats them):"
    printf '  %s\n' $unformatted
    exit 1
fi
echo "format check: ${#files[@]} C++ files formatted"
