#!/usr/bin/env bash
# Checks the package that `make package` has just built with lintian:
#   scripts/lintian.sh [build-dir]
# Every tag is shown, information included; an error fails the command.
set -euo pipefail
build=${1:-build}
deb=$(ls -t "$build"/zantorin_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    echo "lintian.sh: no zantorin_*.deb in $build; run make package" >&2
    exit 1
fi
echo "== lintian $deb"
lintian --fail-on error --display-info --tag-display-limit 0 "$deb"
echo "lintian: no errors"
