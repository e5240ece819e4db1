# Sourced by the scripts that check the package `make package` has built.
# built_package BUILD-DIR prints the newest zantorin_*.deb there; with none, it says so in
# the calling script's name and fails.
built_package() {
    local deb
    deb=$(ls -t "$1"/zantorin_*.deb 2>/dev/null | head -n 1) || true
    if [ -z "$deb" ]; then
        echo "$(basename "$0"): no zantorin_*.deb in $1; run make package" >&2
        return 1
    fi
    echo "$deb"
}
