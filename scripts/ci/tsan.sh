#!/usr/bin/env bash
# The VST3 and CLAP plug-ins under ThreadSanitizer, driven by their host test programs as
# hosts drive them: the audio thread processing while the message (or main) thread restores
# and saves the state, moves and reads parameters, or opens the editor.
#
# Which tests run: the whole of vst3_host_tests and clap_host_tests, so that every test that
# mixes threads is covered as soon as it is written, wherever it is. The ones written for this
# pass have suite names ending in "WhileProcessing"; QS_TSAN_FILTER (a gtest filter) narrows a
# local run to them, e.g. QS_TSAN_FILTER='*WhileProcessing.*'.
#
# Every ThreadSanitizer report fails the run, except the one in scripts/ci/tsan-suppressions.txt.
# Builds only the two plug-ins and the two host programs, with clang, in build-ci-tsan/ below
# the repo root; exits non-zero on failure. On two cores without a warm ccache the build takes
# about 9 minutes and the two programs 1 to 2 minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."

root="$(pwd)"
out="$root/build-ci-tsan"
jobs="${QS_CI_JOBS:-4}"
filter="${QS_TSAN_FILTER:-*}"
export CCACHE_BASEDIR="$root"

started=$SECONDS
echo "== tsan: ThreadSanitizer build of the VST3 and CLAP plug-ins and their host tests"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQS_BUILD_PLUGIN=ON -DQS_BUILD_TESTS=ON -DQS_BUILD_BENCH=OFF -DQS_SANITIZER=thread > /dev/null
ninja -C "$out" -j "$jobs" QuorpSidechain_VST3 QuorpSidechain_CLAP vst3_host_tests clap_host_tests
echo "== tsan: built in $((SECONDS - started)) s"

# The module's sanitizer calls resolve against the runtime linked into the host program.
export TSAN_OPTIONS="suppressions=$root/scripts/ci/tsan-suppressions.txt print_suppressions=1 second_deadlock_stack=1 history_size=4"

run() {
    if [ -n "${DISPLAY:-}" ]; then
        timeout 900 "$@"
    else
        timeout 900 xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$@"
    fi
}

vst3_tests="$(find "$out/tests/host_vst3" -type f -name vst3_host_tests -perm -u+x | head -n 1)"

for program in "$vst3_tests" "$out/tests/clap/clap_host_tests"; do
    echo "== tsan: $(basename "$program") --gtest_filter=$filter"
    (cd "$(dirname "$program")" && run "$program" --gtest_filter="$filter" --gtest_brief=1)
done

echo "== tsan: done in $((SECONDS - started)) s"
