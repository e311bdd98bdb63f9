#!/usr/bin/env bash
# Starts korva32 on its embedded default: korva-converter plays the converter
# box on a pseudo-terminal, and the program's ports COM1 to COM4 (those not
# already mapped through KORVA_COMn) lead to it. Pictures the program
# transmits land in the converter's output folder. With a [Converter]
# section in the profile (korva32: Einstellungen, Soundkarte und PTT) the
# converter is on the air: sound card and PTT as the section names them.
# Arguments go to korva32; KORVA_CONVERTER_OPTIONS holds options for
# korva-converter (for example "--fast" or picture files to receive).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/default/bin

work="${XDG_RUNTIME_DIR:-/tmp}/korva32-converter-$$"
mkdir -p "$work/tx"
echo "korva-converter: log in $work/converter.log, transmitted pictures in $work/tx" >&2

# The converter and the virtual display run in sessions of their own: a Ctrl+C
# in the terminal must reach only korva32, which still needs both to close
# cleanly (stop the converter, write the profile).
# shellcheck disable=SC2086
coproc CONVERTER { exec setsid "$bin/korva-converter" --out "$work/tx" --link "$work/port" --station ${KORVA_CONVERTER_OPTIONS:-} 2>"$work/converter.log"; }
converter_pid=$CONVERTER_PID
trap 'kill "$converter_pid" 2>/dev/null || true; wait "$converter_pid" 2>/dev/null || true' EXIT
if ! read -r -t 10 port <&"${CONVERTER[0]}"; then
  echo "korva-converter did not start; see $work/converter.log" >&2
  exit 1
fi

for n in 1 2 3 4; do
  var="KORVA_COM$n"
  if [ -z "${!var:-}" ]; then export "$var=$port"; fi
done

profile="${XDG_CONFIG_HOME:-$HOME/.config}/KORVA32/KORVA32.ini"
headless=0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then headless=1; fi

if [ "$headless" = 1 ]; then
  # No screen: korva32 runs on a virtual one. Nobody could answer the
  # first-start questions there, so without a profile of your own it starts
  # on a demo profile (call sign DEMO, COM 2) kept in the build folder.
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
  setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  trap 'kill "$converter_pid" "$xvfb_pid" 2>/dev/null || true; wait 2>/dev/null || true' EXIT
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
elif [ ! -f "$profile" ]; then
  cat >&2 <<EOT
First start: korva32 asks for your call sign (3 to 10 characters), then for the
converter's port. Every COM port leads to the software converter here; enter
180 as "Min. Bildzeilen" and press OK.
EOT
fi

# korva32 closes on SIGINT/SIGTERM as on its close box; a signal meant for this
# script (kill, timeout, a closed terminal) is passed on, and the helpers above
# go only once it has finished.
# On the virtual display nobody would close the tip of the day, which comes
# before the port is opened: a headless start is one without splash and tip.
korva_args=("$@")
if [ "$headless" = 1 ]; then korva_args=(-nosplash "$@"); fi
setsid "$bin/korva32" "${korva_args[@]}" &
korva_pid=$!
trap 'kill -TERM "$korva_pid" 2>/dev/null || true' INT TERM HUP
while :; do
  status=0
  wait "$korva_pid" || status=$?
  kill -0 "$korva_pid" 2>/dev/null || break
done
exit "$status"
