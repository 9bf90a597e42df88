#!/usr/bin/env bash
# Builds the Debian package of Tavelorium Connect: a release build for /usr
# with Debian's hardening flags, packed by CPack. Prints the package's path
# as its last line.
#
#   bash tools/build-deb.sh [BUILD_DIR]      (default: build-deb/)
#
# Needs the build packages that `bash tools/setup.sh package` installs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-deb}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

# Debian's compiler and linker flags (stack protector, fortified functions,
# read-only relocations bound at start), as dpkg-buildpackage would set them;
# from the source folder, so its paths are mapped out of the binary.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DTAV_BUILD_TESTS=OFF -DTAV_EXTRAS="assets;translations" \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_SYSCONFDIR=/etc -DTAV_LINK_SYSTEM_FONT=ON >&2
cmake --build "$build" -j "$jobs" >&2
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >&2)
ls "$build"/*.deb
