#!/usr/bin/env bash
# Starts the built application as a new user would (a private Xvfb, a private JACK
# server with the dummy driver, an empty home folder), touches nothing, and reports
# the share of one core that the application's process used over a stretch at rest.
#
#   tools/measure-idle-cpu.sh [--tab NAME] [--taste] [--sing] [BUILD_DIR] [SECONDS]   (defaults: VOICE, build/release, 20)
#
# MURMEL_IDLE_SHOT=FILE.png keeps a screenshot taken at the end of the measurement.
# --tab picks the page shown while measuring (VOICE, SAMPLER, FX, BOARD or STATION): the
# tab is clicked, the pointer moved off the window, and the measurement starts after that.
# --taste opens the Taste Test (the Voice page's TASTE TEST button) and measures it
# waiting for START.
# --sing measures while a voice sings instead: the build's murmel-feed sings a looping
# melody into "Murmel MIDI:in_1" from before the measurement until after it.
# Each run starts a JACK server of its own and measures only once the application
# plays through that server and shows the page asked for.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tab=VOICE
sing=
taste=
while [[ "${1:-}" == --* ]]; do
    case "$1" in
        --tab) tab="${2:-}"; shift 2 ;;
        --taste) taste=1; shift ;;
        --sing) sing=1; shift ;;
        *) echo "unknown option $1 (--tab NAME, --taste, --sing)" >&2; exit 1 ;;
    esac
done
[[ -z "$taste" || "$tab" == VOICE ]] || { echo "--taste opens the Taste Test from the VOICE tab" >&2; exit 1; }
# The tab strip's buttons, as the editor lays them out: 79 wide, 4 apart, from x 382, at y 14..50.
case "$tab" in
    VOICE) tab_x=421 ;; SAMPLER) tab_x=504 ;; FX) tab_x=587 ;; BOARD) tab_x=670 ;; STATION) tab_x=753 ;;
    *) echo "unknown tab $tab (VOICE, SAMPLER, FX, BOARD or STATION)" >&2; exit 1 ;;
esac
build="${1:-$root/build/release}"
seconds="${2:-20}"
settle=5

# A build configured from another project keeps the application one folder deeper.
app="$(find "$build" -path '*MurmelMIDI_artefacts*' -type f -name 'Murmel MIDI' -perm -u+x | head -n 1)"
[[ -n "$app" ]] || { echo "the application is not built in $build" >&2; exit 1; }
feed=
if [[ -n "$sing" ]]; then
    feed="$(find "$build" -type f -name murmel-feed -perm -u+x | head -n 1)"
    [[ -n "$feed" ]] || { echo "murmel-feed is not built in $build" >&2; exit 1; }
fi
for tool in Xvfb jackd jack_wait jack_lsp xdotool import convert; do
    command -v "$tool" > /dev/null || { echo "missing $tool (packages xvfb jackd2 xdotool imagemagick)" >&2; exit 1; }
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

# Each run has a server of its own: a run sharing a name with another run at the same
# time would measure its application on the other run's server. The names come from a
# small pool rather than, say, the process id: JACK frees a dead server's registry
# entry only for a server of the same name, so names used once would leave a killed
# run's entry behind for good, and a full registry refuses every new server. A name
# that a live server holds makes jackd give up at once (and jack_wait would answer for
# that other server), so the server is ours only while our jackd still runs; then the
# next name is tried. JACK serves only a few servers per machine at once; other test
# runs may hold them for a while, so a refused start is tried again.
jack=
jack_pid=
for attempt in $(seq 20); do
    for name in murmel-idle-1 murmel-idle-2 murmel-idle-3 murmel-idle-4; do
        JACK_NO_AUDIO_RESERVATION=1 jackd -n "$name" --no-realtime -d dummy -r 48000 -p 512 > "$work/jackd.log" 2>&1 &
        jack_pid=$!
        if jack_wait -s "$name" -w -t 10 > /dev/null 2>&1 && sleep 1 && kill -0 "$jack_pid" 2> /dev/null; then
            jack="$name"
            pids+=($jack_pid)
            break 2
        fi
        kill "$jack_pid" 2> /dev/null || true
        wait "$jack_pid" 2> /dev/null || true
        jack_pid=
    done
    sleep 3
done
[[ -n "$jack_pid" ]] || { echo "the JACK server did not start (see jackd.log)" >&2; exit 1; }

# One instance of the application runs per machine: another one (a real-application
# test, say) would take this one's start over and measure nothing, so wait it out.
other_instance() { pgrep -f 'MurmelMIDI_artefacts/.*/Murmel MIDI' > /dev/null; }
for _ in $(seq 600); do other_instance || break; sleep 1; done
! other_instance || { echo "another Murmel MIDI instance ran for ten minutes" >&2; exit 1; }

mkdir -p "$work/home"
env -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME="$work/home" DISPLAY="$display" JACK_DEFAULT_SERVER="$jack" \
    "$app" > "$work/app.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

window="$(DISPLAY="$display" timeout 60 xdotool search --sync --onlyvisible --name '^Murmel MIDI$' | head -n 1)" \
    || { echo "the application's window did not show" >&2; exit 1; }
