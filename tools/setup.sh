#!/usr/bin/env bash
# Sets up a Debian 12 machine (as root) for Tavelorium Connect and then either
# runs the app or runs the whole test suite.
#
#   bash tools/setup.sh run      install what is missing, build into build/, run the app
#   bash tools/setup.sh test     install what is missing, build into build-asan/,
#                                build-tsan/ and build-fuzz/, run every test
#   bash tools/setup.sh package  install what is missing, build the Debian package
#                                into build-deb/
#
# Installing never takes anything away: a package that apt could install only
# by removing or replacing an installed one (Debian's pulseaudio on a desktop
# with PipeWire's sound stack, say) is skipped with a message, and the rest is
# installed.
#
# The app is only ever started inside private network namespaces (see
# tests/netlab): "run" pairs it with the phone simulator on a private LAN, so
# nothing is sent on the machine's real network.
set -euo pipefail

mode="${1:-}"
case "$mode" in
    run | test | package) ;;
    *)
        echo "usage: bash tools/setup.sh run|test|package" >&2
        exit 2
        ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="$(nproc 2>/dev/null || echo 2)"
# How many test programs run at once; each runs in a namespace, bus and
# configuration folder of its own. TAV_TEST_JOBS overrides it.
test_jobs="${TAV_TEST_JOBS:-$jobs}"
# What the test command reports at its end: packages apt could not install,
# test programs that tested nothing, and how long each stage took.
left_out=()
not_run=()
stage_names=()
stage_seconds=()

packages=(
    # build
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    libplayerctl-dev libglib2.0-dev libxcb1-dev fonts-manrope librsvg2-bin
)
if [ "$mode" = package ]; then
    # dpkg-shlibdeps finds the libraries' packages
    packages+=(dpkg-dev file)
else
    packages+=(
        # run
        cava pulseaudio pulseaudio-utils dbus iproute2 util-linux xvfb xauth qt6-translations-l10n
        # the demo around "run": a real player with its MPRIS bridge, a generated track
        mpv mpv-mpris ffmpeg
    )
fi
if [ "$mode" = test ]; then
    packages+=(
        # the Debian package's test builds, checks, installs and removes it
        dpkg-dev file lintian
        playerctl sox python3 python3-gi appstream desktop-file-utils
        # the other sound server the spectrum is tested on: PipeWire with its
        # session manager and PulseAudio service
        pipewire pipewire-pulse wireplumber
        # xwininfo, to see which windows the app maps on its X server; xdotool
        # presses real keys in them
        x11-utils xdotool
        # draws the mini player's see-through ring in the screenshots under Xvfb
        xcompmgr
        # the desktops users have: a plain window manager, a Wayland compositor
        # with its screenshot tool, and the accessibility bus a screen reader reads
        openbox sway grim qt6-wayland at-spi2-core python3-pyatspi
        clang libclang-rt-14-dev clang-format
        # firewall rules on the lab's hosts (a host that drops UDP or broadcasts)
        nftables
        # a Debian 13 system of its own, where the project is built and tested again;
        # ImageMagick reads the screenshots of the installed package there
        mmdebstrap imagemagick
        # the Windows stage: cross compilers, wine to run the result, makensis, the Qt archive's packer
        g++-mingw-w64-x86-64-posix wine wine64 nsis zstd
        # cava.exe from Debian's source packages (tools/build-cava-win)
        patch xz-utils debian-archive-keyring
    )
fi

