# Spanish prose of the pages; {CODE} is a control's text from datos/idiomas.tsv.
TITULO_MANUAL = "Manual de usuario de Vocalindorex"
TITULO_AYUDA = "Vocalindorex: sintetizador, SoundFont y puertos MIDI"
PIE = '<p>Vocalindorex 4.01 · <a href="{otra}">{otro_titulo}</a></p>'
FIGURA = "La ventana principal de Vocalindorex"
TITULO_BOTONES = "Botones con rótulos cortos"
INTRO_BOTONES = """
<p>Muchos botones de la ventana muestran solo un signo, una abreviatura o un dibujo. Su
sugerencia (que aparece al dejar el puntero del ratón sobre el botón) dice para qué sirven, y
también esta tabla. El manual nombra estos botones por su sugerencia.</p>
"""
COLUMNAS_BOTONES = ('Botón', 'Para qué sirve')

MANUAL = [
("inicio", "Qué es Vocalindorex", """
<p>Vocalindorex es un programa de karaoke para Linux. Reproduce canciones de karaoke (archivos
<code>.kar</code> y <code>.mid</code>) con un sintetizador por software o un instrumento MIDI
externo, muestra la letra sílaba a sílaba sobre una imagen de fondo, graba su voz mientras canta
y la vuelve a reproducir, reproduce pistas de voz (canto grabado o música) junto con una canción
y guarda sus canciones en una biblioteca numerada con clasificaciones, favoritos y búsqueda.
Habla ocho idiomas.</p>
"""),
("instalar", "Instalación y arranque", """
<p>Desde la carpeta de fuentes del programa, una sola orden instala lo que el programa necesita
(paquetes de Debian 12; puede pedir su contraseña), lo compila, lo instala y lo arranca:</p>
<pre>bash scripts/ejecutar.sh</pre>
<p>El programa se instala en una carpeta de aplicación (<code>lib/vocalindorex</code> bajo el
prefijo de instalación; el prefijo se elige con la variable <code>VOCALINDOREX_PREFIJO</code>),
con una entrada <em>Vocalindorex</em> en el menú del escritorio, entre los programas de sonido y
vídeo. Sus datos (la biblioteca de canciones, las imágenes de fondo, las grabaciones, las pistas
de voz y la configuración) están en la carpeta <code>Vocalindorex</code> de su carpeta de
documentos, normalmente <code>~/Documents/Vocalindorex</code>. La instalación la crea la primera
vez, con algunas canciones de demostración; después nunca la sobrescribe.</p>
<p>La primera vez que arranca, el programa pregunta el idioma de sus ventanas ({F302}). Solo
se ejecuta un Vocalindorex a la vez: si lo arranca de nuevo mientras funciona, no ocurre nada.</p>
"""),
("elegir", "Elegir una canción", """
<p>El panel {V48} contiene el navegador de canciones. Elija una clasificación en la lista
{000} (cada idioma tiene su carpeta de canciones, y {013} guarda las que usted marcó), después
la primera letra del título con los botones <b>A</b> a <b>Z</b> (<b>*</b> reúne los títulos
que empiezan por una cifra, un signo o una letra acentuada) y luego la canción en la lista
{001}. La canción se carga enseguida; su nombre, duración, tempo y compás aparecen junto a las
listas.</p>
<h3>El número de canción</h3>
<p>Cada canción de la biblioteca tiene un número. El campo {077} muestra el número de la
canción elegida. Escriba otro número y pulse <kbd>Intro</kbd>: esa canción queda elegida;
pulse <kbd>Intro</kbd> otra vez para reproducirla. En el panel del número grande (botón {077}
de la fila inferior) se ve el título del número escrito antes de elegirlo; un número que no
tiene ninguna canción muestra {076}.</p>
"""),
("tocar", "Reproducir una canción", """
<p>{004} empieza la canción elegida desde el principio y {005} la detiene. Mientras suena, la
letra se canta en la pantalla: la sílaba que se canta cambia de color y las líneas siguientes
van apareciendo. La etiqueta de estado muestra <b>PLAY</b>, <b>STOP</b> o, al grabar,
<b>REC</b>; la barra {041} y los contadores muestran el tiempo, el tempo, el compás y el
pulso. Los paneles inferiores se pueden cerrar u ocultar mientras suena una canción, para que
la letra ocupe la ventana; los botones {V48}, {V49}, {V50} y {V51} de la fila inferior los
vuelven a mostrar.</p>
"""),
("musica", "Tono, tempo y canales", """
<p>El panel {V49} cambia cómo suena la canción:</p>
<ul>
<li>{071}: la barra {009} sube o baja la canción por semitonos (hasta 12 en cada sentido) para
adaptarla a su voz; la batería no cambia.</li>
<li>{002}: la barra {066} reproduce la canción más lenta o más rápida.</li>
<li>Los botones {067} devuelven cada valor al de la canción.</li>
<li>{070}: los dieciséis botones tras {064} silencian un canal de la canción (por ejemplo la
melodía, para cantarla usted); la ayuda de cada botón dice su instrumento. Con la casilla {065} se
silencian varios canales a la vez, y la casilla {V39} los silencia todos.</li>
<li>{069} guarda el tono, el tempo y los canales silenciados con la canción, que vuelven la
próxima vez que la elija.</li>
</ul>
<p>El botón {016} abre el mezclador de volumen del escritorio (pavucontrol, si está
instalado).</p>
"""),
("grabar", "Grabar su voz", """
<p>El panel {V50} le graba mientras canta. Elija la {059} ({056}, {057} o {058}), pulse {052}
y después {004}: la canción suena y su voz se graba hasta que la canción termina o pulsa
{005}. {053} reproduce su toma junto con la música. Cada toma se guarda como archivo WAV en la
carpeta {054} de su carpeta de datos, que abre el botón {055}.</p>
<p class="nota">El micrófono es el dispositivo de grabación predeterminado del escritorio;
elíjalo y ajuste su nivel en el mezclador de grabación (botón {016} de este panel). Si no se
puede abrir ningún micrófono, el programa lo dice y la canción suena sin grabar.</p>
"""),
("voces", "Pistas de voz", """
<p>Una pista de voz es un archivo de sonido (<code>.mp3</code>, <code>.wav</code> o
<code>.wma</code>) que suena junto con una canción: un cantante guía, un coro, su mejor toma.
La lista {V40} del panel {V49} muestra las pistas de voz de la canción cuyo número está
escrito. {V38} añade una (elija un archivo de {V46}), {V36} le cambia el título y {V08} la
quita. {V41} fija su volumen. Los archivos se guardan en la carpeta {V35}, que abre {V47}.</p>
"""),
("pantalla", "Estilos de pantalla e imágenes de fondo", """
<p>El botón {V51} abre los ajustes de pantalla. Un estilo de pantalla combina colores ({V09},
{V10}, {V11}), el {V12} y su {V13} (o {V14}), el número de {V17}, los {V15}, el {V30} y el
{V32} (que ilumina las sílabas antes o después, para que coincidan con lo que oye). Cada
cambio se ve enseguida; {V07} guarda los ajustes con un nombre nuevo y {V18} los guarda en el
estilo elegido. Elija un estilo guardado en la lista {V01} de la parte superior de la ventana;
el estilo <i>Vocalindorex</i> viene con el programa.</p>
<p>La lista {V21} de arriba elige la imagen que hay detrás de la letra; el botón {V25} cambia
la imagen al azar con cada canción. {V57} copia imágenes (JPEG y BMP) en su carpeta de
imágenes, {V24} y {V23} cambian el nombre de una o la borran, y {V22} abre la carpeta.</p>
"""),
("biblioteca", "La biblioteca de canciones", """
<h3>Añadir canciones</h3>
<p>Elija una clasificación y pulse {V54} para escoger archivos <code>.kar</code>,
<code>.mid</code> o <code>.zip</code> ({V55}); también puede arrastrar archivos desde el
gestor de archivos y soltarlos sobre la ventana. Las canciones de un archivo ZIP se extraen de
él. La ventana {049} muestra una línea por archivo: {046}, {047}, {048}. Las imágenes soltadas
sobre la ventana pasan a las imágenes de fondo.</p>
<h3>Favoritos, títulos y borrado</h3>
<ul>
<li>{006} copia la canción elegida en {013}; {007} la saca de allí.</li>
<li>{074} cambia el nombre con el que las listas muestran la canción.</li>
<li>{021} quita la canción de la biblioteca y borra su archivo, tras una pregunta.</li>
<li>{027} abre la carpeta de la canción en el gestor de archivos.</li>
</ul>
<h3>Búsqueda y listados</h3>
<ul>
<li>{V59} abre una ventana que encuentra canciones por una parte de su título en una
clasificación o en todas ({V39}); haga doble clic en un resultado para reproducirlo.</li>
<li>{060} escribe una página web con la lista de sus canciones ({L01}), ordenada y marcada
como usted elija, y la abre en su navegador. {044} hace lo mismo con la letra de la
canción.</li>
<li>{011} reconstruye la biblioteca a partir de las carpetas de canciones, mostrando las
canciones por {DR3} o por {DR4}; úselo después de copiar canciones a mano en las carpetas.</li>
</ul>
<h3>Idioma</h3>
<p>{038} cambia a la vez el idioma de todas las ventanas.</p>
"""),
("puerto", "Puerto MIDI y SoundFont", """
<p>Las canciones suenan en el sintetizador por software (FluidSynth con un SoundFont General
MIDI) salvo que elija otro puerto MIDI. El botón {063} del panel {V49} abre el diálogo de
puertos: la lista {DX02} contiene el sintetizador y las salidas MIDI del secuenciador ALSA
(teclados, módulos de sonido, otros programas). Al elegir un puerto que suena en un instrumento
externo, el programa lo avisa. {DX04} muestra lo que el programa encontró: sus puertos, el
SoundFont en uso y el controlador de sonido. La elección se recuerda para el próximo
arranque.</p>
<p>La página de ayuda sobre el sintetizador explica cómo elegir un SoundFont más completo y
cómo conectar un instrumento externo.</p>
"""),
]

