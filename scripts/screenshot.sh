#!/usr/bin/env bash
# Takes a picture of the main window under a private Xvfb server:
#   scripts/screenshot.sh path/to/zantorin out.png
# Starts and ends its own server and program, by their process ids.
set -euo pipefail
program=$1
out=$2

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 800x600x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1

# An empty configuration directory, so the picture shows a first start.
config=$(mktemp -d)
DISPLAY=$display XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
app=$!
sleep 3
DISPLAY=$display import -window root /tmp/zantorin-root.png
# Nothing but the window is drawn on the black root: trimming leaves the window.
convert /tmp/zantorin-root.png -trim +repage "$out"
rm -rf "$config" /tmp/zantorin-root.png
echo "wrote $out"
