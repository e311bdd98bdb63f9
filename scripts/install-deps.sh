#!/usr/bin/env bash
# Installs what KORVA32 needs to build, run and test, from Debian's packages;
# with --run only what building and running the programs needs. Only
# packages that are missing are installed, so a second run is quick.
set -euo pipefail

# What building and running the programs needs (scripts/run.sh).
run_packages=(
  # build
  cmake ninja-build g++ pkg-config
  # libraries the program and its libraries use
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-odbc unixodbc-dev
  libsimpleini-dev libfreetype-dev libfontconfig-dev fonts-liberation
  libjpeg62-turbo-dev
  # the English translation: lupdate and lrelease check and build it at build time
  qt6-l10n-tools qt6-tools-dev
  # Qt's image plugins beyond its own PNG, GIF and JPEG: WebP, TIFF and others
  qt6-image-formats-plugins
  # the SSTV modem of the software converter: DSP and audio files
  libliquid-dev libsndfile1-dev
  # the converter on the air: sound cards (through ALSA to PulseAudio too) and rig control
  portaudio19-dev libasound2-plugins libhamlib-dev
  # station database: ODBC tools and the SQLite ODBC driver
  unixodbc libsqliteodbc
  # the program's artwork: SVG drawings rendered to PNG at build time
  qt6-svg-dev
  # the run command on a machine without a display
  xvfb xauth
)

# What only the tests, benchmarks, fuzz targets and the package check need
# (scripts/test.sh).
test_packages=(
  # fuzz targets
  clang libclang-rt-14-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the PostgreSQL server and its ODBC driver that tests and benchmarks start for themselves
  odbc-postgresql postgresql
  # peers that make and check files in the tests and benchmarks
  libtiff-tools libtiff-dev imagemagick netpbm libjpeg-turbo-progs
  # audio files and tones for the modem's tests and benchmarks
  sox
  # the converter's sound-card and PTT tests: a sound server with a null sink, Hamlib's rigctld
  pulseaudio pulseaudio-utils libhamlib-utils
  # the clipboard and drag-and-drop tests: other programs on the X display
  xclip xdotool
  # the Debian package and its test: man pages from --help, package tools,
  # and the checks of the package, the desktop entry and the metainfo
  help2man dpkg-dev file lintian desktop-file-utils appstream
)

packages=("${run_packages[@]}")
if [ "${1:-}" != "--run" ]; then packages+=("${test_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
