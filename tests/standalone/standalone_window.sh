#!/usr/bin/env bash
# Starts the standalone program with a saved state whose editor scale is 1.5 and checks that
# its window opens around an editor of 1860 x 1227 and can be resized; then closes it.
#   standalone_window.sh <program> <settings writer>
set -u
program="$1"
writer="$2"

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run under xvfb-run" >&2
    exit 1
fi

home="$(mktemp -d)"
pid=""
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT

HOME="$home" "$writer" 1.5 > /dev/null || { echo "could not write the settings" >&2; exit 1; }

HOME="$home" "$program" > "$home/output.log" 2>&1 &
pid=$!

# The program's own window: other programs on the same display may show one of the same name.
find_window() {
    for candidate in $(xwininfo -root -tree 2>/dev/null | grep '"Quorp Sidechain"' | awk '{print $1}'); do
        if xprop -id "$candidate" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then
            echo "$candidate"
            return
        fi
    done
}

window=""
for _ in $(seq 1 200); do
    window="$(find_window)"
    [ -n "$window" ] && break
    sleep 0.1
done

if [ -z "$window" ]; then
    echo "no window named Quorp Sidechain appeared" >&2
    cat "$home/output.log" >&2
    exit 1
fi

# The window holds the editor at 1860 x 1227 plus the window's own title bar and border. A
# busy machine may show the window before it has its final size, so its size is polled.
holds_the_editor() {
    width="$(xwininfo -id "$window" | awk '/^ *Width:/ {print $2}')"
    height="$(xwininfo -id "$window" | awk '/^ *Height:/ {print $2}')"
    [ "$width" -ge 1860 ] && [ "$width" -le 1880 ] && [ "$height" -ge 1227 ] && [ "$height" -le 1300 ]
}

status=1
for _ in $(seq 1 100); do
    if holds_the_editor; then
        status=0
        break
    fi
    sleep 0.1
done

echo "window $window: ${width} x ${height}"
[ "$status" -eq 0 ] || echo "the window does not hold the editor at the stored scale 1.5" >&2

# A window that cannot be resized has its minimum size equal to its maximum size.
hints="$(xprop -id "$window" WM_NORMAL_HINTS)"
minimum="$(echo "$hints" | sed -n 's/.*minimum size: \(.*\)/\1/p')"
maximum="$(echo "$hints" | sed -n 's/.*maximum size: \(.*\)/\1/p')"
echo "size hints: minimum ${minimum:-none}, maximum ${maximum:-none}"

if [ -n "$minimum" ] && [ "$minimum" = "$maximum" ]; then
    echo "the window cannot be resized" >&2
    status=1
fi

kill -TERM "$pid"
exit "$status"
