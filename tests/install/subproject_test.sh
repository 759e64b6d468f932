#!/usr/bin/env bash
# Builds a project that pulls tabrix in from this tree, once through
# add_subdirectory and once through FetchContent, and runs its program on
# tabrix::tabrix. Such a build holds the library alone: none of tabrix's
# tests, tools, examples, benchmarks or fuzz targets.
#   subproject_test.sh TABRIX_SOURCE PROJECT_SOURCE CC CXX
set -euo pipefail
tabrix=$1; src=$2; cc=$3; cxx=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "subproject test: $*" >&2; exit 1; }
for how in add_subdirectory FetchContent; do
  b=$work/$how
  cmake -S "$src" -B "$b" -DTABRIX_SOURCE="$tabrix" -DHOW="$how" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
  extra=$(cmake --build "$b" --target help | grep -E 'tabrix_tests|tabrix-dump|tabrix-demo-stream|example_|fuzz|bench' || true)
  [ -z "$extra" ] || fail "$how: the build holds more than the library: $extra"
  cmake --build "$b" -j "$(nproc)" >/dev/null
  "$b/consumer" || fail "$how: the program failed"
  echo "$how: library built, program ran"
done
