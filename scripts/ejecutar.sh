#!/usr/bin/env bash
# Installs what is needed, builds Vocalindorex, lays out its folders and starts it.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cd "$raiz"
bash scripts/instalar-dependencias.sh
cmake -S . -B build/normal -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/normal -j "$(nproc)"
prefijo="${VOCALINDOREX_PREFIJO:-$HOME/.local/share/vocalindorex-app}"
cmake --install build/normal --prefix "$prefijo"
# Makes the user data folder when it is missing (installing does it too); an existing one stays.
bash scripts/sembrar-datos.sh "$prefijo/share/vocalindorex/semilla" "$prefijo/lib/vocalindorex"
if [ ! -x "$prefijo/bin/vocalindorex" ]; then
  echo "The program was not installed into $prefijo/bin/vocalindorex; see the build's messages above." >&2
  exit 1
fi
exec "$prefijo/bin/vocalindorex" "$@"
