#!/usr/bin/env bash
# Installs every Debian package Vocalindorex needs to build, run and test.
# Idempotent: packages already installed are skipped, and then no root is needed.
# Further packages may be named as arguments.
set -euo pipefail

paquetes=(
  cmake ninja-build pkg-config g++ libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
  libfluidsynth-dev libasound2-dev libsdl2-dev libavformat-dev libavcodec-dev
  libswresample-dev libavutil-dev libjpeg62-turbo-dev libxcb1-dev unzip xdg-utils
  fonts-dejavu-core qt6-translations-l10n xvfb xauth ffmpeg zip xdotool x11-utils desktop-file-utils
  libxcb1-dev
  # The X display that drops a connection, for the capture tool's test, and the pages' generator.
  python3
  # SDL's PulseAudio driver, which the tests run against a server that never answers.
  libpulse0
  "$@"
)

faltan=()
for p in "${paquetes[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    faltan+=("$p")
  fi
done
[ ${#faltan[@]} -eq 0 ] && exit 0

echo "Installing: ${faltan[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# The apt lock can be held for a few seconds while a machine starts.
intentar() {
  local i
  for i in $(seq 1 30); do
    if "$@"; then return 0; fi
    echo "apt busy, retrying ($i)..." >&2
    sleep 5
  done
  return 1
}
export DEBIAN_FRONTEND=noninteractive
intentar $sudo apt-get update -q
intentar $sudo apt-get install -y -q --no-install-recommends "${faltan[@]}"
