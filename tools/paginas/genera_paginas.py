#!/usr/bin/env python3
"""Writes the pages of web/: the user manual (manual_<code>.html) and the help page about the
synthesizer, SoundFont and MIDI ports (sintetizador_<code>.html) in the eight languages, with
their style sheet. The prose lives in textos_<code>.py beside this file; every {CODE} in it is
replaced by that language's text from datos/idiomas.tsv, so the pages name the controls as the
window shows them. Run after changing either:  python3 tools/paginas/genera_paginas.py
"""
import html
import importlib.util
import pathlib
import re

RAIZ = pathlib.Path(__file__).resolve().parents[2]
AQUI = pathlib.Path(__file__).resolve().parent
IDIOMAS = ["ES", "EN", "NL", "FR", "IT", "DE", "PT", "HU"]


def lee_tabla():
    filas = [l for l in (RAIZ / "datos" / "idiomas.tsv").read_text(encoding="utf-8").splitlines()
             if l and not l.startswith("#")]
    cabecera = filas[0].split("\t")
    tabla = {i: {} for i in IDIOMAS}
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


def con_controles(texto, tabla):
    def control(m):
        return '<b class="control">' + html.escape(tabla[m.group(1)], quote=False) + "</b>"
    return re.sub(r"\{([0-9A-Z]{3,4})\}", control, texto)


def pagina(idioma, tabla, textos, titulo, secciones, nombre, otra):
    cod = idioma.lower()
    enlaces = "\n".join(
        f'<a href="{nombre}_{i.lower()}.html" hreflang="{i.lower()}"'
        + (' class="actual"' if i == idioma else "") + f">{html.escape(tabla[i][i])}</a>"
        for i in IDIOMAS)
    indice = "\n".join(f'<li><a href="#{ident}">{html.escape(t)}</a></li>' for ident, t, _ in secciones)
    def seccion(ident, t, c):
        contenido = con_controles(c.strip(), tabla[idioma])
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
                        tabla[idioma])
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
    for idioma in IDIOMAS:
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
