# English prose of the pages; {CODE} is a control's text from datos/idiomas.tsv.
TITULO_MANUAL = "Vocalindorex user manual"
TITULO_AYUDA = "Vocalindorex: synthesizer, SoundFont and MIDI ports"
PIE = '<p>Vocalindorex 4.01 · <a href="{otra}">{otro_titulo}</a></p>'
FIGURA = "The main window of Vocalindorex"
TITULO_BOTONES = "Buttons with short captions"
INTRO_BOTONES = """
<p>Many buttons of the window show only a sign, an abbreviation or a picture. Their hint
(shown when the mouse pointer rests on the button) says what they do, and so does this table.
The manual names these buttons by their hints.</p>
"""
COLUMNAS_BOTONES = ('Button', 'What it does')

MANUAL = [
("inicio", "What Vocalindorex is", """
<p>Vocalindorex is a karaoke program for Linux. It plays karaoke songs (<code>.kar</code> and
<code>.mid</code> files) through a software synthesizer or an external MIDI instrument, shows the
lyrics syllable by syllable over a background picture, records your voice while you sing and
plays the take back, plays voice tracks (recorded singing or music) along with a song, and keeps
your songs in a numbered library with classifications, favourites and a search. It speaks eight
languages.</p>
"""),
("instalar", "Installing and starting", """
<p>From the program's source folder, one command installs what the program needs (Debian 12
packages, it may ask for your password), builds it, installs it and starts it:</p>
<pre>bash scripts/ejecutar.sh</pre>
<p>The program is installed into an application folder (<code>lib/vocalindorex</code> under the
install prefix; the prefix can be chosen with the variable <code>VOCALINDOREX_PREFIJO</code>),
with a menu entry <em>Vocalindorex</em> among the desktop's sound and video programs. Your own
data (the song library, background pictures, recordings, voice tracks and settings) lives in the
folder <code>Vocalindorex</code> of your documents folder, usually
<code>~/Documents/Vocalindorex</code>. Installing makes it, with a few demo songs, the first time;
it is never overwritten afterwards.</p>
<p>The first time the program starts it asks for the language of its windows
({F302}). Only one Vocalindorex runs at a time: starting it again while it runs does nothing.</p>
"""),
("elegir", "Choosing a song", """
<p>The panel {V48} holds the song browser. Choose a classification in the list
{000} (each language has its folder of songs, and {013} holds the songs you marked), then the
first letter of the title with the buttons <b>A</b> to <b>Z</b> (<b>*</b> gathers titles that
start with a digit, a sign or an accented letter), then the song in the list {001}. The song is
loaded at once; its name, length, tempo and bar appear beside the lists.</p>
<h3>The song number</h3>
<p>Every song in the library has a number. The field {077} shows the number of the selected
song. Type another number and press <kbd>Enter</kbd>: that song is selected; press
<kbd>Enter</kbd> again to play it. In the large number panel (button {077} of the bottom row)
the title of the typed number is shown before you select it; a number that no song carries
shows {076}.</p>
"""),
("tocar", "Playing a song", """
<p>{004} starts the selected song from its beginning, {005} stops it. While a song plays the
lyrics are sung on the display: the syllable being sung changes colour, and the next lines
follow. The state label shows <b>PLAY</b>, <b>STOP</b> or, when recording, <b>REC</b>; the bar
{041} and the counters show the time, the tempo, the bar and the beat. The bottom panels can be
closed or told to hide while a song plays, so that the lyrics fill the window; the buttons
{V48}, {V49}, {V50} and {V51} of the bottom row bring them back.</p>
"""),
("musica", "Transposition, tempo and channels", """
<p>The panel {V49} changes how the song sounds:</p>
<ul>
<li>{071}: the bar {009} moves the song up or down by semitones (up to 12 each way) so it
suits your voice; the drums stay as they are.</li>
<li>{002}: the bar {066} plays the song slower or faster.</li>
<li>The buttons {067} return each value to the song's own.</li>
<li>{070}: the sixteen buttons after {064} silence a channel of the song (for example the
melody, to sing it yourself); the hint of each button names its instrument. With the
box {065} several channels can be silenced at once, and the box {V39} silences them all.</li>
<li>{069} stores the key, tempo and silenced channels with the song, so they come back the
next time you choose it.</li>
</ul>
<p>The button {016} opens the desktop's volume mixer (pavucontrol, when installed).</p>
"""),
("grabar", "Recording your voice", """
<p>The panel {V50} records you while you sing. Choose the {059} ({056}, {057} or {058}),
press {052} and then {004}: the song plays and your voice is recorded until the song ends or
you press {005}. {053} plays your take together with the music. Each take is saved as a WAV
file in the folder {054} of your data folder, which the button {055} opens.</p>
<p class="nota">The microphone is the desktop's default recording device; choose it and its
level in the recording mixer (button {016} of this panel). When no microphone can be opened,
the program says so and the song plays without recording.</p>
"""),
("voces", "Voice tracks", """
<p>A voice track is an audio file (<code>.mp3</code>, <code>.wav</code> or <code>.wma</code>)
that plays along with one song: a guide singer, a backing choir, your own best take. The list
{V40} of the panel {V49} shows the voice tracks of the song whose number is typed. {V38} adds
one (choose a file from {V46}), {V36} gives it another title, {V08} removes it.
{V41} sets how loud it plays. The files are kept in the folder {V35}, opened by {V47}.</p>
"""),
("pantalla", "Display styles and background pictures", """
<p>The button {V51} opens the display settings. A display style combines colours ({V09},
{V10}, {V11}), the {V12} and its {V13} (or {V14}), the number of {V17}, the {V15}, the
{V30} and the {V32} (which lights the syllables earlier or later, to match what you hear).
Every change shows at once; {V07} stores the settings under a new name and {V18} stores
them in the chosen style. Choose a stored style in the list {V01} at the top of the window;
the style <i>Vocalindorex</i> comes with the program.</p>
<p>The list {V21} at the top chooses the picture behind the lyrics; the button
{V25} changes the picture at random with each song. {V57} copies pictures (JPEG and BMP) into
your pictures folder, {V24} and {V23} rename and remove one, and {V22} opens the folder.</p>
"""),
("biblioteca", "The song library", """
<h3>Adding songs</h3>
<p>Select a classification and press {V54} to choose <code>.kar</code>, <code>.mid</code> or
<code>.zip</code> files ({V55}); you can also drag files from the file manager and drop them on
the window. Songs in a ZIP archive are taken from it. The window {049} lists one line per file:
{046}, {047}, {048}. Pictures dropped on the window go to the background pictures.</p>
<h3>Favourites, titles and deleting</h3>
<ul>
<li>{006} copies the selected song into {013}; {007} takes it out of there.</li>
<li>{074} renames the song as the lists show it.</li>
<li>{021} removes the song from the library and deletes its file, after a question.</li>
<li>{027} opens the song's folder in the file manager.</li>
</ul>
<h3>Searching and lists</h3>
<ul>
<li>{V59} opens a window that finds songs by a part of their title in one classification or
in all of them ({V39}); double-click a result to play it.</li>
<li>{060} writes a web page with the list of your songs ({L01}), sorted and marked as you
choose, and opens it in your browser. {044} does the same with the lyrics of the song.</li>
<li>{011} rebuilds the library from the song folders, showing songs by {DR3} or by
{DR4}; use it after copying songs into the folders by hand.</li>
</ul>
<h3>Language</h3>
<p>{038} changes the language of every window at once.</p>
"""),
("puerto", "MIDI port and SoundFont", """
<p>Songs play on the software synthesizer (FluidSynth with a General MIDI SoundFont) unless
you choose another MIDI port. The button {063} of the panel {V49} opens the port dialog: the
list {DX02} holds the synthesizer and the MIDI outputs of the ALSA sequencer (keyboards, sound
modules, other programs). A port that plays on an external instrument is noted when you choose
it. {DX04} shows what the program found: its ports, the SoundFont in use and the audio driver.
The choice is remembered for the next start.</p>
<p>The help page about the synthesizer explains how to choose a fuller SoundFont and how to
connect an external instrument.</p>
"""),
]

