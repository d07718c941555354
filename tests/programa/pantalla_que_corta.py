# An X display :N in front of the real one :M that drops the connections listed (counted from
# 1) as soon as they come and passes every other one through, as a busy X server now and then
# drops one. Prints "ready" once it listens.
#   python3 pantalla_que_corta.py N M 2[,3...]
import os
import socket
import sys
import threading

numero, real, cortadas = sys.argv[1], sys.argv[2], {int(x) for x in sys.argv[3].split(",")}
ruta = f"/tmp/.X11-unix/X{numero}"
if os.path.exists(ruta):
    os.unlink(ruta)
servidor = socket.socket(socket.AF_UNIX)
servidor.bind(ruta)
servidor.listen(16)
print("ready", flush=True)


def pasa(desde, hacia):
    try:
        while datos := desde.recv(65536):
            hacia.sendall(datos)
    except OSError:
        pass
    for lado in (desde, hacia):
        try:
            lado.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


cuenta = 0
while True:
    cliente, _ = servidor.accept()
    cuenta += 1
    if cuenta in cortadas:
        print(f"connection {cuenta} dropped", flush=True)
        cliente.close()
        continue
    print(f"connection {cuenta} passed", flush=True)
    destino = socket.socket(socket.AF_UNIX)
    destino.connect(f"/tmp/.X11-unix/X{real}")
    threading.Thread(target=pasa, args=(cliente, destino), daemon=True).start()
    threading.Thread(target=pasa, args=(destino, cliente), daemon=True).start()
