#!/usr/bin/env bash
# Starts the built application as a new user would (a private Xvfb, a private JACK
# server with the dummy driver, an empty home folder), touches nothing, and reports
# the share of one core that the application's process used over a stretch at rest.
#
#   tools/measure-idle-cpu.sh [BUILD_DIR] [SECONDS]     (defaults: build/release, 20)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
seconds="${2:-20}"
settle=5

app="$(find "$build/MurmelMIDI_artefacts" -type f -name 'Murmel MIDI' -perm -u+x | head -n 1)"
[[ -n "$app" ]] || { echo "the application is not built in $build" >&2; exit 1; }
for tool in Xvfb jackd jack_wait xdotool; do
    command -v "$tool" > /dev/null || { echo "missing $tool (packages xvfb jackd2 xdotool)" >&2; exit 1; }
done

work="$(mktemp -d)"
pids=()
cleanup()
{
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do
        kill "${pids[i]}" 2> /dev/null || true
        wait "${pids[i]}" 2> /dev/null || true
    done
    [[ -n "${MURMEL_KEEP_LOGS:-}" ]] || rm -rf "$work"
}
trap cleanup EXIT
[[ -n "${MURMEL_KEEP_LOGS:-}" ]] && echo "logs in $work" >&2

# Xvfb picks a free display itself and writes its number to file descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
display=":$(tr -d '[:space:]' < "$work/display")"
[[ "$display" != ":" ]] || { echo "Xvfb did not start" >&2; exit 1; }

# JACK serves only a few servers per machine at once; other test runs may hold them
# for a while, so a refused start is tried again.
jack="murmel-idle-$$"
for attempt in $(seq 20); do
    JACK_NO_AUDIO_RESERVATION=1 jackd -n "$jack" --no-realtime -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
    jack_pid=$!
    if jack_wait -s "$jack" -w -t 10 > /dev/null 2>&1; then
        pids+=($jack_pid)
        break
    fi
    kill "$jack_pid" 2> /dev/null || true
    wait "$jack_pid" 2> /dev/null || true
    jack_pid=
    sleep 3
done
[[ -n "$jack_pid" ]] || { echo "the JACK server did not start (see jackd.log)" >&2; exit 1; }

mkdir -p "$work/home"
env -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME="$work/home" DISPLAY="$display" JACK_DEFAULT_SERVER="$jack" \
    "$app" > "$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

window="$(DISPLAY="$display" timeout 60 xdotool search --sync --onlyvisible --name '^Murmel MIDI$' | head -n 1)" \
    || { echo "the application's window did not show" >&2; exit 1; }
geometry="$(DISPLAY="$display" xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')"
[[ -n "${MURMEL_KEEP_LOGS:-}" ]] && echo "application process $app_pid" >&2
sleep "$settle"

ticks()
{
    # Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks (the
    # name in field 2 holds a blank, so count from the closing parenthesis).
    sed 's/.*) //' "/proc/$app_pid/stat" | awk '{ print $12 + $13 }'
}
before="$(ticks)"
sleep "$seconds"
after="$(ticks)"
kill -0 "$app_pid" 2> /dev/null || { echo "the application quit while measured" >&2; exit 1; }

awk -v t="$(( after - before ))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v g="$geometry" \
    'BEGIN { printf "CPU share at rest: %.1f %% of one core over %d s (window %s)\n", 100 * t / hz / s, s, g }'
