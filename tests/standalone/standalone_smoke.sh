#!/usr/bin/env bash
# Starts the standalone program with a private home folder, lets it run for a few seconds and
# checks that it is still alive; then closes it.
set -u
program="$1"
seconds="${2:-5}"

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run under xvfb-run" >&2
    exit 1
fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

HOME="$home" "$program" > "$home/output.log" 2>&1 &
pid=$!
sleep "$seconds"

if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "the standalone program exited early with status $?" >&2
    cat "$home/output.log" >&2
    exit 1
fi

kill -TERM "$pid"
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -KILL "$pid" 2>/dev/null || true
echo "the standalone program ran for ${seconds} s"
exit 0
