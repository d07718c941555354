#!/usr/bin/env bash
# Makes the user data folder of Vocalindorex when it is missing: "config.dat", "canciones" with
# a folder per language code, "Favoritos" and the demo songs, and "Fondos". An existing data
# folder is never touched. The program never makes this folder itself.
#
#   sembrar-datos.sh <seed folder> [<application folder>]
#
# The seed folder holds config.dat, canciones/ and repositorio.dat (as installed in share/vocalindorex/semilla).
# The data folder is the program's own rule: the application folder when it holds
# "repositorio.dat" (then it exists already), else the XDG documents folder followed by
# "Vocalindorex".
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: sembrar-datos.sh <seed folder> [<application folder>]" >&2
  exit 2
fi
semilla=$1
aplicacion=${2:-}

if [ -n "$aplicacion" ] && [ -f "$aplicacion/repositorio.dat" ]; then
  echo "Vocalindorex keeps its data in $aplicacion: nothing to make."
  exit 0
fi
if [ -z "${HOME:-}" ]; then
  echo "No home folder: the user data folder of Vocalindorex was not made." >&2
  exit 0
fi

# XDG_DOCUMENTS_DIR of user-dirs.dirs ("$HOME/..." or an absolute path), else ~/Documents. The
# value is read as the program reads it: up to its first unescaped closing quote.
carpeta_documentos() {
  local config=$HOME/.config
  case ${XDG_CONFIG_HOME:-} in /*) config=$XDG_CONFIG_HOME ;; esac
  local documentos=$HOME/Documents linea valor
  local entre_comillas='^"(([^"\\]|\\.)*)"'
  if [ -r "$config/user-dirs.dirs" ]; then
    while IFS= read -r linea || [ -n "$linea" ]; do
      linea=${linea#"${linea%%[![:space:]]*}"}
      [[ $linea == XDG_DOCUMENTS_DIR=* ]] || continue
      valor=${linea#XDG_DOCUMENTS_DIR=}
      [[ $valor =~ $entre_comillas ]] || continue
      valor=$(printf '%s' "${BASH_REMATCH[1]}" | sed 's/\\\(.\)/\1/g')
      case $valor in
        '$HOME' | '$HOME/') documentos=$HOME ;;
        '$HOME/'*) documentos=$HOME/${valor#'$HOME/'} ;;
        /*) documentos=$valor ;;
      esac
    done < "$config/user-dirs.dirs"
  fi
  printf '%s\n' "${documentos%/}"
}

documentos=$(carpeta_documentos)
datos=$documentos/Vocalindorex
if [ -e "$datos" ] || [ -L "$datos" ]; then
  echo "The user data folder $datos is there already: left as it is."
  exit 0
fi
if [ ! -f "$semilla/config.dat" ]; then
  echo "No config.dat in $semilla: the user data folder was not made." >&2
  exit 1
fi

# Built aside and renamed into place, so a failure never leaves a half-made data folder.
mkdir -p "$documentos"
nuevo=$(mktemp -d "$documentos/.Vocalindorex.XXXXXX")
trap 'rm -rf "$nuevo"' EXIT
chmod 755 "$nuevo"
cp "$semilla/config.dat" "$nuevo/config.dat"
mkdir -p "$nuevo/Fondos"
for carpeta in ES EN NL FR IT DE PT HU Favoritos; do
  mkdir -p "$nuevo/canciones/$carpeta"
done
if [ -d "$semilla/canciones" ]; then
  cp -R "$semilla/canciones/." "$nuevo/canciones/"
fi
# The index of the demo songs, so they are in the library at the first start.
if [ -f "$semilla/repositorio.dat" ]; then
  cp "$semilla/repositorio.dat" "$nuevo/repositorio.dat"
fi
mv -T "$nuevo" "$datos"
trap - EXIT
echo "Made the user data folder of Vocalindorex: $datos"
