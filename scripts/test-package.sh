#!/usr/bin/env bash
# Tests the Debian package made from the default build: lintian on it, then
# installs it on this machine with apt-get, runs the installed programs (korva32
# on a virtual display, on the air through its own converter on a sound
# server's null sink with PTT through rigctld's dummy rig),
# builds a small program on the installed libraries through pkg-config, checks
# the desktop entry and the metainfo, and removes the package again, checking
# that none of its files is left. Needs root or sudo; scripts/test.sh runs it
# after the default build.
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if dpkg-query -W -f='${Status}' korva32 2>/dev/null | grep -q "install ok installed"; then
  echo "korva32 is installed on this machine; the package test installs and removes it, so it is skipped here."
  exit 0
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "package test FAILED: $*" >&2
  exit 1
}

echo "building the package"
rm -rf build/default/package
cpack --config build/default/CPackConfig.cmake -B build/default/package >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(echo build/default/package/korva32_*.deb)
dpkg-deb --field "$deb" Depends

echo "lintian"
lintian --fail-on error "$deb" || fail "lintian found errors"

echo "installing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }
dpkg-query -L korva32 >"$work/files"
installed=$(dpkg-query -W -f='${Version}' korva32)

desktop-file-validate /usr/share/applications/org.korva32.korva32.desktop || fail "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/org.korva32.korva32.metainfo.xml || fail "metainfo"

# Everything below runs in a scratch folder, far from the source tree.
cd "$work"
[ "$(command -v korva32)" = /usr/bin/korva32 ] || fail "korva32 is not in /usr/bin"
[ "$(korva --version)" = "korva (KORVA32) $installed" ] || fail "korva --version: $(korva --version)"
korva-converter --help | grep -q "^Usage: korva-converter" || fail "korva-converter --help"
korva32 --help | grep -q "^Usage: korva32" || fail "korva32 --help"

convert -size 320x200 plasma:fractal -seed 3 photo.jpg
korva frame photo.jpg frame.bmp || fail "korva frame"
[ "$(stat -c %s frame.bmp)" = 261174 ] || fail "korva frame wrote $(stat -c %s frame.bmp) bytes"

# Other programs build on the picture libraries with pkg-config alone.
cat >size.cpp <<'EOF'
#include <korva/dib.h>
#include <korva/tif.h>

#include <cstdio>

int main(int, char** argv) {
  HDIB dib = ReadDIB(argv[1]);
  if (dib == nullptr) return 1;
  std::printf("%d x %d\n", static_cast<int>(GetDIBWidth(dib)), static_cast<int>(GetDIBHeight(dib)));
  GlobalFree(dib);
  return 0;
}
EOF
g++ -std=c++20 size.cpp $(pkg-config --cflags --libs korva_tif) -o size || fail "building on the installed libraries"
[ "$(./size frame.bmp)" = "340 x 256" ] || fail "the program built on the libraries read $(./size frame.bmp)"

echo "korva32 on a virtual display"
n=99
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >xvfb.log 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
# Whatever the program writes stays in the scratch folder.
export DISPLAY=":$n" HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_PICTURES_DIR="$work/pictures" XDG_RUNTIME_DIR="$work/run"
profile="$XDG_CONFIG_HOME/KORVA32/KORVA32.ini"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/KORVA32" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# The tip of the day comes from the installed tips file: the tip dialog
# notes the file's time stamp in the profile as it opens.
printf '[Start]\nRufzeichen=DEMO\nCOM=50\nMin. Bild=180\n' >"$profile"
korva32 >korva32-tip.log 2>&1 &
korva_pid=$!
for _ in $(seq 100); do grep -q '^TimeStamp=.' "$profile" && break; sleep 0.1; done
kill "$korva_pid" 2>/dev/null || true
wait "$korva_pid" 2>/dev/null || true
grep -q '^TimeStamp=.' "$profile" || { cat korva32-tip.log; fail "korva32 showed no tip from the installed tips file"; }

# On the air with nothing but the installed program: a sound server with a
# null sink stands for the radio's audio, Hamlib's dummy rig behind rigctld
# for its PTT. korva32 alone, as the desktop entry starts it, runs its own
# converter on them as the first start's sound-card choice writes it.
pulseaudio --daemonize=no -n --exit-idle-time=-1 --disable-shm=yes -L "module-null-sink sink_name=radio" \
  -L "module-native-protocol-unix auth-anonymous=1 socket=$work/pulse-socket" >pulse.log 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$work/pulse-socket" ] && break; sleep 0.1; done
