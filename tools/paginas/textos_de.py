# German prose of the pages; {CODE} is a control's text from datos/idiomas.tsv.
TITULO_MANUAL = "Benutzerhandbuch von Vocalindorex"
TITULO_AYUDA = "Vocalindorex: Synthesizer, SoundFont und MIDI-Anschlüsse"
PIE = '<p>Vocalindorex 4.01 · <a href="{otra}">{otro_titulo}</a></p>'
FIGURA = "Das Hauptfenster von Vocalindorex"
TITULO_BOTONES = "Knöpfe mit kurzer Beschriftung"
INTRO_BOTONES = """
<p>Viele Knöpfe des Fensters zeigen nur ein Zeichen, eine Abkürzung oder ein Bild. Ihr
Hinweis (er erscheint, wenn der Mauszeiger auf dem Knopf ruht) sagt, wozu sie dienen, ebenso
diese Tabelle. Das Handbuch nennt diese Knöpfe bei ihrem Hinweis.</p>
"""
COLUMNAS_BOTONES = ('Knopf', 'Wozu er dient')

MANUAL = [
("inicio", "Was Vocalindorex ist", """
<p>Vocalindorex ist ein Karaoke-Programm für Linux. Es spielt Karaoke-Lieder (Dateien
<code>.kar</code> und <code>.mid</code>) über einen Software-Synthesizer oder ein externes
MIDI-Instrument, zeigt den Liedtext Silbe für Silbe über einem Hintergrundbild, nimmt Ihre
Stimme beim Singen auf und spielt die Aufnahme ab, spielt Gesangsspuren (aufgenommener Gesang
oder Musik) zu einem Lied und verwaltet Ihre Lieder in einer nummerierten Bibliothek mit
Kategorien, Favoriten und Suche. Es spricht acht Sprachen.</p>
"""),
("instalar", "Installieren und starten", """
<p>Im Quellordner des Programms installiert ein einziger Befehl, was das Programm braucht
(Pakete von Debian 12; eventuell wird Ihr Passwort abgefragt), baut es, installiert es und
startet es:</p>
<pre>bash scripts/ejecutar.sh</pre>
<p>Das Programm wird in einen Programmordner installiert (<code>lib/vocalindorex</code> unter
dem Installationspräfix; die Variable <code>VOCALINDOREX_PREFIJO</code> wählt das Präfix), mit
einem Eintrag <em>Vocalindorex</em> im Menü des Desktops bei den Ton- und Videoprogrammen.
Ihre Daten (die Liedbibliothek, Hintergrundbilder, Aufnahmen, Gesangsspuren und Einstellungen)
liegen im Ordner <code>Vocalindorex</code> Ihres Dokumentenordners, meist
<code>~/Documents/Vocalindorex</code>. Die Installation legt ihn beim ersten Mal mit einigen
Demo-Liedern an; danach wird er nie überschrieben.</p>
<p>Beim ersten Start fragt das Programm nach der Sprache seiner Fenster ({F302}). Es läuft
immer nur ein Vocalindorex: Ein zweiter Start, während es läuft, bewirkt nichts.</p>
"""),
("elegir", "Ein Lied auswählen", """
<p>Das Feld {V48} enthält die Liedauswahl. Wählen Sie eine Kategorie in der Liste {000} (jede
Sprache hat ihren Liedordner, und {013} enthält die Lieder, die Sie markiert haben), dann den
ersten Buchstaben des Titels mit den Knöpfen <b>A</b> bis <b>Z</b> (<b>*</b> sammelt Titel,
die mit einer Ziffer, einem Zeichen oder einem Buchstaben mit Akzent beginnen), dann das Lied
in der Liste {001}. Das Lied wird sofort geladen; Name, Länge, Tempo und Takt erscheinen neben
den Listen.</p>
<h3>Die Liednummer</h3>
<p>Jedes Lied der Bibliothek hat eine Nummer. Das Feld {077} zeigt die Nummer des gewählten
Liedes. Tippen Sie eine andere Nummer und drücken Sie die <kbd>Eingabetaste</kbd>: Dieses
Lied wird gewählt; ein zweites Drücken spielt es. Im Feld der großen Nummer (Knopf {077} der
unteren Reihe) steht der Titel der getippten Nummer, bevor Sie ihn wählen; eine Nummer, die
kein Lied trägt, zeigt {076}.</p>
"""),
("tocar", "Ein Lied abspielen", """
<p>{004} startet das gewählte Lied von vorn, {005} hält es an. Während das Lied läuft, wird
der Text auf der Anzeige gesungen: Die gesungene Silbe wechselt die Farbe, und die nächsten
Zeilen folgen. Die Zustandsanzeige zeigt <b>PLAY</b>, <b>STOP</b> oder bei einer Aufnahme
<b>REC</b>; der Balken {041} und die Zähler zeigen Zeit, Tempo, Takt und Schlag. Die unteren
Felder lassen sich schließen oder während des Abspielens ausblenden, damit der Text das
Fenster füllt; die Knöpfe {V48}, {V49}, {V50} und {V51} der unteren Reihe holen sie
zurück.</p>
"""),
("musica", "Tonart, Tempo und Kanäle", """
<p>Das Feld {V49} verändert den Klang des Liedes:</p>
<ul>
<li>{071}: Der Regler {009} verschiebt das Lied in Halbtönen nach oben oder unten (bis zu 12
in jede Richtung), passend zu Ihrer Stimme; das Schlagzeug bleibt gleich.</li>
<li>{002}: Der Regler {066} spielt das Lied langsamer oder schneller.</li>
<li>Die Knöpfe {067} setzen jeden Wert auf den des Liedes zurück.</li>
<li>{070}: Die sechzehn Knöpfe neben {064} schalten einen Kanal des Liedes stumm (etwa die
Melodie, um sie selbst zu singen); der Hinweis jedes Knopfes nennt sein Instrument. Mit dem Kästchen {065}
lassen sich mehrere Kanäle zugleich stummschalten, das Kästchen {V39} schaltet alle stumm.</li>
<li>{069} speichert Tonart, Tempo und stumme Kanäle mit dem Lied; sie kommen beim nächsten
Auswählen zurück.</li>
</ul>
<p>Der Knopf {016} öffnet den Lautstärkeregler des Desktops (pavucontrol, wenn
installiert).</p>
"""),
("grabar", "Die eigene Stimme aufnehmen", """
<p>Das Feld {V50} nimmt Sie beim Singen auf. Wählen Sie die Qualität in der Liste {059} ({056}, {057} oder {058}),
drücken Sie {052} und dann {004}: Das Lied spielt, und Ihre Stimme wird aufgenommen, bis das
Lied endet oder Sie {005} drücken. {053} spielt Ihre Aufnahme zusammen mit der Musik. Jede
Aufnahme wird als WAV-Datei im Ordner {054} Ihres Datenordners gespeichert, den der Knopf
{055} öffnet.</p>
<p class="nota">Das Mikrofon ist das Standard-Aufnahmegerät des Desktops; wählen Sie es und
seinen Pegel im Aufnahme-Mischer (Knopf {016} dieses Feldes). Lässt sich kein Mikrofon
öffnen, sagt das Programm es, und das Lied spielt ohne Aufnahme.</p>
"""),
("voces", "Gesangsspuren", """
<p>Eine Gesangsspur ist eine Audiodatei (<code>.mp3</code>, <code>.wav</code> oder
<code>.wma</code>), die zusammen mit einem Lied spielt: ein Vorsänger, ein Chor, Ihre beste
Aufnahme. Die Liste {V40} im Feld {V49} zeigt die Gesangsspuren des Liedes, dessen Nummer
getippt ist. {V38} fügt eine hinzu (wählen Sie eine Datei vom Typ {V46}), {V36} ändert ihren
Titel, {V08} entfernt sie. {V41} stellt ihre Lautstärke ein. Die Dateien liegen im Ordner
{V35}, den {V47} öffnet.</p>
"""),
("pantalla", "Anzeigestile und Hintergrundbilder", """
<p>Der Knopf {V51} öffnet die Anzeige-Einstellungen. Ein Anzeigestil vereint Farben ({V09},
{V10}, {V11}), die Schrift ({V12}) und ihre Größe ({V13} oder {V14}), die Zahl der Zeilen
({V17}), die Ränder ({V15}), den umrandeten Text ({V30}) und das Silbentiming ({V32}), das die
Silben früher oder später aufleuchten lässt, passend zu dem, was Sie hören. Jede Änderung ist
sofort zu sehen; der Knopf {V07} speichert die Einstellungen unter einem neuen Namen, der Knopf
{V18} im gewählten Stil. Wählen Sie einen gespeicherten Stil in der Liste {V01}
oben im Fenster; der Stil <i>Vocalindorex</i> gehört zum Programm.</p>
<p>Die Liste {V21} oben wählt das Bild hinter dem Text; der Knopf {V25} wechselt das Bild bei
jedem Lied zufällig. {V57} kopiert Bilder (JPEG und BMP) in Ihren Bilderordner, {V24} und
{V23} benennen ein Bild um oder löschen es, und {V22} öffnet den Ordner.</p>
"""),
("biblioteca", "Die Liedbibliothek", """
<h3>Lieder hinzufügen</h3>
<p>Wählen Sie eine Kategorie und drücken Sie {V54}, um Dateien <code>.kar</code>,
<code>.mid</code> oder <code>.zip</code> ({V55}) zu wählen; Sie können Dateien auch aus dem
Dateimanager auf das Fenster ziehen. Lieder in einem ZIP-Archiv werden daraus entnommen. Das
Fenster {049} zeigt eine Zeile je Datei: {046}, {047}, {048}. Bilder, die auf das Fenster
gezogen werden, kommen zu den Hintergrundbildern.</p>
<h3>Favoriten, Titel und Löschen</h3>
<ul>
<li>{006} kopiert das gewählte Lied nach {013}; {007} nimmt es dort wieder heraus.</li>
<li>{074} ändert den Namen, unter dem die Listen das Lied zeigen.</li>
<li>{021} entfernt das Lied nach einer Rückfrage aus der Bibliothek und löscht seine
Datei.</li>
<li>{027} öffnet den Ordner des Liedes im Dateimanager.</li>
</ul>
<h3>Suche und Listen</h3>
<ul>
<li>{V59} öffnet ein Fenster, das Lieder nach einem Teil ihres Titels in einer Kategorie oder
in allen ({V39}) findet; ein Doppelklick auf ein Ergebnis spielt es.</li>
<li>{060} schreibt eine Webseite mit der Liste Ihrer Lieder ({L01}), sortiert und markiert
nach Ihrer Wahl, und öffnet sie im Browser. {044} macht dasselbe mit dem Text des
Liedes.</li>
<li>{011} baut die Bibliothek aus den Liedordnern neu auf und zeigt die Lieder nach {DR3} oder
nach {DR4}; nutzen Sie es, nachdem Sie Lieder von Hand in die Ordner kopiert haben.</li>
</ul>
<h3>Sprache</h3>
<p>{038} ändert die Sprache aller Fenster auf einmal.</p>
"""),
("puerto", "MIDI-Anschluss und SoundFont", """
<p>Die Lieder spielen auf dem Software-Synthesizer (FluidSynth mit einer General-MIDI-
SoundFont), wenn Sie keinen anderen MIDI-Anschluss wählen. Der Knopf {063} im Feld {V49}
öffnet den Anschluss-Dialog: Die Liste {DX02} enthält den Synthesizer und die MIDI-Ausgänge
des ALSA-Sequencers (Keyboards, Klangmodule, andere Programme). Ein Anschluss, der auf einem
externen Instrument spielt, wird bei der Wahl angezeigt. {DX04} zeigt, was das Programm
gefunden hat: seine Anschlüsse, die verwendete SoundFont und den Audiotreiber. Die Wahl gilt
auch beim nächsten Start.</p>
<p>Die Hilfeseite zum Synthesizer erklärt, wie Sie eine vollere SoundFont wählen und ein
externes Instrument anschließen.</p>
"""),
]

