#!/usr/bin/env bash
# Builds the Debian package (Release, build/package) with CPack and checks it: lintian, the
# desktop entry with desktop-file-validate, the AppStream metadata and the desktop entry it
# names with appstreamcli validate-tree (without the network: its web addresses are not
# fetched). Prints the package's path last; scripts/package-check.sh installs it in a clean
# Debian root.
# Usage: scripts/package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/package"

bash "$root/scripts/setup-deps.sh" dpkg-dev lintian appstream desktop-file-utils

# Debian's hardening and optimisation flags, as a Debian package build would pass them, with
# every hardening feature on (immediate binding as well).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cd "$root"  # the flags map the source folder's path to "." in the debug information
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
echo "building in $build" >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIPTEST_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j2
rm -f "$build"/kiptest_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/kiptest_*.deb)

echo "== contents" >&2
dpkg-deb --field "$deb" >&2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
echo "== desktop-file-validate" >&2
desktop-file-validate "$tree"/usr/share/applications/*.desktop
echo "== appstreamcli validate-tree" >&2
appstreamcli validate-tree --no-net "$tree" >&2
echo "== lintian" >&2
# Errors fail the build; warnings are printed. Lintian says so when it runs as root.
lintian --fail-on error "$deb" >&2
echo "$deb"
