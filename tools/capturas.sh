#!/usr/bin/env bash
# Takes the pictures of the real main window that the user manual shows, one per interface
# language, under Xvfb: the program is built and installed into a scratch prefix with a scratch
# home, started in each language with its first song loaded, and its window is grabbed into
# web/imagenes/ventana_<code>.png (and, singing, ventana_cantando_en.png). Beside each picture
# ventana_<code>.txt describes the window it shows (its controls, their places, sizes and
# captions), written by the program itself when it is closed (tools/capturaventana.cpp runs the
# whole program in-process for that); the test VentanaCapturas compares it with the window built
# today. Then the pages are written again, with the pictures and the table of short captions.
# Retake them whenever the window changes (about two minutes):
#   bash tools/capturas.sh [build folder, default build/normal]
# Needs xvfb-run, xdotool and ffmpeg (x11grab), all in scripts/instalar-dependencias.sh.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
export ESPERAS_XVFB="$raiz/tools/esperas_xvfb.sh"
construccion=$(cd "${1:-$raiz/build/normal}" && pwd)
destino="$raiz/web/imagenes"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/home/.config"
unset LC_ALL LC_MESSAGES QT_QPA_PLATFORM
export LANG=en_US.UTF-8 SDL_AUDIODRIVER=dummy
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$destino"
chmod 700 "$XDG_RUNTIME_DIR"
prefijo="$tmp/prefijo"
cmake --build "$construccion" -j 4 > "$tmp/construccion.log" 2>&1 || { cat "$tmp/construccion.log"; exit 1; }
captura="$construccion/tools/vocalindorex-captura"
test -x "$captura"
cmake --install "$construccion" --prefix "$prefijo" > "$tmp/instalacion.log" 2>&1 || {
  cat "$tmp/instalacion.log"; exit 1; }
datos="$HOME/Documents/Vocalindorex"
test -x "$prefijo/bin/vocalindorex"
test -d "$datos"

# One session: start the program, wait for its window to show and paint, grab it, close it.
cat > "$tmp/sesion.sh" <<'FIN'
set -u
source "$ESPERAS_XVFB"
programa=$1 aplicacion=$2 salida=$3 descripcion=$4 errores=$5 toca=$6
rm -f "$descripcion"
"$programa" "$aplicacion" "$descripcion" 2> "$errores" &
pid=$!
esperaVentana "$pid"
if [ -z "$ventana" ]; then
  echo "no window named Vocalindorex appeared" >&2; cat "$errores" >&2; kill -KILL "$pid" 2>/dev/null; exit 1
fi
xdotool windowsize "$ventana" 1024 720 windowmove "$ventana" 0 0
sleep 1
# To show the lyrics, play the loaded song (the play button sits at the left end of the bottom
# row); then take the mouse out of the picture.
if [ "$toca" = 1 ]; then
  xdotool mousemove --window "$ventana" 149 706 click 1
  sleep 7
fi
xdotool mousemove 1279 1023
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$ventana")"
ffmpeg -loglevel error -y -f x11grab -video_size "${WIDTH}x${HEIGHT}" -i "$DISPLAY+$X,$Y" -frames:v 1 \
  -pred mixed -compression_level 9 "$salida"
kill -TERM "$pid"
esperaFin "$pid" || kill -KILL "$pid" 2>/dev/null || true
if [ ! -s "$descripcion" ]; then
  echo "the window's description was not written" >&2; cat "$errores" >&2; exit 1
fi
FIN

captura() {  # language code, picture name, description's name, play (1) or not (0)
  # A first configuration with the language chosen, so no chooser is asked for.
  { cat "$raiz/datos/config.tsv"; printf 'GEN\tKAR\tIDI\t%s\n' "$1"; } > "$tmp/config.tsv"
  "$construccion/tools/generaconfig" "$tmp/config.tsv" "$datos/config.dat"
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/sesion.sh" "$captura" "$prefijo/lib/vocalindorex" \
    "$destino/$2" "$3" "$tmp/errores.txt" "$4"
  echo "web/imagenes/$2"
}
# The window with its panels in each language, and an English demo song being sung.
for codigo in ES EN NL FR IT DE PT HU; do
  nombre="ventana_$(echo "$codigo" | tr 'A-Z' 'a-z')"
  captura "$codigo" "$nombre.png" "$destino/$nombre.txt" 0
done
captura EN ventana_cantando_en.png "$tmp/cantando.txt" 1
python3 "$raiz/tools/paginas/genera_paginas.py"
