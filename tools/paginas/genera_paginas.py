#!/usr/bin/env python3
"""Writes the pages of web/: the user manual (manual_<code>.html) and the help page about the
synthesizer, SoundFont and MIDI ports (sintetizador_<code>.html) in the eight languages, with
their style sheet. The prose lives in textos_<code>.py beside this file; every {CODE} in it is
replaced by that language's text from datos/idiomas.tsv, so the pages name the controls as the
window shows them (without the colon a label ends with); {a:CODE} and {A:CODE} put the
language's article before it, as its module's articulo() chooses. The manual's table of the
buttons with short captions shows each button cut out of the picture of the window, placed by
the description that tools/capturas.sh writes beside the picture. Run after changing any of
them:  python3 tools/paginas/genera_paginas.py
"""
import html
import importlib.util
import pathlib
import re

RAIZ = pathlib.Path(__file__).resolve().parents[2]
AQUI = pathlib.Path(__file__).resolve().parent


def lee_tabla():
    filas = [l for l in (RAIZ / "datos" / "idiomas.tsv").read_text(encoding="utf-8").splitlines()
             if l and not l.startswith("#")]
    cabecera = filas[0].split("\t")
    # The languages are the table's columns, in their order: the program's own list.
    tabla = {i: {} for i in cabecera[1:] if i != "uso"}
    for fila in filas[1:]:
        celdas = fila.split("\t")
        for columna, idioma in enumerate(cabecera):
            if idioma in tabla:
                tabla[idioma][celdas[0]] = celdas[columna]
    return tabla


def carga_textos(idioma):
    ruta = AQUI / f"textos_{idioma.lower()}.py"
    origen = importlib.util.spec_from_file_location(ruta.stem, ruta)
    modulo = importlib.util.module_from_spec(origen)
    origen.loader.exec_module(modulo)
    return modulo


def nombre_control(tabla, codigo):
    """A control's text as prose names it: a label's closing colon is not part of its name."""
    return tabla[codigo].rstrip().removesuffix(":").rstrip()


def con_controles(texto, tabla, textos=None):
    def control(m):
        nombre = nombre_control(tabla, m.group(2))
        marcado = '<b class="control">' + html.escape(nombre, quote=False) + "</b>"
        if not m.group(1):
            return marcado
        articulo = textos.articulo(nombre)
        if m.group(1) == "A:":
            articulo = articulo[:1].upper() + articulo[1:]
        return f"{articulo} {marcado}" if articulo else marcado
    return re.sub(r"\{([aA]:)?([0-9A-Z]{3,4})\}", control, texto)


# The buttons whose caption is a sign, a letter or an abbreviation (or a picture), in the order
# of the window from top to bottom, each with the language table's code of its hint.
BOTONES_CORTOS = [
    ("SB_NombreFondo", "V24"), ("sbInsertarFondos", "V57"), ("SB_EliminaFondo", "V23"),
    ("SB_Fondos", "V22"), ("btnFondosAleatorio", "V25"),
    ("sbControlGrabacion", "016"), ("sbSaveWAV", "052"), ("sbPlayWAV", "053"), ("sbMisCanciones", "055"),
    ("sbResetTono", "067"), ("sbDirectX", "063"), ("SBControlSonido", "016"),
    ("spbGuardaPropCancion", "069"), ("SBModificaRegVoz", "V36"), ("sbCarpetaVoces", "V47"),
    ("sbBuscar", "V59"), ("sbListadoCanciones", "060"), ("sbLetraCancion", "044"),
    ("sbAnadirCancion", "V54"), ("sbEliminarCancion", "021"), ("sbLocalizaCanciones", "027"),
    ("sbCambiaTitulo", "074"), ("sbAnadirFavoritos", "006"), ("sbEliminarFavoritos", "007"),
    ("sbSelecIdioma", "038"), ("sbRegeneraRep", "011"), ("sbAyuda", "028"),
    ("sbCierraPDisplay", "V52"), ("sbOcultaDisplay", "V53"),
    ("sbPlayCancion", "004"), ("sbStopCancion", "005"), ("sbPanelTelevision", "077"), ("sbAcercaDe", "032"),
]

_LINEA_CONTROL = re.compile(r'(\S+) (\S+) (-?\d+),(-?\d+) (\d+)x(\d+)( icon)?(?: "((?:[^"\\]|\\.)*)")?$')


def lee_descripcion(ruta):
    """The controls of the description written beside a picture: name -> (x, y in the window,
    width, height, shows a picture, caption)."""
    origen = {"": (0, 0)}
    controles = {}
    for linea in ruta.read_text(encoding="utf-8").splitlines()[1:]:
        m = _LINEA_CONTROL.match(linea)
        if not m:
            raise SystemExit(f"{ruta}: unreadable line {linea!r}")
        camino, _, x, y, ancho, alto, icono, texto = m.groups()
        padre, _, nombre = camino.rpartition("/")
        origen[camino] = (origen[padre][0] + int(x), origen[padre][1] + int(y))
        texto = re.sub(r"\\(.)", lambda e: "\n" if e.group(1) == "n" else e.group(1), texto or "")
        controles[nombre] = (*origen[camino], int(ancho), int(alto), bool(icono), texto)
    return controles