install_missing() {
    local missing=() p
    for p in "${packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ "${#missing[@]}" -gt 0 ] || return 0
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # --no-remove: apt refuses, instead of removing or replacing anything the
    # machine has. When the whole set cannot go in that way, each package is
    # tried alone and the ones that cannot are left out.
    local apt=(apt-get install -qq --no-remove --no-install-recommends)
    local installable=() reason
    if "${apt[@]}" -s "${missing[@]}" >/dev/null 2>&1; then
        installable=("${missing[@]}")
    else
        for p in "${missing[@]}"; do
            if reason="$("${apt[@]}" -s "$p" 2>&1 >/dev/null)"; then
                installable+=("$p")
            else
                left_out+=("$p")
                if [[ "$reason" == *"remove is disabled"* ]]; then
                    echo "== skipped $p: installing it would remove or replace packages this" \
                        "machine has (see: apt-get install -s $p)" >&2
                else
                    echo "== skipped $p: apt cannot install it:" >&2
                    echo "$reason" | sed 's/^/     /' >&2
                fi
            fi
        done
    fi
    if [ "${#installable[@]}" -gt 0 ]; then
        echo "== installing: ${installable[*]}"
        "${apt[@]}" -y "${installable[@]}"
    fi
}

# Rebuilds of the same sources (another clone, a later run) come from ccache:
# paths are taken relative to the tree, so any clone's objects serve another.
configure_and_build() { # dir, cmake args...
    local dir="$1" launcher=()
    shift
    if command -v ccache >/dev/null 2>&1; then
        export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$root" -B "$root/$dir" -G Ninja "${launcher[@]}" "$@"
    cmake --build "$root/$dir" -j "$jobs"
}

clang_configure_and_build() { CC=clang CXX=clang++ configure_and_build "$@"; }

run_app() {
    configure_and_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_BUILD_TESTS=OFF
    echo "== starting Tavelorium Connect on a private test LAN, paired with the phone simulator,"
    echo "   following an mpv that plays a generated track on a private sound server"
    echo "   (everything the 'phone' receives is written to $root/build/phone-sim.log)"
    TAV_PHONE_LOG="$root/build/phone-sim.log" "$root/tools/run-in-lab.sh" "$root/build"
}

# stage NAME CMD...: runs one stage of the test command and keeps its time.
# A stage that fails ends the command (set -e); the times printed on exit
# then show it as the last one, unfinished.
stage() {
    local started=$SECONDS
    stage_names+=("$1")
    stage_seconds+=(-1)
    shift
    "$@"
    stage_seconds[-1]=$((SECONDS - started))
}

print_stage_times() {
    [ "${#stage_names[@]}" -gt 0 ] || return 0
    local i
    echo "== stage times on this machine ($(nproc) cores, $test_jobs test jobs):"
    for i in "${!stage_names[@]}"; do
        if [ "${stage_seconds[$i]}" -ge 0 ]; then
            printf '   %-20s %5d s\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
        else
            printf '   %-20s   did not finish\n' "${stage_names[$i]}"
        fi
    done
    printf '   %-20s %5d s\n' "whole command" "$SECONDS"
}

# run_ctest DIR PLATFORM [CTEST ARGS...]: ctest in DIR; then every test it
# did not run that tests/expected-skips does not list for PLATFORM is named
# (tools/check-not-run) and fails the command at its end.
run_ctest() {
    local dir="$1" platform="$2" status=0 report
    shift 2
    (cd "$root/$dir" && "$@" 2>&1 | tee ctest-output.log) || status=$?
    if ! report="$("$root/tools/check-not-run" "$root/$dir" "$platform")"; then
        echo "$report"
        not_run+=("$report")
    fi
    return "$status"
}

# The verdict on what did not run; after the stages, so their results show.
check_everything_ran() {
    local status=0 item
    if [ "${#left_out[@]}" -gt 0 ]; then
        echo "== FAILED: packages the tests need were left out: ${left_out[*]}" >&2
        echo "   (the tests that need them could not test what they are for)" >&2
        status=1
    fi
    if [ "${#not_run[@]}" -gt 0 ]; then
        echo "== FAILED: test programs that tested nothing:" >&2
        for item in "${not_run[@]}"; do echo "$item" | sed 's/^/   /' >&2; done
        echo "   (a skip is not a pass: list a skip that is expected on a platform in" \
            "tests/expected-skips, with its reason)" >&2
        status=1
    fi
    return "$status"
}

run_tests() {
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
    export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    # Qt itself is not instrumented: races seen only inside it (QtTest's watchdog
    # thread, for one) are not ours to judge.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:die_after_fork=0:suppressions=$root/tools/sanitizers/tsan.supp"

    local ctest=(ctest --output-on-failure --timeout 600 -j "$test_jobs")

    echo "== build and test with AddressSanitizer and UBSan (build-asan/)"
    stage "asan build" configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug \
        -DTAV_SANITIZE=address,undefined -DTAV_WERROR=ON
    stage "asan tests" run_ctest build-asan linux "${ctest[@]}"

    echo "== threaded parts under ThreadSanitizer (build-tsan/)"
    stage "tsan build" configure_and_build build-tsan -DCMAKE_BUILD_TYPE=Debug -DTAV_SANITIZE=thread \
        -DTAV_SUBSYSTEMS="prefs;link;capture;media;shell;widgets;player" \
        -DTAV_EXTRAS="assets;translations" -DTAV_TEST_DIRS="link;capture;media;player;common"
    stage "tsan tests" run_ctest build-tsan linux "${ctest[@]}" -LE needs-app

    echo "== fuzzers (build-fuzz/)"
    stage "fuzz build" clang_configure_and_build build-fuzz \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_BUILD_FUZZERS=ON -DTAV_BUILD_TESTS=OFF \
        -DTAV_SANITIZE=address,undefined -DTAV_SUBSYSTEMS="prefs;link" -DTAV_EXTRAS=""
    stage "fuzzers" run_ctest build-fuzz linux "${ctest[@]}"

    # Debian 13 (Qt 6.8, cava 0.10) in a system of its own, made once and
    # cached outside the clone (tools/debian-system).
    stage "debian 13" "$root/tools/test-in-debian-system" trixie "$root/build-trixie"
    # The package that tst_deb_package built, installed in bare Debian 12 and
    # 13 systems, with a phone-sim built without sanitizers for them.
    stage "package in debian 12 and 13" package_in_systems
    run_windows_stage
    check_everything_ran
}

# The Windows build against the prepared Qt (docs/windows.md), its tests under
# wine and a silent install and uninstall of its installer. The Qt archive is
# made once, outside CI, by build-qt-mingw.sh; without it the stage is skipped.
run_windows_stage() {
    local archive="${TAV_WINDOWS_QT_ARCHIVE:-$root/../shared/windows/qt6.4.2-mingw-x86_64.tar.zst}"
    if [ ! -f "$archive" ]; then
        stage_names+=("windows (SKIPPED)")
        stage_seconds+=(0)
        echo "== Windows stage SKIPPED: no prepared Qt archive at $archive"
        echo "   (set TAV_WINDOWS_QT_ARCHIVE, or see docs/windows.md for build-qt-mingw.sh)"
        return 0
    fi
    echo "== Windows cross build, its tests under wine, the installer (build-win/)"
    local name qt
    name="$(basename "$archive" .tar.zst)"
    qt="$root/build-win-qt/$name"
    if [ ! -d "$qt" ] || [ "$archive" -nt "$qt" ]; then
        rm -rf "$root/build-win-qt" && mkdir -p "$root/build-win-qt"
        tar -C "$root/build-win-qt" -I zstd -xf "$archive"
    fi
    # The installer's cava.exe, from Debian's sources; cached outside the clone.
    stage "cava for windows" "$root/tools/build-cava-win" "$root/build-win-cava"
    stage "windows build" configure_and_build build-win \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_BUILD_TYPE=Release -DTAV_WERROR=ON \
        -DTAV_WINDOWS_CAVA_DIR="$root/build-win-cava"
    # The window tests take turns on the suite's one display (a resource
    # lock); the others run beside them.
    stage "wine tests" run_ctest build-win wine \
        "$root/tests/wine/wine-suite" "$root/build-win" "$qt" --output-on-failure --timeout 300 \
        -j "$test_jobs"
    stage "installer check" "$root/tests/wine/installer-check" "$root/build-win"
    stage "wine lab" "$root/tests/wine/lab-check" "$root/build-win" "$root/build-asan/bin/phone-sim"
}

package_in_systems() {
    local deb out="$root/build-package-systems"
    deb="$(ls -t "$root"/build-asan/deb-package/tavelorium-connect_*_amd64.deb | head -n 1)"
    configure_and_build build-phone-sim -DCMAKE_BUILD_TYPE=Release -DTAV_BUILD_TESTS=OFF \
        -DTAV_SUBSYSTEMS="prefs;link" -DTAV_EXTRAS="tools"
    # What the build trees draw, to hold the installed programs to: this
    # machine's (Debian 12) and the Debian 13 stage's.
    mkdir -p "$out"
    "$root/tests/package/lab-screenshot" "$root/build-asan/bin/tavelorium-connect" \
        "$root/build-asan/bin/phone-sim" "$out/bookworm-reference.xwd"
    "$root/tools/debian-system" trixie "$root/build-trixie" /src/tests/package/lab-screenshot \
        /build/bin/tavelorium-connect /build/bin/phone-sim /build/reference.xwd
    mv "$root/build-trixie/build/reference.xwd" "$out/trixie-reference.xwd"
    "$root/tests/package/package-in-systems" "$deb" "$root/build-phone-sim/bin/phone-sim" "$out"
}

build_package() {
    local deb
    deb="$("$root/tools/build-deb.sh" "$root/build-deb" | tail -n 1)"
    echo "== built $deb"
    echo "   install it with:  apt install $deb"
}

case "$mode" in
    run) install_missing; run_app ;;
    test)
        trap print_stage_times EXIT
        stage "packages" install_missing
        run_tests
        ;;
    package) install_missing; build_package ;;
esac
