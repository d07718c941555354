#!/usr/bin/env bash
# Installs what is needed, builds the program (not the tests or benchmarks), installs it for
# this user and starts it. Further arguments are given to the program.
#
# The prefix is ~/.local unless VOCALINDOREX_PREFIJO says otherwise: the program goes into
# lib/vocalindorex with bin/vocalindorex beside the user's other programs, and its desktop entry
# and icon where the desktop's menu finds them.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
# The fuller General MIDI SoundFont: the system's default-GM.sf2 then points to it, and songs
# sound fuller than with the small one that comes with FluidSynth.
bash scripts/instalar-dependencias.sh fluid-soundfont-gm
cmake -S . -B build/programa -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVOCALINDOREX_TESTS=OFF -DVOCALINDOREX_BENCH=OFF
cmake --build build/programa -j "$(nproc)"
prefijo="${VOCALINDOREX_PREFIJO:-$HOME/.local}"
cmake --install build/programa --prefix "$prefijo"
# Makes the user data folder when it is missing (installing does it too); an existing one stays.
bash scripts/sembrar-datos.sh "$prefijo/share/vocalindorex/semilla" "$prefijo/lib/vocalindorex"
if [ ! -x "$prefijo/bin/vocalindorex" ]; then
  echo "The program was not installed into $prefijo/bin/vocalindorex; see the build's messages above." >&2
  exit 1
fi
exec "$prefijo/bin/vocalindorex" "$@"