def tabla_botones(cod, tabla, textos):
    """The table of the short captions: each button as the picture shows it, then its hint."""
    imagen = f"imagenes/ventana_{cod}.png"
    descripcion = RAIZ / "web" / f"imagenes/ventana_{cod}.txt"
    if not descripcion.is_file():
        return ""
    controles = lee_descripcion(descripcion)
    filas = []
    for nombre, codigo in BOTONES_CORTOS:
        if nombre not in controles:
            raise SystemExit(f"{descripcion}: {nombre} is not in the picture")
        x, y, ancho, alto, icono, texto = controles[nombre]
        etiqueta = html.escape(nombre_control(tabla, codigo) if icono else texto)
        recorte = (f'<span class="boton" role="img" aria-label="{etiqueta}" style="background-image: '
                   f'url({imagen}); background-position: -{x}px -{y}px; width: {ancho}px; height: {alto}px">'
                   "</span>")
        leyenda = "" if icono else f" <code>{html.escape(texto)}</code>"
        filas.append(f"<tr><td>{recorte}{leyenda}</td><td>{{{codigo}}}</td></tr>")
    boton, funcion = (html.escape(t) for t in textos.COLUMNAS_BOTONES)
    return (f"{textos.INTRO_BOTONES.strip()}\n<table class=\"botones\">\n<tr><th>{boton}</th><th>{funcion}</th></tr>\n"
            + "\n".join(filas) + "\n</table>")


def pagina(idioma, tabla, textos, titulo, secciones, nombre, otra):
    cod = idioma.lower()
    enlaces = "\n".join(
        f'<a href="{nombre}_{i.lower()}.html" hreflang="{i.lower()}"'
        + (' class="actual"' if i == idioma else "") + f">{html.escape(tabla[i][i])}</a>"
        for i in tabla)
    if nombre == "manual":
        botones = tabla_botones(cod, tabla[idioma], textos)
        if botones:
            despues = next(i for i, (ident, _, _) in enumerate(secciones) if ident == "instalar") + 1
            secciones = secciones[:despues] + [("botones", textos.TITULO_BOTONES, botones)] + secciones[despues:]
    indice = "\n".join(f'<li><a href="#{ident}">{html.escape(t)}</a></li>' for ident, t, _ in secciones)
    def seccion(ident, t, c):
        contenido = con_controles(c.strip(), tabla[idioma], textos)
        cantando = f"imagenes/ventana_cantando_{cod}.png"
        if nombre == "manual" and ident == "tocar" and (RAIZ / "web" / cantando).is_file():
            contenido += f'\n<figure>\n<img src="{cantando}" alt="{html.escape(t)}">\n</figure>'
        return f'<section id="{ident}">\n<h2>{html.escape(t)}</h2>\n{contenido}\n</section>'
    cuerpo = "\n".join(seccion(*s) for s in secciones)
    # The picture of the window in this language, once tools/capturas.sh has taken it.
    imagen = f"imagenes/ventana_{cod}.png"
    if nombre == "manual" and (RAIZ / "web" / imagen).is_file():
        figura = html.escape(textos.FIGURA)
        cuerpo = (f'<figure>\n<img src="{imagen}" alt="{figura}">\n<figcaption>{figura}</figcaption>\n'
                  f"</figure>\n{cuerpo}")
    pie = con_controles(textos.PIE.format(otra=f"{otra[0]}_{cod}.html", otro_titulo=html.escape(otra[1])),
                        tabla[idioma], textos)
    return f"""<!DOCTYPE html>
<html lang="{cod}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{html.escape(titulo)}</title>
<link rel="stylesheet" href="estilo.css">
</head>
<body>
<nav class="idiomas">
{enlaces}
</nav>
<header>
<h1>{html.escape(titulo)}</h1>
</header>
<nav class="indice">
<ol>
{indice}
</ol>
</nav>
<main>
{cuerpo}
</main>
<footer>
{pie}
</footer>
</body>
</html>
"""


def main():
    tabla = lee_tabla()
    web = RAIZ / "web"
    web.mkdir(exist_ok=True)
    for idioma in tabla:
        textos = carga_textos(idioma)
        cod = idioma.lower()
        manual = pagina(idioma, tabla, textos, textos.TITULO_MANUAL, textos.MANUAL, "manual",
                        ("sintetizador", textos.TITULO_AYUDA))
        ayuda = pagina(idioma, tabla, textos, textos.TITULO_AYUDA, textos.AYUDA, "sintetizador",
                       ("manual", textos.TITULO_MANUAL))
        (web / f"manual_{cod}.html").write_text(manual, encoding="utf-8")
        (web / f"sintetizador_{cod}.html").write_text(ayuda, encoding="utf-8")


if __name__ == "__main__":
    main()