AYUDA = [
("sintetizador", "Der Software-Synthesizer", """
<p>Vocalindorex spielt die Lieder mit FluidSynth, einem Software-Synthesizer, und der
General-MIDI-SoundFont des Systems <code>/usr/share/sounds/sf2/default-GM.sf2</code> (sonst
<code>TimGM6mb.sf2</code> oder <code>/usr/share/sounds/sf3/default-GM.sf3</code>). Der Ton
geht über SDL an den Tonserver des Desktops oder an ALSA.</p>
<p>Meldet das Programm, dass FluidSynth oder eine General-MIDI-SoundFont fehlt, installieren
Sie beide:</p>
<pre>sudo apt-get install libfluidsynth3 fluid-soundfont-gm</pre>
<p>Meldet es stattdessen, dass die Tonausgabe nicht geöffnet werden konnte, sind beide
installiert, und es fehlt nichts: siehe <a href="#salida">Die Tonausgabe lässt sich nicht
öffnen</a>.</p>
"""),
("salida", "Die Tonausgabe lässt sich nicht öffnen", """
<p>FluidSynth erzeugt den Ton; SDL spielt ihn über den Tonserver des Desktops (PipeWire oder
PulseAudio) oder direkt über ALSA ab. Öffnet sich keine Tonausgabe, meldet das Programm das
beim Start mit dem Grund, den SDL nennt, und der Synthesizer ist nicht zu hören; Pakete neu
zu installieren hilft nicht. Prüfen Sie in dieser Reihenfolge:</p>
<ul>
<li>Ob der Tonserver läuft: <code>systemctl --user status pipewire-pulse</code> (oder
<code>pulseaudio</code>) zeigt es. Läuft er nicht, melden Sie sich ab und wieder an oder
starten Sie ihn: <code>systemctl --user restart pipewire pipewire-pulse</code> (oder
<code>pulseaudio</code>).</li>
<li>Ob kein anderes Programm das Audiogerät belegt, wenn kein Tonserver läuft:
<code>fuser -v /dev/snd/*</code> listet die Programme, die es benutzen.</li>
<li>Ob die Variable <code>SDL_AUDIODRIVER</code>, falls gesetzt, einen Treiber nennt, den SDL
hat (<code>pipewire</code>, <code>pulseaudio</code>, <code>alsa</code>):
<code>echo $SDL_AUDIODRIVER</code> zeigt sie; starten Sie das Programm ohne sie mit
<code>env -u SDL_AUDIODRIVER vocalindorex</code>.</li>
</ul>
<p>Der Knopf {DX04} im Dialog {063} zeigt denselben Grund, wenn ein externer MIDI-Anschluss das
Programm starten lässt.</p>
"""),
("soundfont", "Eine vollere SoundFont", """
<p>Die kleine SoundFont, die mit FluidSynth kommt, klingt dünn. Die General-MIDI-SoundFont von
Debian, <code>fluid-soundfont-gm</code>, klingt viel voller; nach der Installation zeigt
<code>default-GM.sf2</code> des Systems auf sie. So sehen oder ändern Sie, auf welche
SoundFont dieser Name zeigt:</p>
<pre>update-alternatives --display default-GM.sf2
sudo update-alternatives --config default-GM.sf2</pre>
<p>Starten Sie Vocalindorex nach einer Änderung neu. Der Knopf {DX04} im Dialog {063} zeigt
die verwendete SoundFont.</p>
"""),
("externo", "Auf einem externen MIDI-Anschluss spielen", """
<p>Ein Keyboard oder Klangmodul, das über USB oder eine MIDI-Schnittstelle angeschlossen ist,
erscheint als Anschluss des ALSA-Sequencers, ebenso laufende Synthesizer-Programme. Schließen
Sie das Instrument an, schalten Sie es ein, öffnen Sie {063} und wählen Sie seinen Anschluss
in der Liste {DX02}. Das Programm erinnert Sie daran, dass der Anschluss auf einem externen
Synthesizer spielt; Text und Aufnahme funktionieren wie immer, der Ton kommt vom Instrument.
Die Anschlüsse, die das System sieht, listet:</p>
<pre>aconnect -o</pre>
<p>Fehlt ein Anschluss in der Liste, prüfen Sie, ob das Instrument eingeschaltet und der
ALSA-Sequencer vorhanden ist (<code>/dev/snd/seq</code>; das Modul
<code>snd-seq</code>).</p>
"""),
("sonido", "Kein Ton", """
<ul>
<li>Öffnen Sie {DX04} im Dialog {063}: Dort stehen der Audiotreiber und jeder Fehler.</li>
<li>Prüfen Sie die Lautstärke im Mischer des Desktops (Knopf {016}).</li>
<li>Belegt ein anderes Programm das Audiogerät, schließen Sie es oder nutzen Sie den
Tonserver des Desktops (PipeWire oder PulseAudio).</li>
</ul>
"""),
]
