#!/usr/bin/env bash
# Takes the README's pictures under a private Xvfb server:
#   scripts/screenshot.sh path/to/zantorin main.png [phone-list.png [main-dark.png]]
# The first is the main window at a first start. The second, when asked for, is
# the phone list window, opened by a click on "Change No." as a user would. The
# third is the main window at a first start again, in GTK's dark Adwaita theme
# (through the toolkit's GTK platform theme, as on a dark desktop).
# Starts and ends its own server and programs, by their process ids.
set -euo pipefail
program=$(realpath "$1")
out=$2
phone_out=${3:-}
dark_out=${4:-}

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 800x600x24 -dpi 96 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
work=$(mktemp -d)
finish() {
    local status=$?
    if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
    kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT
sleep 1
export DISPLAY=$display

# The first window found; taken from the whole list so no pipe is cut short.
first() { printf '%s\n' "${1%%$'\n'*}"; }

# Starts the program at a first start, with the environment given, and waits for its
# window: an empty configuration directory and working directory, so the pictures show
# a first start and no real "Phone.dat" is read; and a bus address that reaches no bus,
# so that an open Zantorin window of the desktop is not raised instead. Sets app and main.
start() {
    rm -rf "$work/config" "$work/run"
    mkdir "$work/config" "$work/run"
    (cd "$work/run" && exec env XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$@" "$program") >/dev/null 2>&1 &
    app=$!
    local windows
    windows=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$app" --name '.')
    main=$(first "$windows")
    sleep 2
}

stop() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
}

# Nothing but the window is drawn on the black root: trimming leaves the window.
shoot_root() {
    import -window root "$work/root.png"
    convert "$work/root.png" -trim +repage "$1"
    echo "wrote $1"
}

start
shoot_root "$out"

if [ -n "$phone_out" ]; then
    # "Change No." sits at 3240, 1080 twips (1095 by 375) in the client area, which
    # is 367 pixels high at 96 dpi; the menu bar takes the rest of the window.
    eval "$(xdotool getwindowgeometry --shell "$main")"
    menu=$((HEIGHT - 367))
    xdotool mousemove --window "$main" $(((3240 + 1095 / 2) / 15)) \
        $((menu + (1080 + 375 / 2) / 15)) click 1
    if ! windows=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$app" \
                       --name '^Phone Number List$'); then
        echo "no window \"Phone Number List\" opened after a click on \"Change No.\"" >&2
        exit 1
    fi
    sleep 1
    import -window "$(first "$windows")" "$phone_out"
    echo "wrote $phone_out"
fi
stop

if [ -n "$dark_out" ]; then
    start QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
    shoot_root "$dark_out"
    stop
fi
