# The waits of the scripts that run the program under Xvfb; sourced, not run.

# Sets `ventana` to the first visible window named Vocalindorex, waiting up to a minute while
# process $1 lives; empty when none showed.
esperaVentana() {
  ventana=
  for _ in $(seq 1 300); do
    ventana=$(xdotool search --onlyvisible --name '^Vocalindorex' 2>/dev/null | head -1 || true)
    [ -n "$ventana" ] && break
    kill -0 "$1" 2>/dev/null || break
    sleep 0.2
  done
}

# Waits up to 30 s for process $1 to end: fails when it still runs then.
esperaFin() {
  for _ in $(seq 1 150); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.2
  done
  ! kill -0 "$1" 2>/dev/null
}