[ -S "$work/pulse-socket" ] || { cat pulse.log; fail "the sound server did not start"; }
export PULSE_SERVER="unix:$work/pulse-socket" PULSE_SINK=radio PULSE_SOURCE=radio.monitor
rig_port=4532
while (echo >"/dev/tcp/127.0.0.1/$rig_port") 2>/dev/null; do rig_port=$((rig_port + 1)); done
rigctld -m 1 -P RIG -T 127.0.0.1 -t "$rig_port" >rigctld.log 2>&1 &
pids+=($!)
rig_ptt() {
  local answer=-1
  if exec 3<>"/dev/tcp/127.0.0.1/$rig_port"; then
    echo t >&3 && read -r -t 2 answer <&3 || answer=-1
    exec 3>&-
  fi 2>/dev/null
  echo "$answer"
}
for _ in $(seq 100); do [ "$(rig_ptt)" = 0 ] && break; sleep 0.1; done
[ "$(rig_ptt)" = 0 ] || { cat rigctld.log; fail "rigctld did not answer"; }
# The keys below are the German menus' accelerators, whatever the machine's
# locale.
printf '[Start]\nRufzeichen=DEMO\nCOM=50\nMin. Bild=60\nSprache=de\n[Tip]\nStartUp=1\n[Converter]\nInput=pulse\nOutput=pulse\nPTT=rigctld:127.0.0.1:%s\nRig=0\nRig Port=\nRig Speed=0\nPTT Lead=200\nDemo=0\n' \
  "$rig_port" >"$profile"
korva encode photo.jpg --mode BW8 -o on-air.wav || fail "korva encode"
korva32 --open >korva32.log 2>&1 &
korva_pid=$!
alive() { kill -0 "$korva_pid" 2>/dev/null || { cat korva32.log; fail "korva32 ended by itself"; }; }
for _ in $(seq 300); do grep -q "receiving from the sound card" korva32.log && break; alive; sleep 0.1; done
grep -q "receiving from the sound card" korva32.log || { cat korva32.log; fail "korva32 did not start its converter"; }
# The operator picks the 8-second mode from the menu (Mode, 8 sec S/W) once
# the window has told the converter its first mode. A loaded X server may
# drop keys that come while the window is still being mapped: the choice is
# made again then, as an operator would.
for _ in $(seq 300); do grep -q "korva-converter: mode " korva32.log && break; alive; sleep 0.1; done
for _ in 1 2 3; do
  xdotool search --sync --onlyvisible --name "^KORVA32" windowfocus --sync key alt+m 8
  for _ in $(seq 50); do grep -q "mode 8 s B/W" korva32.log && break 2; sleep 0.1; done
  xdotool key Escape
done
grep -q "mode 8 s B/W" korva32.log || { cat korva32.log; fail "the mode menu did not reach the converter"; }
# A sender on the air: two pictures, the second completing the first.
paplay on-air.wav && paplay on-air.wav || fail "paplay"
for _ in $(seq 300); do
  compgen -G "$XDG_PICTURES_DIR/KORVA32/*.png" >/dev/null && break
  alive
  sleep 0.1
done
compgen -G "$XDG_PICTURES_DIR/KORVA32/*.png" >/dev/null || { cat korva32.log; fail "korva32 received no picture from the sound card"; }

# The file manager's "open with" while it runs: a second korva32 hands the
# picture over and ends; the picture window it opens is sent (Betrieb, TX)
# and a recording of the radio's audio is decoded again, named by the
# station's FSK ID after the picture.
korva32 --open photo.jpg || fail "a second korva32 did not hand its file over"
parecord --file-format=wav --rate=48000 --channels=1 on-air-sent.wav &
recorder=$!
pids+=("$recorder")
sleep 1
xdotool search --sync --onlyvisible --name "^KORVA32" windowfocus --sync key alt+e t
keyed=0
for _ in $(seq 600); do
  ptt=$(rig_ptt)
  [ "$ptt" = 1 ] && keyed=1
  [ "$keyed" = 1 ] && [ "$ptt" = 0 ] && break
  alive
  sleep 0.05
done
[ "$keyed" = 1 ] || { cat korva32.log; fail "PTT was not keyed through rigctld"; }
[ "$(rig_ptt)" = 0 ] || fail "PTT was not released"
for _ in $(seq 100); do grep -q "transmission complete" korva32.log && break; sleep 0.1; done
grep -q "transmission complete" korva32.log || { cat korva32.log; fail "the transmission did not end"; }
sleep 1
kill "$recorder"
wait "$recorder" 2>/dev/null || true
korva decode on-air-sent.wav --out decoded >decode.log 2>&1 || { cat decode.log; fail "korva decode"; }
[ -f decoded/Receive_1_DEMO.bmp ] || { cat decode.log; fail "the picture sent on the air did not decode with the station's FSK ID"; }

kill -TERM "$korva_pid"
status=0
wait "$korva_pid" || status=$?
[ "$status" = 0 ] || { cat korva32.log; fail "korva32 exited with $status"; }
grep -q "korva-converter: stopped" korva32.log || fail "korva32 did not stop its converter"
grep -qx "File1=$work/photo.jpg" "$profile" || { cat "$profile"; fail "the picture handed over did not open"; }
grep -q '^Rufzeichen=DEMO' "$profile" || fail "korva32 did not write its profile"
cd - >/dev/null

echo "removing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq korva32 >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get purge"; }
left=0
while read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    # A folder may stay when another package has files in it.
    if ! dpkg-query -S "$path" >/dev/null 2>&1; then echo "left behind: $path/"; left=1; fi
  elif [ -e "$path" ] || [ -L "$path" ]; then
    echo "left behind: $path"
    left=1
  fi
done <"$work/files"
[ "$left" = 0 ] || fail "files of the package are still there"
echo "package test passed: $(wc -l <"$work/files") paths installed and removed"
