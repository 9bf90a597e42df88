#!/usr/bin/env bash
# Runs the built app the way a user meets it, but on a private test LAN
# (tests/netlab) instead of the machine's network: paired with phone-sim on
# the lab's phone host, a throwaway PulseAudio server and session bus, and a
# real mpv playing a generated track (title, artist and cover), so the
# spectrum, the now-playing record and the cover flow to the simulated phone.
# The terminal shows what the phone receives; its full log goes to a file.
#
#   tools/run-in-lab.sh BUILD_DIR
#
# Called by `tools/setup.sh run`. Needs root (network namespaces), mpv with
# mpv-mpris, ffmpeg, dbus-daemon and, without a display, Xvfb; for sound,
# pulseaudio or pipewire-pulse with wireplumber, and pactl.
set -euo pipefail

build="$(cd "${1:?usage: run-in-lab.sh BUILD_DIR}" && pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ -z "${TAV_NETLAB_APP_NS:-}" ]; then
    exec "$root/tests/netlab/netlab" run -- "$0" "$@"
fi

work="$(mktemp -d /tmp/tavelorium-run.XXXXXX)"
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A track worth looking at: a chord that swells and fades, with tags and a
# cover beside it (mpv-mpris offers cover.png as the art).
media="$work/media"
mkdir -p "$media"
ffmpeg -v error -y -f lavfi -i \
    "aevalsrc=0.25*(sin(2*PI*220*t)+sin(2*PI*277.2*t)+sin(2*PI*329.6*t)+0.5*sin(2*PI*880*t*(1+0.02*sin(2*PI*0.5*t))))*(0.6+0.4*sin(2*PI*0.25*t)):s=44100:d=60" \
    -metadata title="Northern Lights" -metadata artist="Tavelorium Demo" -metadata album="Lab Sessions" \
    "$media/northern-lights.ogg"
ffmpeg -v error -y -f lavfi -i \
    "color=c=black:s=512x512,format=rgb24,geq=r='158+86*(X+Y)/1024':g='55+30*(X+Y)/1024+40*pow(sin(X/40)*sin(Y/40),8)':b='243-139*(X+Y)/1024'" \
    -frames:v 1 "$media/cover.png"

# A private session bus on a socket file (an abstract socket would not be
# reachable from the app's network namespace), for mpv and the app.
dbus-daemon --session --nofork --address="unix:path=$work/bus" >/dev/null 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
for _ in $(seq 50); do
    [ -S "$work/bus" ] && break
    sleep 0.1
done

# A private sound server whose default sink is a null sink: the spectrum
# analyser hears what mpv plays without any sound card. It is made of what the
# machine has: PulseAudio's daemon, or PipeWire with its PulseAudio server and
# session manager (a desktop with PipeWire has no pulseaudio, and setup.sh
# never replaces one with the other). With neither the demo runs silent.
# TAV_SOUND_SERVER=pulseaudio|pipewire|none chooses instead.
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
sound="${TAV_SOUND_SERVER:-}"
if [ -z "$sound" ]; then
    if ! command -v pactl >/dev/null; then
        sound=none
    elif command -v pulseaudio >/dev/null; then
        sound=pulseaudio
    elif command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null &&
        command -v wireplumber >/dev/null; then
        sound=pipewire
    else
        sound=none
    fi
fi
case "$sound" in
    pulseaudio)
        pulseaudio --daemonize=no --exit-idle-time=-1 -n --load=module-native-protocol-unix \
            --load="module-null-sink sink_name=tav_demo" >"$work/pulse.log" 2>&1 &
        pids+=($!)
        ;;
    pipewire)
        pipewire >"$work/pipewire.log" 2>&1 &
        pids+=($!)
        wireplumber >"$work/wireplumber.log" 2>&1 &
        pids+=($!)
        pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
        pids+=($!)
        for _ in $(seq 50); do
            pactl load-module module-null-sink sink_name=tav_demo >/dev/null 2>&1 && break
            sleep 0.1
        done
        ;;
esac
ao=null
if [ "$sound" != none ]; then
    for _ in $(seq 50); do
        if pactl set-default-sink tav_demo >/dev/null 2>&1; then
            ao=pulse
            break
        fi
        sleep 0.1
    done
fi
if [ "$ao" = pulse ]; then
    echo "   sound: a private $sound server with a silent sink"
else
    echo "   no sound server: neither PulseAudio nor PipeWire's pulse server could be started here"
    echo "   (install pulseaudio, or pipewire-pulse with wireplumber, and pulseaudio-utils);"
    echo "   the demo runs without sound, so the phone gets the track and its cover but no spectrum"
fi

mpris="$(ls /usr/lib/mpv-mpris/mpris.so /etc/mpv/scripts/mpris.so /usr/lib/*/mpv-mpris/mpris.so 2>/dev/null | head -n1 || true)"
mpv --no-config ${mpris:+--script="$mpris"} --no-video --ao="$ao" --loop-playlist=inf \
    --no-terminal "$media/northern-lights.ogg" >"$work/mpv.log" 2>&1 &
pids+=($!)

phone_log="${TAV_PHONE_LOG:-$build/phone-sim.log}"
ip netns exec "$TAV_NETLAB_PHONE_NS" "$build/bin/phone-sim" --summary >"$phone_log" </dev/null &
pids+=($!)

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "   no display found: showing the app on a virtual X display :77"
    Xvfb :77 -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    pids+=($!)
    export DISPLAY=:77
    sleep 1
fi

# Settings of these runs stay in the build folder, apart from the user's own.
export XDG_CONFIG_HOME="$build/run-config"
# In the background, so Ctrl+C or a TERM reaches this script's clean-up at once.
ip netns exec "$TAV_NETLAB_APP_NS" "$build/bin/tavelorium-connect" &
app=$!
pids+=("$app")
status=0
wait "$app" || status=$?
echo
exit "$status"
