#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a program against it,
# once through find_package(tabrix) and once through pkg-config.
set -euo pipefail
build=$1; src=$2; cc=${3:-cc}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
lib=$(ls "$work"/prefix/lib*/libtabrix.so.* | head -1)
readelf -d "$lib" | grep -q 'SONAME.*libtabrix.so.[0-9]' || { echo "no versioned soname"; exit 1; }
test -f "$work"/prefix/include/tabrix/all.h
cmake -S "$src" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_C_COMPILER="$cc" >/dev/null
cmake --build "$work/consumer" >/dev/null
LD_LIBRARY_PATH=$(dirname "$lib") "$work/consumer/consumer"
pcdir=$(dirname "$(ls "$work"/prefix/lib*/pkgconfig/tabrix.pc)")
flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --define-variable=prefix="$work/prefix" --cflags --libs tabrix)
# shellcheck disable=SC2086
"$cc" -std=c11 -Wall -Wextra -Wpedantic -Werror "$src/main.c" $flags -o "$work/pc_consumer"
LD_LIBRARY_PATH=$(dirname "$lib") "$work/pc_consumer"
# The installed tools find the installed library by themselves.
if [ -x "$work/prefix/bin/tabrix-dump" ]; then
  "$work/prefix/bin/tabrix-demo-stream" "$work/demo.ts"
  "$work/prefix/bin/tabrix-dump" --summary "$work/demo.ts" >/dev/null
fi
echo "installed package usable"
