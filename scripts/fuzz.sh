#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/targets.txt) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs each for a while, seeded from the test
# fixtures its line names. A finding stops the run with a non-zero status; its input is left in
# build-fuzz/findings/<target>/ and its report in build-fuzz/logs/<target>.log.
#   fuzz.sh [--time SECONDS] [--jobs N] [TARGET...]
# SECONDS per target (default 30); N targets at a time (default 2); all targets unless named.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VESTREL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds=30
parallel="${VESTREL_FUZZ_JOBS:-2}"
wanted=()
while [ $# -gt 0 ]; do
    case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --jobs) parallel="$2"; shift 2 ;;
    -*) echo "fuzz: unknown option $1" >&2; exit 2 ;;
    *) wanted+=("$1"); shift ;;
    esac
done

# -O1 keeps the sanitizers' reports readable; assertions stay on. Line tables are all the reports
# need and cost far less to build than full debug information. Only the fuzz targets are built:
# no app, interface, tests, benchmarks or local backend.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
    -DCMAKE_CXX_COMPILER=clang++ -DVESTREL_BUILD_FUZZ=ON -DVESTREL_BUILD_TESTS=OFF -DVESTREL_BUILD_BENCH=OFF \
    -DVESTREL_BUILD_LOCAL_BACKEND=OFF >/dev/null
cmake --build "$build" --target vestrel_fuzz -j "${VESTREL_JOBS:-$(nproc)}"

declare -A seeds=()
order=()
while read -r target globs; do
    case "$target" in ''|'#'*) continue ;; esac
    seeds[$target]="$globs"
    order+=("$target")
done <"$root/fuzz/targets.txt"
[ ${#wanted[@]} -gt 0 ] || wanted=("${order[@]}")

run_target() {
    local target="$1"
    local corpus="$build/corpus/$target" seed="$build/seeds/$target" findings="$build/findings/$target"
    rm -rf "$seed"
    mkdir -p "$corpus" "$seed" "$findings" "$build/logs"
    (cd "$root" && for file in ${seeds[$target]}; do if [ -f "$file" ]; then cp "$file" "$seed/"; fi; done)
    # A fixed zone, as the tests use: readers of local times must not depend on the machine's.
    # libFuzzer ends a slow input itself (-timeout) and the run after -max_total_time; the outer
    # limit ends a target that hangs anywhere else (start-up, the corpus read, the exit), so the
    # step always ends, and such an end counts as a failure.
    local status=0
    TZ=Europe/Istanbul UBSAN_OPTIONS=print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
        timeout --kill-after=10 "$((seconds * 2 + 120))" \
        "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "$seed" >"$build/logs/$target.log" 2>&1 || status=$?
    echo "$status" >"$build/logs/$target.status"
}

failed=()
running=0
for target in "${wanted[@]}"; do
    if [ -z "${seeds[$target]+set}" ]; then
        echo "fuzz: no target $target in fuzz/targets.txt" >&2
        exit 2
    fi
    rm -f "$build/logs/$target.status"
    run_target "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait
for target in "${wanted[@]}"; do
    status="$(cat "$build/logs/$target.status" 2>/dev/null || echo none)"
    if [ "$status" = 0 ]; then
        runs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$' || echo '?')"
        echo "fuzz: $target: $runs inputs in ${seconds}s, no finding"
        continue
    fi
    failed+=("$target")
    if [ "$status" = 124 ] || [ "$status" = 137 ]; then
        echo "fuzz: $target: did not end within $((seconds * 2 + 120))s, stopped" >&2
    else
        echo "fuzz: $target: FINDING, status $status (input in $build/findings/$target/)" >&2
    fi
    tail -n 40 "$build/logs/$target.log" >&2
done
echo "fuzz: $((${#wanted[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
