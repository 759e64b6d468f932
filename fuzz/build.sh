#!/usr/bin/env bash
# Builds every fuzz target the way OSS-Fuzz builds a project: with the
# compilers and flags it gives ($CC, $CXX, $CFLAGS, $CXXFLAGS), linked with
# its fuzzing engine ($LIB_FUZZING_ENGINE), into the folder it collects the
# targets from ($OUT), the build itself in $WORK. What is not given: clang,
# AddressSanitizer and UndefinedBehaviorSanitizer with coverage for libFuzzer,
# OUT=build/fuzz/out, WORK=build/fuzz/work.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
: "${CC:=clang}"
: "${CXX:=clang++}"
: "${CFLAGS:=-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link}"
: "${CXXFLAGS:=$CFLAGS}"
: "${LIB_FUZZING_ENGINE:=-fsanitize=fuzzer}"
: "${OUT:=$src/build/fuzz/out}"
: "${WORK:=$src/build/fuzz/work}"

cmake -S "$src" -B "$WORK" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
  -DTABRIX_BUILD_FUZZ=ON -DTABRIX_FUZZ_ENGINE="$LIB_FUZZING_ENGINE" \
  -DTABRIX_BUILD_TESTS=OFF -DTABRIX_BUILD_EXAMPLES=OFF -DTABRIX_BUILD_TOOLS=OFF -DTABRIX_BUILD_BENCH=OFF
cmake --build "$WORK" --target fuzz -j "${TABRIX_JOBS:-$(nproc)}"
mkdir -p "$OUT"
for target in "$src"/fuzz/*.cpp; do
  cp "$WORK/fuzz/fuzz_$(basename "$target" .cpp)" "$OUT/"
done
