#!/usr/bin/env bash
# Starts korva32 from the build tree with its own software converter
# (korva32 --converter): korva-converter plays the converter box on a
# pseudo-terminal, and the program's ports COM1 to COM4 (those not mapped
# through KORVA_COMn) lead to it; with a [Converter] section that names a
# sound card (korva32: Einstellungen, Soundkarte und PTT) it is on the air.
# Arguments go to korva32; KORVA_CONVERTER_OPTIONS holds options for
# korva-converter (for example "--fast", "--wav-in FILE" or picture files to
# receive), which korva32 passes on.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/default/bin

runtime="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -un)}/korva32"
echo "korva-converter: its log comes with korva32's; transmitted pictures in $runtime/sent" >&2

profile="${XDG_CONFIG_HOME:-$HOME/.config}/KORVA32/KORVA32.ini"
korva_args=(--converter "$@")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  if [ ! -f "$profile" ]; then
    cat >&2 <<EOT
First start: korva32 asks for your call sign (3 to 10 characters), then for the
converter's port. Every COM port leads to the software converter here; enter
180 as "Min. Bildzeilen" and press OK.
EOT
  fi
  exec "$bin/korva32" "${korva_args[@]}"
fi

# No screen: korva32 runs on a virtual one. Nobody could answer the
# first-start questions there, so without a profile of your own it starts on
# a demo profile (call sign DEMO, COM 2) kept in the build folder, and
# without splash and tip of the day, which nobody would close.
if [ ! -f "$profile" ]; then
  export XDG_CONFIG_HOME="$PWD/build/demo-config"
  mkdir -p "$XDG_CONFIG_HOME/KORVA32"
  if [ ! -f "$XDG_CONFIG_HOME/KORVA32/KORVA32.ini" ]; then
    printf '[Start]\nRufzeichen=DEMO\nCOM=50\nMin. Bild=180\n' >"$XDG_CONFIG_HOME/KORVA32/KORVA32.ini"
  fi
  echo "No profile of yours yet: using the demo profile $XDG_CONFIG_HOME/KORVA32/KORVA32.ini" >&2
fi
n=99
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
# The virtual display runs in a session of its own: a Ctrl+C in the terminal
# must reach only korva32, which still needs it to close cleanly.
setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
export DISPLAY=":$n"
cat >&2 <<EOT
There is no screen here, so korva32 runs on the virtual display :$n.
To see it:
  screenshot:  DISPLAY=:$n import -window root korva32.png   (then open korva32.png)
  live:        apt-get install x11vnc && x11vnc -display :$n -localhost   (then a VNC viewer on port 5900)
or run scripts/run.sh where there is a screen (DISPLAY set).
The converter sends a test picture every few seconds; it builds up line by line in a receive window.
Stop with Ctrl+C.
EOT

# korva32 closes on SIGINT/SIGTERM as on its close box; a signal meant for
# this script (kill, timeout, a closed terminal) is passed on, and the
# virtual display goes only once korva32 has finished.
setsid "$bin/korva32" -nosplash "${korva_args[@]}" &
korva_pid=$!
trap 'kill -TERM "$korva_pid" 2>/dev/null || true' INT TERM HUP
while :; do
  status=0
  wait "$korva_pid" || status=$?
  kill -0 "$korva_pid" 2>/dev/null || break
done
exit "$status"