geometry="$(DISPLAY="$display" xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')"
[[ -n "${MURMEL_KEEP_LOGS:-}" ]] && echo "application process $app_pid" >&2
[[ -n "${MURMEL_KEEP_LOGS:-}" ]] && echo "JACK server $jack, process $jack_pid" >&2

# The application measured plays through this run's server.
for _ in $(seq 100); do
    jack_lsp -s "$jack" 2> /dev/null | grep -x 'Murmel MIDI:out_1' > /dev/null && break
    sleep 0.1
done
jack_lsp -s "$jack" 2> /dev/null | grep -x 'Murmel MIDI:out_1' > /dev/null \
    || { echo "the application did not connect to the JACK server $jack" >&2; exit 1; }
sleep "$settle"

# The editor sits at the bottom centre of the window, 1000 x 720.
width="${geometry%x*}"; height="${geometry#*x}"
editor_x=$(( (width - 1000) / 2 )); editor_y=$(( height - 720 ))
# The page shown is the one whose pill in the tab strip is filled bright (near its
# left end, clear of the caption); the others' stay dark.
tab_shown()
{
    DISPLAY="$display" import -window "$window" "$work/tab.png" 2> /dev/null || return 1
    local pixel
    pixel="$(convert "$work/tab.png" -format "%[pixel:p{$(( editor_x + tab_x - 34 )),$(( editor_y + 32 ))}]" info: 2> /dev/null)"
    pixel="${pixel#*(}"; pixel="${pixel%)*}"
    IFS=, read -r red green blue _ <<< "$pixel"
    [[ -n "$blue" ]] && (( red + green + blue > 450 ))
}
# A starting application may miss a click, so a tab not shown is clicked again.
for attempt in 1 2 3 4 5; do
    if [[ "$tab" != VOICE ]]; then
        DISPLAY="$display" xdotool windowfocus "$window" mousemove --window "$window" $(( editor_x + tab_x )) $(( editor_y + 32 ))
        sleep 0.3
        DISPLAY="$display" xdotool click 1
    fi
    shown=
    for _ in $(seq 10); do
        sleep 0.5
        tab_shown && { shown=1; break; }
    done
    [[ -n "$shown" ]] && break
done
[[ -n "$shown" ]] || { echo "the $tab page did not show" >&2; exit 1; }
# The Taste Test darkens the whole window around its card: the window's mean
# brightness drops once it is open.
if [[ -n "$taste" ]]; then
    brightness() { DISPLAY="$display" import -window "$window" png:- | convert png:- -colorspace gray -format '%[fx:mean]' info:; }
    closed="$(brightness)"
    DISPLAY="$display" xdotool windowfocus "$window" mousemove --window "$window" $(( editor_x + 452 )) $(( editor_y + 662 ))
    sleep 0.3
    DISPLAY="$display" xdotool click 1
    sleep 1
    open="$(brightness)"
    awk -v a="$open" -v b="$closed" 'BEGIN { exit !(a < 0.8 * b) }' \
        || { echo "the Taste Test did not open (window brightness $closed, then $open)" >&2; exit 1; }
fi
# Off the window, so no hover is left on any control.
DISPLAY="$display" xdotool mousemove 1270 790
sleep 2

# Four sung notes and a rest, again and again; measured once the voice is heard.
if [[ -n "$feed" ]]; then
    "$feed" --server "$jack" --notes 57:0.8:0.2,60:0.8:0.2,64:0.8:0.2,67:1.2:0.6 --loop > "$work/feed.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do grep -q '^connected' "$work/feed.log" && break; sleep 0.1; done
    grep -q '^connected' "$work/feed.log" || { echo "murmel-feed did not connect (see feed.log)" >&2; exit 1; }
    sleep 2
fi

ticks()
{
    # Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks (the
    # name in field 2 holds a blank, so count from the closing parenthesis).
    sed 's/.*) //' "/proc/$app_pid/stat" | awk '{ print $12 + $13 }'
}
before="$(ticks)"
sleep "$seconds"
after="$(ticks)"
# MURMEL_IDLE_SHOT=FILE.png keeps a screenshot of what was measured.
[[ -z "${MURMEL_IDLE_SHOT:-}" ]] || DISPLAY="$display" import -window root "$MURMEL_IDLE_SHOT"
kill -0 "$app_pid" 2> /dev/null || { echo "the application quit while measured" >&2; exit 1; }
kill -0 "$jack_pid" 2> /dev/null || { echo "the JACK server $jack stopped while measured" >&2; exit 1; }

what="at rest"
[[ -z "$taste" ]] || what="with the Taste Test waiting for START"
[[ -z "$sing" ]] || what="while singing"
awk -v t="$(( after - before ))" -v hz="$(getconf CLK_TCK)" -v s="$seconds" -v g="$geometry" -v tab="$tab" -v what="$what" \
    'BEGIN { printf "CPU share %s: %.1f %% of one core over %d s (window %s, tab %s)\n", what, 100 * t / hz / s, s, g, tab }'
