#!/usr/bin/env bash
# The DSP engine's tests under AddressSanitizer and UndefinedBehaviorSanitizer: a small build
# of the plain C++ libraries and the engine tests only, no JUCE.
set -euo pipefail
cd "$(dirname "$0")/../.."

export CCACHE_BASEDIR="$PWD"
build=build-ci-engine

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQS_BUILD_PLUGIN=OFF -DQS_BUILD_TESTS=ON -DQS_BUILD_BENCH=OFF -DQS_SANITIZER=address
cmake --build "$build" --target quorp_engine_tests --parallel "$(nproc)"

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    timeout 900 "$build/tests/engine/quorp_engine_tests" --gtest_brief=1
