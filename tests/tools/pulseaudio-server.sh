# shellcheck shell=bash
# Sourced by tests: a real PulseAudio server on the runtime folder in
# XDG_RUNTIME_DIR, whose null sink "mic" is heard by the default microphone
# "vmic". Whatever is played into the sink (paplay --device=mic speech.wav) is
# what the microphone hears; in between it hears silence.
#   pulse_start  starts the server (again, after it died) and the silence
#   pulse_stop   stops both

pulse_silence_pid=

pulse_start() {
  export PULSE_RUNTIME_PATH=$XDG_RUNTIME_DIR/pulse
  export PULSE_STATE_PATH=$XDG_RUNTIME_DIR/state
  unset PULSE_SERVER
  pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=mic" \
    --log-target=file:"$XDG_RUNTIME_DIR/pulseaudio.log" 2>>"$XDG_RUNTIME_DIR/pulseaudio.log" || {
    echo "pulseaudio did not start"; cat "$XDG_RUNTIME_DIR/pulseaudio.log"; return 1; }
  for _ in $(seq 300); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null || { echo "pulseaudio does not answer"; cat "$XDG_RUNTIME_DIR/pulseaudio.log"; return 1; }
  # Qt Multimedia lists no monitor sources, so the monitor is remapped into a real one.
  pactl load-module module-remap-source master=mic.monitor source_name=vmic >/dev/null
  pactl set-default-source vmic
  # A null sink delivers nothing while nothing plays: keep silence playing.
  pacat --device=mic --format=s16le --rate=16000 --channels=1 /dev/zero &
  pulse_silence_pid=$!
}

pulse_stop() {
  [ -n "$pulse_silence_pid" ] && kill "$pulse_silence_pid" 2>/dev/null || true
  pulse_silence_pid=
  pulseaudio --kill 2>/dev/null || true
  # A loaded machine can take seconds to end it; a new one cannot start before.
  for _ in $(seq 300); do pulseaudio --check 2>/dev/null || break; sleep 0.1; done
}