AYUDA = [
("sintetizador", "The software synthesizer", """
<p>Vocalindorex plays songs through FluidSynth, a software synthesizer, with the system's
General MIDI SoundFont <code>/usr/share/sounds/sf2/default-GM.sf2</code> (else
<code>TimGM6mb.sf2</code> or <code>/usr/share/sounds/sf3/default-GM.sf3</code>). The sound
goes out through SDL to the desktop's sound server or to ALSA.</p>
<p>When the program says that FluidSynth or a General MIDI SoundFont is missing, install
them:</p>
<pre>sudo apt-get install libfluidsynth3 fluid-soundfont-gm</pre>
<p>When it says instead that the sound output could not be opened, both are installed and
nothing more is needed: see <a href="#salida">The sound output cannot be opened</a>.</p>
"""),
("salida", "The sound output cannot be opened", """
<p>FluidSynth makes the sound; SDL plays it through the desktop's sound server (PipeWire or
PulseAudio) or straight through ALSA. When no sound output opens, the program says so at
start-up with the reason SDL gives, and the synthesizer cannot be heard; installing packages
again does not help. Check, in this order:</p>
<ul>
<li>That the sound server is running: <code>systemctl --user status pipewire-pulse</code> (or
<code>pulseaudio</code>) shows it. If it is not, log out and in again, or start it:
<code>systemctl --user restart pipewire pipewire-pulse</code> (or <code>pulseaudio</code>).</li>
<li>That no other program holds the sound device, when there is no sound server:
<code>fuser -v /dev/snd/*</code> lists the programs using it.</li>
<li>That the variable <code>SDL_AUDIODRIVER</code>, if it is set, names a driver SDL has
(<code>pipewire</code>, <code>pulseaudio</code>, <code>alsa</code>):
<code>echo $SDL_AUDIODRIVER</code> shows it; start the program without it with
<code>env -u SDL_AUDIODRIVER vocalindorex</code>.</li>
</ul>
<p>The button {DX04} of the dialog {063} shows the same reason when an external MIDI port lets
the program start.</p>
"""),
("soundfont", "A fuller SoundFont", """
<p>The small SoundFont that comes with FluidSynth sounds thin. The General MIDI SoundFont of
Debian, <code>fluid-soundfont-gm</code>, sounds much fuller; once installed, the system's
<code>default-GM.sf2</code> points to it. To see or change which SoundFont that name points to:</p>
<pre>update-alternatives --display default-GM.sf2
sudo update-alternatives --config default-GM.sf2</pre>
<p>Restart Vocalindorex after a change. The button {DX04} of the dialog {063} shows the
SoundFont in use.</p>
"""),
("externo", "Playing on an external MIDI port", """
<p>A keyboard or sound module connected by USB or a MIDI interface appears as an ALSA sequencer
port; so do other synthesizer programs that are running. Connect and switch on the instrument,
then open {063} and choose its port in the list {DX02}. The program reminds you that the port
plays on an external synthesizer; the lyrics and the recording work as usual, and the sound
comes from the instrument. To list the ports the system sees:</p>
<pre>aconnect -o</pre>
<p>When a port is missing from the list, check that the instrument is on and that the ALSA
sequencer is available (<code>/dev/snd/seq</code>; the module <code>snd-seq</code>).</p>
"""),
("sonido", "No sound", """
<ul>
<li>Open {DX04} in the dialog {063}: it names the audio driver and any error.</li>
<li>Check the volume in the desktop's mixer (button {016}).</li>
<li>If another program holds the sound device, close it or use the desktop's sound server
(PipeWire or PulseAudio).</li>
</ul>
"""),
]
