#!/usr/bin/env bash
# Writes shell/startup-order.ld: the program's functions that run from its start until the
# window has ticked a few seconds, which the link places together at the head of the code.
# The start then touches a few pages of the program's code instead of all of them; the
# rest is read in only when a dial, a dialog or the phone list first needs it. A function
# added since the list was written lands with the rest, and a name that is gone matches
# nothing, so an old list costs resident pages, never correctness.
#   scripts/startup-order.sh [build]   after `make build` (build is $(BUILD), build unless named)
# It runs the program under valgrind's call counter on a private X server with a private
# session bus and a temporary home (scripts/deps.sh profile installs them), and ends both by
# their pid. KEEP=1 keeps its temporary folder, with the call counts, and names it.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
build=${1:-build}
program=$build/bin/zantorin
output=shell/startup-order.ld
seconds=${STARTUP_ORDER_SECONDS:-40}

[ -x "$program" ] || { echo "startup-order.sh: build the program first ($program)" >&2; exit 1; }
for tool in valgrind Xvfb dbus-daemon nm; do
    command -v "$tool" >/dev/null ||
        { echo "startup-order.sh: $tool is missing (scripts/deps.sh profile)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
bus=
finish() {
    local status=$?
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    [ -n "$bus" ] && kill "$bus" 2>/dev/null
    [ -n "${KEEP:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
    exit "$status"
}
trap finish EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "startup-order.sh: Xvfb did not start" >&2; exit 1; }
display=:$(cat "$work/display")
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" 2>/dev/null &
bus=$!
for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.1; done
mkdir -p "$work/home/config"

(cd "$work" && env DISPLAY="$display" QT_QPA_PLATFORM=xcb \
    DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus")" HOME="$work/home" \
    XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/home" \
    timeout -s TERM "$seconds" valgrind --tool=callgrind --demangle=no \
    --callgrind-out-file="$work/calls" "$OLDPWD/$program" >/dev/null 2>&1) || true
[ -s "$work/calls" ] || { echo "startup-order.sh: the program did not run" >&2; exit 1; }

nm --defined-only "$program" | awk '$2 ~ /^[tTwW]$/ { print $1, $3 }' >"$work/defined"
# Every function the call counter saw in the program itself ("ob=" names the object, "fn="
# the function; both are given in full once and by number after that). The call counter
# names no object for code outside the program's .text section, as the placed functions are
# after a first run: those count as well, being kept to the program's own names below.
awk -v program="$(realpath "$program")" '
    /^c?(ob|fn)=\(/ {
        eq = index($0, "="); key = substr($0, 1, eq - 1)
        shut = index($0, ")"); id = substr($0, eq + 2, shut - eq - 2)
        text = substr($0, shut + 2)
        if (key ~ /ob$/) {
            if (text != "") object[id] = text
            if (key == "ob") current = object[id]
        } else {
            if (text != "") name[id] = text
            if (key == "fn" && (current == program || current == "???")) print name[id]
        }
    }' "$work/calls" | sort -u >"$work/ran"

{
    echo "/* The functions that run at start, first in the program's code."
    echo " * Written by scripts/startup-order.sh; run it again after larger changes. */"
    echo "SECTIONS"
    echo "{"
    echo "    .text.first :"
    echo "    {"
    # Every name at the address of one that ran: the section is named after one of them
    # (a constructor's complete and base object names are one function, for instance).
    awk 'NR == FNR { ran[$1] = 1; next }
         { names[$1] = names[$1] " " $2; if ($2 in ran) hit[$1] = 1 }
         END { for (a in hit) print substr(names[a], 2) }' "$work/ran" "$work/defined" |
        tr ' ' '\n' | grep -v '^_GLOBAL__sub_I_' | sort -u | sed 's/.*/        *(.text.&)/'
    # The thunks of the interfaces' functions, a few bytes each, which the call counter
    # counts in the functions they enter.
    echo "        *(.text._ZThn* .text._ZTv*)"
    # The C runtime's start code and the static constructors.
    echo "        *crt*.o(.text)"
    echo "        *(.text.startup .text.startup.*)"
    echo "    }"
    echo "}"
    echo "INSERT BEFORE .text;"
} >"$output"
echo "startup-order.sh: $(grep -c '^        \*(\.text\.[^s]' "$output") functions in $output"
