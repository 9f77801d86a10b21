#!/usr/bin/env bash
# Installs the built game into a fresh prefix and checks what a desktop and a packager see: the
# program, its baked data, the menu entry and the software centre's file (both validated), the
# icons at their sizes and the manual page; then starts the installed program from elsewhere and
# checks that it read the baked navigation mesh instead of building one.
#
#   install_test.sh <build-dir> <app-id>
set -euo pipefail
build=$1
id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_file() { [ -f "$prefix/$1" ] || fail "missing $1"; }

cmake --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/kerbside" ] || fail "bin/kerbside is missing or not executable"
expect_file "share/applications/$id.desktop"
expect_file "share/metainfo/$id.metainfo.xml"
expect_file "share/man/man6/kerbside.6"
compgen -G "$prefix/share/kerbside/navmesh/navmesh-*.bin" >/dev/null || fail "no baked navigation mesh in share/kerbside/navmesh"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 24 32 48 64 128 256 512; do
  icon="share/icons/hicolor/${size}x${size}/apps/$id.png"
  if [ ! -f "$prefix/$icon" ]; then fail "missing $icon"; continue; fi
  [ "$(png_size "$prefix/$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$prefix/$icon")"
done

grep -q '^Exec=kerbside$' "$prefix/share/applications/$id.desktop" || fail "the menu entry does not start kerbside"
grep -q "^Icon=$id$" "$prefix/share/applications/$id.desktop" || fail "the menu entry names another icon"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate refused the menu entry"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli refused the metainfo"
grep -qF -- 'data\-dir' "$prefix/share/man/man6/kerbside.6" || fail "the manual page lacks the options of --help"
grep -q '^\.TH KERBSIDE "6"' "$prefix/share/man/man6/kerbside.6" || fail "the manual page is not in section 6"

# From another working directory, so nothing is found beside the build tree by accident.
(cd "$work" && "$prefix/bin/kerbside" --headless --scene CityDay --frames 60 --data-dir "$work/data") ||
  fail "the installed program did not run"
if find "$work/data" -name 'navmesh-*.bin' | grep -q .; then
  fail "the installed program built a navigation mesh instead of reading the baked one"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install layout ok"
