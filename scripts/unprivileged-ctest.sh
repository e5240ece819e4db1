#!/usr/bin/env bash
# Runs the tests of a build tree once more as a user who is not root, the way a developer
# without privileges runs them: user nobody, group nogroup, no supplementary groups, with a
# fresh HOME and XDG folders of its own. The build tree must be readable (and its folders
# searchable) by that user; it is not written to.
#   scripts/unprivileged-ctest.sh [build-dir] [ctest arguments...]
# Run by someone who is not root already, it simply runs ctest with the fresh folders.
set -euo pipefail

build="$(realpath "${1:-build}")"
shift || true
[ -f "$build/CTestTestfile.cmake" ] || { echo "$build holds no tests" >&2; exit 2; }

home="$(mktemp -d "${TMPDIR:-/tmp}/zantorin-unprivileged.XXXXXX")"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/runtime" "$home/tmp" \
    "$home/ctest"
chmod 700 "$home/runtime"

run=()
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$home"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi

# ctest writes its logs beside the test file it starts from: a test file of our own in the
# temporary folder takes in the build tree's, which stays untouched.
printf 'subdirs("%s")\n' "$build" >"$home/ctest/CTestTestfile.cmake"
cd "$home/ctest"
"${run[@]}" env -i PATH="$PATH" LANG=C.UTF-8 HOME="$home" USER=nobody LOGNAME=nobody \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home/tmp" \
    QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure "$@"
