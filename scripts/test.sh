#!/usr/bin/env bash
# Installs what is missing, builds everything with the tests, runs them, then runs the extra
# sanitizer and fuzzing passes under scripts/ci/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$PWD"
jobs="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQS_BUILD_TESTS=ON -DQS_BUILD_BENCH=ON
cmake --build build --parallel "$jobs"

# Editor and standalone tests need an X display; one virtual display serves the whole run.
# -noreset: without it the server resets whenever its last client leaves, and a test that
# connects during the reset finds no display.
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
    ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600

for extra in scripts/ci/*.sh; do
    [ -e "$extra" ] || continue
    echo "== $extra"
    bash "$extra"
done
