#!/usr/bin/env bash
# Checks the package that `make package` has just built with lintian:
#   scripts/lintian.sh [build-dir]
# Every tag is shown, information included; an error fails the command.
set -euo pipefail
build=${1:-build}
. "$(dirname "$0")/built-package.sh"
deb=$(built_package "$build")
echo "== lintian $deb"
lintian --fail-on error --display-info --tag-display-limit 0 "$deb"
echo "lintian: no errors"
