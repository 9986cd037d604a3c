#!/usr/bin/env bash
# The library exports exactly the engine's classes in namespace plenko (their members, type
# information and virtual tables), the two undecorated identity functions and
# the two logging functions with the level setter and getter, and the random-number functions; nothing else.
set -euo pipefail
library=$1
source_dir=$2

classes=$(grep -rhoE 'class PLENKO_API [A-Za-z0-9_]+' "$source_dir/plenko" | awk '{print $3}' | sort -u)
pattern="^(getName|getVersion|plenko::log\(char const\*, \.\.\.\)|plenko::log1\(char const\*, \.\.\.\)|plenko::setLogLevel\(plenko::LogLevel\)|plenko::getLogLevel\(\)"
pattern+="|plenko::random\(\)|plenko::randomInt\(int, int\)|plenko::randomFloat\(float, float\)"
pattern+="|plenko::setRandomSeed\(unsigned long\)|plenko::getRandomSeed\(\)"
for class in $classes; do
    pattern+="|((non-virtual |virtual )?thunk to )?plenko::${class}::.*|(typeinfo|typeinfo name|vtable) for plenko::${class}"
done
pattern+=")$"

symbols=$(nm -D --defined-only "$library" | awk '$2 != "A" {print $3}' | c++filt | sort -u)
unexpected=$(printf '%s\n' "$symbols" | grep -vE "$pattern" || true)
if [ -n "$unexpected" ]; then
    echo "unexpected exported symbols:"
    printf '%s\n' "$unexpected"
    exit 1
fi
for name in getName getVersion; do
    nm -D --defined-only "$library" | awk '{print $3}' | grep -qx "$name" || { echo "$name is not exported undecorated"; exit 1; }
done
echo "$(printf '%s\n' "$symbols" | wc -l) exported symbols, all of them the engine's"
