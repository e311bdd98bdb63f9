#!/usr/bin/env bash
# Tests the Debian package made from the default build: lintian on it, then
# installs it on this machine with apt-get, runs the installed programs (korva32
# on a virtual display with a demo profile, on the installed korva-converter),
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
  XDG_PICTURES_DIR="$work/pictures"
profile="$XDG_CONFIG_HOME/KORVA32/KORVA32.ini"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/KORVA32" tx

# The tip of the day comes from the installed tips file: the tip dialog
# notes the file's time stamp in the profile as it opens.
printf '[Start]\nRufzeichen=DEMO\nCOM=50\nMin. Bild=180\n' >"$profile"
korva32 >korva32-tip.log 2>&1 &
korva_pid=$!
for _ in $(seq 100); do grep -q '^TimeStamp=.' "$profile" && break; sleep 0.1; done
kill "$korva_pid" 2>/dev/null || true
wait "$korva_pid" 2>/dev/null || true
grep -q '^TimeStamp=.' "$profile" || { cat korva32-tip.log; fail "korva32 showed no tip from the installed tips file"; }

# A whole run on the installed converter: start-up switches reception on,
# the picture asked for by the desktop's open request opens, the pictures
# the converter sends are received and archived, and closing stops the
# converter and writes the profile.
printf '[Start]\nRufzeichen=DEMO\nCOM=50\nMin. Bild=180\n[Tip]\nStartUp=1\n' >"$profile"
coproc CONVERTER { exec korva-converter --fast --interval 0.5 --out tx 2>converter.log; }
pids+=("$CONVERTER_PID")
read -r -t 10 port <&"${CONVERTER[0]}" || fail "korva-converter did not start"
KORVA_COM2="$port" korva32 --open "$work/photo.jpg" >korva32.log 2>&1 &
korva_pid=$!
for _ in $(seq 300); do
  compgen -G "$XDG_PICTURES_DIR/KORVA32/*.png" >/dev/null && break
  kill -0 "$korva_pid" 2>/dev/null || { cat korva32.log; fail "korva32 ended by itself"; }
  sleep 0.1
done
compgen -G "$XDG_PICTURES_DIR/KORVA32/*.png" >/dev/null || fail "korva32 received no picture in 30 s"
kill -TERM "$korva_pid"
status=0
wait "$korva_pid" || status=$?
[ "$status" = 0 ] || { cat korva32.log; fail "korva32 exited with $status"; }
grep -q "receive start" converter.log || fail "korva32 did not switch reception on"
grep -q ": stop$" converter.log || fail "korva32 did not stop the converter"
grep -qx "File1=$work/photo.jpg" "$profile" || { cat "$profile"; fail "the picture asked for did not open"; }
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
