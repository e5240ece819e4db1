#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing needs, when
# they are missing. Root installs them with apt-get; anyone else is told the
# one command to run.
#   scripts/deps.sh build       compiler, CMake, Qt 6, fonts and the benchmark library;
#                               enough to run the program and its headless tests
#   scripts/deps.sh screenshot  the above, plus the X server and tools for screenshots
#   scripts/deps.sh package     the above build set, plus what CPack needs for the .deb
set -euo pipefail

build_packages=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools
                qt6-serialport-dev qt6-base-private-dev libxcb1-dev libwayland-dev libbenchmark-dev
                fonts-dejavu-core fonts-liberation
                libcanberra-dev sound-theme-freedesktop
                # what the tests talk to: a software modem, a private bus, a Wayland
                # compositor, the desktop-file and AppStream validators, the fuzzers,
                # an X server for the tests that start the program itself, the
                # desktop's link opener and the manual page checker
                iaxmodem dbus-daemon weston qt6-wayland desktop-file-utils appstream
                clang libclang-rt-14-dev xvfb xdg-utils man-db)
screenshot_packages=(xvfb imagemagick xdotool)
package_packages=(dpkg-dev file)

case "${1:-build}" in
    build) wanted=("${build_packages[@]}") ;;
    screenshot) wanted=("${build_packages[@]}" "${screenshot_packages[@]}") ;;
    package) wanted=("${build_packages[@]}" "${package_packages[@]}") ;;
    *) echo "usage: $0 build|screenshot|package" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    # Another install may hold dpkg's lock for a while; wait for it rather than fail.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