AYUDA = [
("sintetizador", "El sintetizador por software", """
<p>Vocalindorex reproduce las canciones con FluidSynth, un sintetizador por software, y el
SoundFont General MIDI del sistema <code>/usr/share/sounds/sf2/default-GM.sf2</code> (si no,
<code>TimGM6mb.sf2</code> o <code>/usr/share/sounds/sf3/default-GM.sf3</code>). El sonido sale
por SDL hacia el servidor de sonido del escritorio o hacia ALSA.</p>
<p>Si el programa dice que falta FluidSynth o un SoundFont General MIDI, instálelos:</p>
<pre>sudo apt-get install libfluidsynth3 fluid-soundfont-gm</pre>
<p>Si dice en cambio que no se pudo abrir la salida de sonido, los dos están instalados y no
hace falta nada más: vea <a href="#salida">No se puede abrir la salida de sonido</a>.</p>
"""),
("salida", "No se puede abrir la salida de sonido", """
<p>FluidSynth produce el sonido; SDL lo reproduce a través del servidor de sonido del
escritorio (PipeWire o PulseAudio) o directamente por ALSA. Si no se abre ninguna salida de
sonido, el programa lo dice al arrancar con el motivo que da SDL, y el sintetizador no se
puede oír; volver a instalar paquetes no lo arregla. Compruebe, por este orden:</p>
<ul>
<li>Que el servidor de sonido está en marcha: <code>systemctl --user status pipewire-pulse</code>
(o <code>pulseaudio</code>) lo muestra. Si no lo está, cierre la sesión y vuelva a entrar, o
arránquelo: <code>systemctl --user restart pipewire pipewire-pulse</code> (o
<code>pulseaudio</code>).</li>
<li>Que ningún otro programa ocupa el dispositivo de sonido, cuando no hay servidor de sonido:
<code>fuser -v /dev/snd/*</code> lista los programas que lo usan.</li>
<li>Que la variable <code>SDL_AUDIODRIVER</code>, si está definida, nombra un controlador que
SDL tiene (<code>pipewire</code>, <code>pulseaudio</code>, <code>alsa</code>):
<code>echo $SDL_AUDIODRIVER</code> la muestra; arranque el programa sin ella con
<code>env -u SDL_AUDIODRIVER vocalindorex</code>.</li>
</ul>
<p>El botón {DX04} del diálogo {063} muestra el mismo motivo cuando un puerto MIDI externo deja
arrancar el programa.</p>
"""),
("soundfont", "Un SoundFont más completo", """
<p>El SoundFont pequeño que acompaña a FluidSynth suena pobre. El SoundFont General MIDI de
Debian, <code>fluid-soundfont-gm</code>, suena mucho más completo; una vez instalado, el
<code>default-GM.sf2</code> del sistema apunta a él. Para ver o cambiar a qué SoundFont apunta
ese nombre:</p>
<pre>update-alternatives --display default-GM.sf2
sudo update-alternatives --config default-GM.sf2</pre>
<p>Vuelva a arrancar Vocalindorex después de un cambio. El botón {DX04} del diálogo {063}
muestra el SoundFont en uso.</p>
"""),
("externo", "Tocar en un puerto MIDI externo", """
<p>Un teclado o un módulo de sonido conectado por USB o con una interfaz MIDI aparece como un
puerto del secuenciador ALSA, igual que otros programas sintetizadores que estén en marcha.
Conecte y encienda el instrumento, abra {063} y elija su puerto en la lista {DX02}. El programa
le recuerda que el puerto suena en un sintetizador externo; la letra y la grabación funcionan
como siempre y el sonido sale del instrumento. Para ver los puertos que ve el sistema:</p>
<pre>aconnect -o</pre>
<p>Si falta un puerto en la lista, compruebe que el instrumento está encendido y que el
secuenciador ALSA está disponible (<code>/dev/snd/seq</code>; el módulo
<code>snd-seq</code>).</p>
"""),
("sonido", "No se oye nada", """
<ul>
<li>Abra {DX04} en el diálogo {063}: indica el controlador de sonido y cualquier error.</li>
<li>Compruebe el volumen en el mezclador del escritorio (botón {016}).</li>
<li>Si otro programa ocupa el dispositivo de sonido, ciérrelo o use el servidor de sonido del
escritorio (PipeWire o PulseAudio).</li>
</ul>
"""),
]
