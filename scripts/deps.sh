#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing needs, when
# they are missing. Root installs them with apt-get; anyone else is told the
# one command to run. Each set is no larger than its job:
#   scripts/deps.sh run         compiler, CMake, Qt 6, fonts, libphonenumber and the sound library:
#                               enough to build the program and run it on a desktop
#   scripts/deps.sh test        the above, plus what the tests talk to and the benchmark library
#   scripts/deps.sh fuzz        the run set, plus clang and its sanitizer and fuzzer runtime
#   scripts/deps.sh screenshot  the run set, plus the X server, a dark theme and the tools
#                               for screenshots
#   scripts/deps.sh package     the run set, plus what CPack needs for the .deb, lintian and
#                               the install check
#   scripts/deps.sh format      the formatter alone, for make format and make format-check
set -euo pipefail

run_packages=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools
              qt6-serialport-dev qt6-base-private-dev libxcb1-dev libwayland-dev
              libfontconfig-dev
              fonts-dejavu-core fonts-liberation
              libphonenumber-dev
              # The sound library alone: its pulse backend would bring a sound server with
              # gstreamer and video codecs. A desktop has the server already, and the
              # package recommends the backend.
              libcanberra-dev sound-theme-freedesktop
              # Wayland sessions run the program natively rather than through XWayland.
              qt6-wayland)
# What the tests talk to: a software modem, the system's modem service (run in its test
# mode on a private bus), a SIP user agent (two of them call each other on loopback), a
# private bus, a Wayland compositor, the desktop-file and AppStream validators, an X
# server for the tests that start the program itself and a tool that clicks in its windows
# there, the desktop's link opener
# and the manual page checker, and logind's stand-in on the private bus (python3-dbusmock);
# and the benchmark library, with the accessibility bus for the window benchmark's run with
# the accessibility bridge on.
test_packages=(iaxmodem modemmanager baresip dbus-daemon weston desktop-file-utils appstream xvfb
               xdotool xdg-utils man-db python3-dbusmock libbenchmark-dev at-spi2-core)
# Debian's default clang, whichever LLVM release that is, with its runtime libraries.
fuzz_packages=(clang libclang-rt-dev)
# The dark picture is taken in a dark desktop theme, GTK's Adwaita dark, as a user would see it.
screenshot_packages=(xvfb imagemagick xdotool qt6-gtk-platformtheme)
# setcap and getcap, for the wake helper's capability in the install check of the package.
package_packages=(dpkg-dev file lintian libcap2-bin)
# The release of clang-format the sources are laid out with.
format_packages=(clang-format-14)

case "${1:-run}" in
    run | build) wanted=("${run_packages[@]}") ;;
    test) wanted=("${run_packages[@]}" "${test_packages[@]}") ;;
    fuzz) wanted=("${run_packages[@]}" "${fuzz_packages[@]}") ;;
    screenshot) wanted=("${run_packages[@]}" "${screenshot_packages[@]}") ;;
    package) wanted=("${run_packages[@]}" "${package_packages[@]}") ;;
    format) wanted=("${format_packages[@]}") ;;
    *) echo "usage: $0 run|test|fuzz|screenshot|package|format" >&2; exit 2 ;;
esac

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# The tests start iaxmodem themselves; its package would also start it at every boot,
# for every user of the machine. Turned off once, here, and left off.
keep_iaxmodem_off_at_boot() {
    [ "$(id -u)" -eq 0 ] && installed iaxmodem || return 0
    if compgen -G '/etc/rc[2-5].d/S*iaxmodem' >/dev/null; then
        update-rc.d iaxmodem disable >/dev/null 2>&1 || true
        echo "deps.sh: iaxmodem's boot service is disabled (the tests start their own modems)" >&2
    fi
}

missing=()
for p in "${wanted[@]}"; do
    installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    # Another install may hold dpkg's lock for a while; wait for it rather than fail.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
    # Installed just now, the daemon was started by its package: that one is ours to stop.
    if [[ " ${missing[*]} " == *" iaxmodem "* ]]; then
        invoke-rc.d iaxmodem stop >/dev/null 2>&1 || true
    fi
fi

if [[ " ${wanted[*]} " == *" iaxmodem "* ]]; then
    keep_iaxmodem_off_at_boot
fi
