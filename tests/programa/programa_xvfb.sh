#!/usr/bin/env bash
# The installed program under Xvfb: it starts, shows its main window, and when told to end
# (SIGTERM, handled as a close of the window) exits with 0 after writing its configuration.
# Without a display or a Qt platform it ends at once with status 2 and its reason.
# Arguments: the build folder.
set -euo pipefail
construccion=$1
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
"$1" 2> "$2" &
pid=$!
ventana=
for _ in $(seq 1 300); do
  ventana=$(xdotool search --onlyvisible --name '^Vocalindorex' 2>/dev/null | head -1 || true)
  [ -n "$ventana" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$ventana" ]; then
  echo "no window named Vocalindorex appeared"; kill -KILL "$pid" 2>/dev/null; exit 1
fi
echo "window $ventana: $(xdotool getwindowname "$ventana")"
kill -TERM "$pid"
for _ in $(seq 1 150); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$pid" 2>/dev/null; then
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
