#!/usr/bin/env bash
# Installs the build into scratch prefixes and builds a C program on each
# road a user takes to the library: pkg-config (shared, and --static into a
# wholly static program) and find_package(tabrix) (tabrix::tabrix and
# tabrix::tabrix_static), once with every C compiler given; each program runs.
# The pkg-config file is the same for --prefix and for DESTDIR staging, and
# names the folders it lies in.
#   install_test.sh BUILD CONSUMER_SOURCE CC...
set -euo pipefail
build=$1; src=$2; shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
links_shared() { needed "$1" | grep -q '^libtabrix\.so\.[0-9]*$'; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name tabrix.pc)
pcdir=$(dirname "$pc")
libdir=$(dirname "$pcdir")
readelf -d "$libdir/libtabrix.so" | grep -q 'SONAME.*libtabrix\.so\.[0-9]' || fail "no versioned soname"
test -f "$libdir/libtabrix.a" || fail "no static library"
for h in all.h version.h tabrix.h; do test -f "$prefix/include/tabrix/$h" || fail "tabrix/$h not installed"; done

# pkg-config with only the given folder, none of the machine's.
pkgconf() { local dir=$1; shift; PKG_CONFIG_PATH="" PKG_CONFIG_LIBDIR="$dir" pkg-config "$@" tabrix; }
same_dir() { [ "$(realpath -m "$1")" = "$(realpath -m "$2")" ]; }
same_dir "$(pkgconf "$pcdir" --variable=includedir)" "$prefix/include" || fail "tabrix.pc: includedir is not $prefix/include"
same_dir "$(pkgconf "$pcdir" --variable=libdir)" "$libdir" || fail "tabrix.pc: libdir is not $libdir"

# Staged for packaging (DESTDIR, the configured prefix): the same file, which
# points into the stage.
stage=$work/stage
DESTDIR=$stage cmake --install "$build" >/dev/null
staged=$(find "$stage" -name tabrix.pc)
cmp -s "$pc" "$staged" || fail "tabrix.pc differs between --prefix and DESTDIR installs"
same_dir "$(pkgconf "$(dirname "$staged")" --variable=libdir)" "$(dirname "$(dirname "$staged")")" ||
  fail "staged tabrix.pc does not point into the stage"

declare -A seen
for cc in "$@"; do
  real=$(realpath "$(command -v "$cc")")
  [ -z "${seen[$real]:-}" ] || continue
  seen[$real]=1
  out=$work/$(basename "$cc")
  mkdir -p "$out"
  warn=(-std=c11 -Wall -Wextra -Wpedantic -Werror)
  # shellcheck disable=SC2046
  "$cc" "${warn[@]}" "$src/main.c" $(pkgconf "$pcdir" --cflags --libs) -o "$out/pc_shared"
  LD_LIBRARY_PATH=$libdir "$out/pc_shared" || fail "$cc: pkg-config shared program failed"
  links_shared "$out/pc_shared" || fail "$cc: pkg-config shared program does not use libtabrix.so"
  # shellcheck disable=SC2046
  "$cc" "${warn[@]}" -static "$src/main.c" $(pkgconf "$pcdir" --static --cflags --libs) -o "$out/pc_static"
  "$out/pc_static" || fail "$cc: pkg-config --static program failed"
  [ -z "$(needed "$out/pc_static")" ] || fail "$cc: pkg-config --static program is not static"
  # (the shared library of the staged tree too)
  # shellcheck disable=SC2046
  "$cc" "${warn[@]}" "$src/main.c" $(pkgconf "$(dirname "$staged")" --cflags --libs) -o "$out/staged"
  LD_LIBRARY_PATH=$(dirname "$(dirname "$staged")") "$out/staged" || fail "$cc: program on the staged tree failed"

  cmake -S "$src" -B "$out/cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_C_FLAGS="${warn[*]}" >/dev/null
  cmake --build "$out/cmake" >/dev/null
  "$out/cmake/consumer_shared" || fail "$cc: find_package shared program failed"
  links_shared "$out/cmake/consumer_shared" || fail "$cc: tabrix::tabrix program does not use libtabrix.so"
  "$out/cmake/consumer_static" || fail "$cc: find_package static program failed"
  ! links_shared "$out/cmake/consumer_static" || fail "$cc: tabrix::tabrix_static program uses libtabrix.so"
  echo "$cc: pkg-config shared and --static, find_package shared and static: built and ran"
done

# The installed tools find the installed library by themselves; their manual
# pages are installed with them.
if [ -x "$prefix/bin/tabrix-dump" ]; then
  "$prefix/bin/tabrix-demo-stream" | "$prefix/bin/tabrix-dump" --summary - >/dev/null
  for page in tabrix-dump tabrix-demo-stream; do
    test -f "$prefix/share/man/man1/$page.1" || fail "manual page $page.1 not installed"
  done
fi
echo "installed package usable"
