#!/usr/bin/env bash
# The CLAP plug-in and its tests under AddressSanitizer (with UndefinedBehaviorSanitizer): the
# dlopen test host drives the sanitized .clap, and the wrapper tests run the wrapper in process.
# Builds only those targets, in build-ci-clap/ below the repo root; exits non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/../.."

root="$(pwd)"
out="$root/build-ci-clap"
jobs="${QS_CI_JOBS:-4}"
export CCACHE_BASEDIR="$root"

echo "== clap: AddressSanitizer build of the CLAP plug-in and its tests"
# clang, as the other sanitizer builds use, so that ccache shares the JUCE objects with them.
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQS_BUILD_PLUGIN=ON -DQS_BUILD_TESTS=ON -DQS_SANITIZER=address > /dev/null
ninja -C "$out" -j "$jobs" QuorpSidechain_CLAP clap_host_tests clap_wrapper_tests

# Leaks of the system's font and X libraries are theirs, not ours.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/tests/clap/leak-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run() {
    if [ -n "${DISPLAY:-}" ]; then
        timeout 900 "$@"
    else
        timeout 900 xvfb-run -a "$@"
    fi
}

for program in clap_host_tests clap_wrapper_tests; do
    echo "== clap: ${program}"
    (cd "$out/tests/clap" && run "./${program}" --gtest_brief=1)
done
