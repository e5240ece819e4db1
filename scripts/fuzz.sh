#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/fuzz_*.cpp) with clang, AddressSanitizer and
# UBSan in build-fuzz/, then runs each one for a bounded time, starting from its committed
# seed corpus in tests/fuzz/corpus/<name>/. Inputs found on the way go to
# build-fuzz/corpus/<name>/ (the committed seeds stay as they are); a crash leaves its
# input in build-fuzz/artifacts/ and makes the script fail.
#   scripts/fuzz.sh              every target for 60 seconds
#   scripts/fuzz.sh 3600         every target for an hour
#   FUZZ_TARGETS="settings" scripts/fuzz.sh 600    only the named targets
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build="${FUZZ_BUILD:-build-fuzz}"
jobs="${JOBS:-$(nproc)}"

scripts/deps.sh fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZANTORIN_FUZZ=ON -DZANTORIN_WERROR=ON
cmake --build "$build" -j "$jobs" --target fuzzers

targets=()
if [ -n "${FUZZ_TARGETS:-}" ]; then
    for name in $FUZZ_TARGETS; do targets+=("$build/tests/fuzz/fuzz_$name"); done
else
    for fuzzer in "$build"/tests/fuzz/fuzz_*; do
        if [ -f "$fuzzer" ] && [ -x "$fuzzer" ]; then targets+=("$fuzzer"); fi
    done
fi

status=0
for fuzzer in "${targets[@]}"; do
    name="${fuzzer##*/fuzz_}"
    mkdir -p "$build/corpus/$name" "$build/artifacts"
    echo "== fuzz_$name for ${seconds} s"
    # -timeout: a single input that takes this long counts as a hang.
    QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$name-" \
        "$build/corpus/$name" "tests/fuzz/corpus/$name" || status=1
done
exit "$status"
