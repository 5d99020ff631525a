#!/usr/bin/env bash
# Runs bench/sound_play against a real audio server: a private pulseaudio with a null
# sink, started here and stopped again on the way out.
#
#   bash bench/run-sound-bench.sh [build-folder] [benchmark options...]
#
# The build folder (default build-bench) is configured as a Release build without
# sanitizers when it is new.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
shift || true

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOKUSENA_SANITIZE=OFF -DMOKUSENA_TESTS=OFF
fi
cmake --build "$build" -j3 --target sound_play

# The server gets its own runtime and home folders, so it neither meets nor disturbs a
# desktop session's server, and runs the same as root or as an ordinary user.
work=$(mktemp -d)
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_server EXIT

mkdir -p "$work/run" "$work/home"
chmod 700 "$work/run"
socket="$work/run/native"
# As root pulseaudio only warns (it would rather run with --system); a private server
# needs neither the system mode nor a cookie, since the socket is anonymous and private.
XDG_RUNTIME_DIR="$work/run" HOME="$work/home" pulseaudio -n --daemonize=no \
  --exit-idle-time=-1 --use-pid-file=no --log-target=file:"$work/server.log" \
  -L module-null-sink -L "module-native-protocol-unix socket=$socket auth-anonymous=1" &
server_pid=$!

export PULSE_SERVER="unix:$socket"
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "the audio server did not start:" >&2
  cat "$work/server.log" >&2 || true
  exit 1
fi
echo "audio server up: $(pactl info | grep -E '^Default Sink')"

XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen "$build/bench/sound_play" "$@"
