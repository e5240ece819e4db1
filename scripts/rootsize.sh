#!/usr/bin/env bash
# Measures what `make run` costs on a fresh Debian: makes a minimal root with
# debootstrap in a temporary folder, copies the committed sources into it, runs
# `make run` there (which installs the run set, builds, and then stops at the
# missing display), and prints the sizes of the root before and after.
#   scripts/rootsize.sh [suite [commit]]   as root, with debootstrap installed
# The commit (HEAD unless named) is the one whose `make run` is measured. Nothing
# outside the temporary folder is changed; it is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
suite=${1:-bookworm}
commit=${2:-HEAD}
jobs=${JOBS:-6}

if [ "$(id -u)" -ne 0 ]; then
    echo "rootsize.sh: needs root for debootstrap and chroot" >&2
    exit 1
fi
command -v debootstrap >/dev/null || { echo "rootsize.sh: debootstrap is not installed" >&2; exit 1; }

root=$(mktemp -d /var/tmp/zantorin-root.XXXXXX)
finish() {
    local status=$?
    mountpoint -q "$root/proc" && umount "$root/proc"
    rm -rf --one-file-system "$root" "$root.log"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

bytes() { du -sxB1 "$1" | cut -f1; }
mib() { awk -v b="$1" 'BEGIN {printf "%.0f MiB", b / 1048576}'; }
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "== debootstrap --variant=minbase $suite"
debootstrap --variant=minbase "$suite" "$root" >"$root.log" 2>&1 || { cat "$root.log" >&2; exit 1; }
mount -t proc proc "$root/proc"
in_root apt-get clean
fresh=$(bytes "$root")

mkdir "$root/src"
git archive "$commit" | tar -x -C "$root/src"
# A fresh Debian has no make; it is the one thing to install by hand before `make run`.
in_root apt-get -qq update
in_root apt-get -qq install -y --no-install-recommends make >/dev/null
echo "== make run ($(git rev-parse --short "$commit"))"
if in_root make -C /src run JOBS="$jobs" >"$root.log" 2>&1; then
    echo "rootsize.sh: make run went on past the missing display" >&2
    exit 1
fi
tail -n 3 "$root.log"
total=$(bytes "$root")
checkout=$(bytes "$root/src")
build=$(bytes "$root/src/build")
cache=$(bytes "$root/var/cache/apt/archives")

echo "fresh minimal root:                      $(mib "$fresh")"
echo "after make run, all of it:               $(mib "$total")"
echo "  the checkout with its build tree:      $(mib "$checkout") (build tree $(mib "$build"))"
echo "  apt's downloaded packages:             $(mib "$cache")"
echo "  the root without checkout and cache:   $(mib $((total - checkout - cache)))"
echo "  installed packages:                    $(in_root dpkg-query -W -f='.\n' | wc -l)"
echo "the largest installed packages (KiB):"
in_root dpkg-query -W -f='${Installed-Size}\t${Package}\n' | sort -rn | head -n 15
# The program's beep needs the sound library, not a sound server or codecs to go with it.
heavy=$(in_root dpkg-query -W -f='${db:Status-Abbrev}${Package}\n' |
        awk '/^ii/ {print $2}' | grep -E '^(pulseaudio|gstreamer|libgstreamer|libavcodec|libx265)' || true)
if [ -n "$heavy" ]; then
    echo "rootsize.sh: make run installed a sound server or codecs:" $heavy >&2
    exit 1
fi
