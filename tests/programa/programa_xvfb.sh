#!/usr/bin/env bash
# The installed program under Xvfb: it starts, shows its main window, and when told to end
# (SIGTERM, handled as a close of the window) exits with 0 after writing its configuration.
# Without a display or a Qt platform it ends at once with status 2 and its reason. The capture
# tool started again after a dropped X connection keeps its arguments.
# Arguments: the build folder, the source folder, and the capture tool when the build makes it.
set -euo pipefail
construccion=$1
captura=${3:-}
export ESPERAS_XVFB="$(cd "$(dirname "$0")/../../tools" && pwd)/esperas_xvfb.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" XDG_CONFIG_HOME="$tmp/home/.config"
unset LC_ALL LC_MESSAGES
export LANG=en_US.UTF-8 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
unset QT_QPA_PLATFORM
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
prefijo="$tmp/prefijo"
cmake --install "$construccion" --prefix "$prefijo" > "$tmp/instalacion.log" 2>&1 || {
  cat "$tmp/instalacion.log"; exit 1; }
test -x "$prefijo/bin/vocalindorex"
config="$HOME/Documents/Vocalindorex/config.dat"
test -f "$config"
antes=$(stat -c %Y.%s "$config")

# A display that cannot be reached ends the start-up with status 2 and its reason, not with an
# abort.
set +e
DISPLAY=:9876 QT_QPA_PLATFORM= XDG_SESSION_TYPE= "$prefijo/bin/vocalindorex" 2> "$tmp/sin_pantalla.txt"
resultado=$?
set -e
if [ "$resultado" -ne 2 ] || ! grep -q "could not connect to display :9876" "$tmp/sin_pantalla.txt"; then
  cat "$tmp/sin_pantalla.txt" >&2; echo "without a display the program ended with $resultado"; exit 1
fi

# A Qt platform that cannot start is tried once and told in this program's words, with status 2.
set +e
QT_QPA_PLATFORM=no-such-platform "$prefijo/bin/vocalindorex" 2> "$tmp/sin_plataforma.txt"
resultado=$?
set -e
intentos=$(grep -c 'Could not find the Qt platform plugin "no-such-platform"' "$tmp/sin_plataforma.txt" || true)
if [ "$resultado" -ne 2 ] || [ "$intentos" -ne 1 ] || grep -q "Reinstalling" "$tmp/sin_plataforma.txt" ||
   ! grep -q 'cannot open a window: the window system "no-such-platform" could not be started' "$tmp/sin_plataforma.txt"; then
  cat "$tmp/sin_plataforma.txt" >&2; echo "without its platform the program ended with $resultado after $intentos tries"; exit 1
fi

cat > "$tmp/sesion.sh" <<'FIN'
set -u
source "$ESPERAS_XVFB"
"$1" 2> "$2" &
pid=$!
esperaVentana "$pid"
if [ -z "$ventana" ]; then
  echo "no window named Vocalindorex appeared"; kill -KILL "$pid" 2>/dev/null; exit 1
fi
echo "window $ventana: $(xdotool getwindowname "$ventana")"
kill -TERM "$pid"
if ! esperaFin "$pid"; then
  echo "the program did not end"; kill -KILL "$pid"; exit 1
fi
wait "$pid"
FIN
set +e
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$tmp/sesion.sh" "$prefijo/bin/vocalindorex" "$tmp/errores.txt"
resultado=$?
set -e
cat "$tmp/errores.txt" >&2 || true
if [ "$resultado" -ne 0 ]; then
  echo "the program ended with $resultado"; exit 1
fi
despues=$(stat -c %Y.%s "$config")
grep -aq IDI "$config" || { echo "config.dat was not written at the end"; exit 1; }
echo "config.dat before $antes, after $despues"

# vocalindorex-captura started again after the X display dropped Qt's connection keeps its
# arguments: a display in front of Xvfb drops the second connection (Qt's, after the program's
# own look at the display), and the tool starts again once and shows its window.
if [ -z "$captura" ]; then
  echo "vocalindorex-captura is not built here: its start again after a dropped connection is not tried"
else
  # The build makes the tool, so its part is tried: what it needs missing is a failure.
  [ -x "$captura" ] || { echo "vocalindorex-captura is not at $captura"; exit 1; }
  command -v python3 > /dev/null ||
    { echo "python3 is needed to try vocalindorex-captura after a dropped connection"; exit 1; }
  cat > "$tmp/corte.sh" <<'FIN'
set -u
source "$ESPERAS_XVFB"
captura=$1 aplicacion=$2 tmp=$3 pantalla=$4
numero=300
while [ -e "/tmp/.X11-unix/X$numero" ] || [ -e "/tmp/.X$numero-lock" ]; do numero=$((numero + 1)); done
python3 "$pantalla" "$numero" "${DISPLAY#:}" 2 > "$tmp/corte.log" 2>&1 &
intermedia=$!
trap 'kill "$intermedia" 2>/dev/null; rm -f "/tmp/.X11-unix/X$numero"' EXIT
for _ in $(seq 1 100); do grep -q ready "$tmp/corte.log" 2>/dev/null && break; sleep 0.1; done
# Shared memory goes to the server with a file descriptor, which the display in front does not
# pass on.
DISPLAY=":$numero" QT_QPA_PLATFORM=xcb QT_XCB_NO_MITSHM=1 XDG_SESSION_TYPE= "$captura" "$aplicacion" \
  "$tmp/descripcion.txt" 2> "$tmp/captura.txt" &
pid=$!
esperaVentana "$pid"
[ -n "$ventana" ] && kill -TERM "$pid"
if ! esperaFin "$pid"; then
  echo "vocalindorex-captura did not end"; kill -KILL "$pid"
fi
wait "$pid"
resultado=$?
cat "$tmp/corte.log"
[ -n "$ventana" ] || { echo "no window named Vocalindorex appeared"; exit 1; }
exit "$resultado"
FIN
  set +e
  # No access control: the display in front has no cookie of its own.
  xvfb-run -a -s "-ac -screen 0 1280x1024x24" bash "$tmp/corte.sh" "$captura" "$prefijo/lib/vocalindorex" "$tmp" \
    "$(dirname "$0")/pantalla_que_corta.py"
  resultado=$?
  set -e
  cat "$tmp/captura.txt" >&2 || true
  if [ "$resultado" -ne 0 ] || ! grep -q "starting again" "$tmp/captura.txt" || grep -q "usage:" "$tmp/captura.txt" ||
     ! [ -s "$tmp/descripcion.txt" ]; then
    echo "vocalindorex-captura, started again, ended with $resultado"; exit 1
  fi
fi
