#!/usr/bin/env bash
# Starts korva32 on its embedded default: korva-converter plays the converter
# box on a pseudo-terminal, and the program's ports COM1 to COM4 (those not
# already mapped through KORVA_COMn) lead to it. Pictures the program
# transmits land in the converter's output folder. Arguments go to korva32;
# KORVA_CONVERTER_OPTIONS holds options for korva-converter (for example
# "--fast" or picture files to receive).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/default/bin

work="${XDG_RUNTIME_DIR:-/tmp}/korva32-converter-$$"
mkdir -p "$work/tx"
echo "korva-converter: log in $work/converter.log, transmitted pictures in $work/tx" >&2

# shellcheck disable=SC2086
coproc CONVERTER { exec "$bin/korva-converter" --out "$work/tx" --link "$work/port" ${KORVA_CONVERTER_OPTIONS:-} 2>"$work/converter.log"; }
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

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a "$bin/korva32" "$@"
else
  "$bin/korva32" "$@"
fi
