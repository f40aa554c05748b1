#!/usr/bin/env bash
# Curve tables under ThreadSanitizer, then the state-block and curve-text fuzzers.
# Builds in build-ci-curves/ below the repo root; exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/../.."

root="$(pwd)"
out="$root/build-ci-curves"
jobs="${QS_CI_JOBS:-4}"
export CCACHE_BASEDIR="$root"

echo "== curves: ThreadSanitizer build of the curve tests"
cmake -S "$root" -B "$out/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQS_BUILD_PLUGIN=OFF -DQS_BUILD_TESTS=ON -DQS_SANITIZER=thread > /dev/null
ninja -C "$out/tsan" -j "$jobs" quorp_curves_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    timeout 600 "$out/tsan/tests/curves/quorp_curves_tests"

echo "== curves: libFuzzer targets (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S "$root" -B "$out/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQS_BUILD_PLUGIN=ON -DQS_BUILD_TESTS=OFF -DQS_BUILD_FUZZERS=ON -DQS_SANITIZER=address > /dev/null
ninja -C "$out/fuzz" -j "$jobs" curve_text_fuzzer state_block_fuzzer

seconds="${QS_FUZZ_SECONDS:-60}"
for fuzzer in curve_text state_block; do
    echo "== curves: fuzzing ${fuzzer} for ${seconds} s"
    corpus="$out/fuzz/corpus/$fuzzer"
    mkdir -p "$corpus"
    log="$out/fuzz/${fuzzer}.log"
    # libFuzzer reports every new input; the log keeps that, the run shows only the summary
    # (and the whole end of the log when something was found).
    if (cd "$out/fuzz" && timeout $((seconds + 120)) "$out/fuzz/tests/fuzz/${fuzzer}_fuzzer" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 \
        "$corpus" "$root/tests/fuzz/corpus/$fuzzer") > "$log" 2>&1; then
        grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || tail -n 5 "$log"
    else
        tail -n 80 "$log"
        exit 1
    fi
done
