#!/usr/bin/env bash
# Installs the package that `make package` has just built into a fresh, empty root and
# checks what its maintainer script does there: the wake helper gets the file capability
# cap_wake_alarm=ep (and is not setuid), and a purge takes the helper away again.
#   scripts/package-install-check.sh [build-dir]
# dpkg runs the script without a chroot, with DPKG_ROOT naming the root; the package's
# dependencies are not installed there. Needs root (the root's files belong to root) and
# getcap from libcap2-bin.
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/built-package.sh"
deb=$(built_package "$build")
if [ "$(id -u)" -ne 0 ]; then
    echo "package-install-check.sh: needs root to install into a fresh root" >&2
    exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/zantorin-root.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root
log=$work/dpkg.log
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg_root=(dpkg --root="$root" --force-script-chrootless --force-depends --log=/dev/null)
helper=/usr/libexec/zantorin/zantorin-wake

echo "== dpkg -i $deb into $root"
# It tells of every dependency it leaves out: that goes to the log, shown on a failure.
"${dpkg_root[@]}" -i "$deb" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
capability=$(getcap "$root$helper")
echo "getcap: $capability"
case $capability in
    *" cap_wake_alarm=ep") ;;
    *) echo "package-install-check.sh: the helper has no cap_wake_alarm=ep" >&2; exit 1 ;;
esac
if [ -u "$root$helper" ] || [ -g "$root$helper" ]; then
    echo "package-install-check.sh: the helper is setuid or setgid" >&2
    exit 1
fi

echo "== dpkg --purge zantorin"
"${dpkg_root[@]}" --purge zantorin >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
if [ -e "$root$helper" ] || [ -n "$(find "$root/usr" -type f 2>/dev/null)" ]; then
    echo "package-install-check.sh: files are left after the purge" >&2
    exit 1
fi
echo "install check: the helper had its capability, and the purge took it away"
