#!/usr/bin/env bash
# Starts the standalone program with saved states of several editor scales and checks the size
# of the editor its window holds: 1860 x 1227 at the scale 1.5, exactly 744 x 491 and
# 2170 x 1432 for scales below and above the limits, and the same limit sizes when the window
# is asked for a size below or above them; also that the window can be resized.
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

status=0
fail() {
    echo "$*" >&2
    status=1
}

# The program's own window: other programs on the same display may show one of the same name.
find_window() {
    for candidate in $(xwininfo -root -tree 2>/dev/null | grep '"Quorp Sidechain"' | awk '{print $1}'); do
        if xprop -id "$candidate" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$"; then
            echo "$candidate"
            return
        fi
    done
}

window_size() {
    xwininfo -id "$window" | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w, h}'
}

# Starts the program with the scale stored in its saved state and waits for its window.
start_at_scale() {
    HOME="$home" "$writer" "$1" > /dev/null || { echo "could not write the settings" >&2; exit 1; }
    HOME="$home" "$program" > "$home/output.log" 2>&1 &
    pid=$!
    window=""

    for _ in $(seq 1 200); do
        window="$(find_window)"
        [ -n "$window" ] && return
        sleep 0.1
    done

    echo "no window named Quorp Sidechain appeared" >&2
    cat "$home/output.log" >&2
    exit 1
}

stop() {
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null
    pid=""
}

# Waits until the window is `width` x `height` (a busy machine may show the window before it
# has its final size); says what it is otherwise.
expect_window() {
    local what="$1" width="$2" height="$3"

    for _ in $(seq 1 100); do
        [ "$(window_size)" = "$width $height" ] && return
        sleep 0.1
    done

    fail "$what: the window is $(window_size | sed 's/ / x /'), not $width x $height"
}

# The window's own frame (title bar and border) around the editor, seen at the design size.
start_at_scale 1.0
for _ in $(seq 1 100); do
    read -r width height <<< "$(window_size)"
    [ "$width" -ge 1240 ] && [ "$height" -ge 818 ] && break
    sleep 0.1
done
frame_width=$((width - 1240))
frame_height=$((height - 818))
stop
echo "frame: $frame_width x $frame_height"

# A window that cannot be resized has its minimum size equal to its maximum size.
start_at_scale 1.5
expect_window "stored scale 1.5" $((1860 + frame_width)) $((1227 + frame_height))
hints="$(xprop -id "$window" WM_NORMAL_HINTS)"
minimum="$(echo "$hints" | sed -n 's/.*minimum size: \(.*\)/\1/p')"
maximum="$(echo "$hints" | sed -n 's/.*maximum size: \(.*\)/\1/p')"
echo "size hints: minimum ${minimum:-none}, maximum ${maximum:-none}"
[ -n "$minimum" ] && [ "$minimum" = "$maximum" ] && fail "the window cannot be resized"

xdotool windowsize "$window" 600 300
expect_window "asked for 600 x 300" $((744 + frame_width)) $((491 + frame_height))
xdotool windowsize "$window" 4000 3000
expect_window "asked for 4000 x 3000" $((2170 + frame_width)) $((1432 + frame_height))
stop

for stored in "0.3 744 491" "2.5 2170 1432"; do
    read -r scale width height <<< "$stored"
    start_at_scale "$scale"
    expect_window "stored scale $scale" $((width + frame_width)) $((height + frame_height))
    stop
done

exit "$status"
