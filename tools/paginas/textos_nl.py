# Dutch prose of the pages; {CODE} is a control's text from datos/idiomas.tsv.
TITULO_MANUAL = "Gebruikershandleiding van Vocalindorex"
TITULO_AYUDA = "Vocalindorex: synthesizer, SoundFont en MIDI-poorten"
PIE = '<p>Vocalindorex 4.01 · <a href="{otra}">{otro_titulo}</a></p>'
FIGURA = "Het hoofdvenster van Vocalindorex"
TITULO_BOTONES = "Knoppen met korte opschriften"
INTRO_BOTONES = """
<p>Veel knoppen van het venster tonen alleen een teken, een afkorting of een plaatje. Hun
tip (die verschijnt als de muisaanwijzer op de knop rust) zegt wat ze doen, en deze tabel ook.
De handleiding noemt deze knoppen bij hun tip.</p>
"""
COLUMNAS_BOTONES = ('Knop', 'Wat hij doet')

MANUAL = [
("inicio", "Wat Vocalindorex is", """
<p>Vocalindorex is een karaokeprogramma voor Linux. Het speelt karaokeliedjes (bestanden
<code>.kar</code> en <code>.mid</code>) af via een softwaresynthesizer of een extern
MIDI-instrument, toont de tekst lettergreep voor lettergreep over een achtergrondafbeelding,
neemt uw stem op terwijl u zingt en speelt de opname terug, speelt stemsporen (opgenomen zang
of muziek) mee met een lied en bewaart uw liedjes in een genummerde bibliotheek met
categorieën, favorieten en zoeken. Het spreekt acht talen.</p>
"""),
("instalar", "Installeren en starten", """
<p>Vanuit de bronmap van het programma installeert één opdracht wat het programma nodig heeft
(pakketten van Debian 12; mogelijk wordt uw wachtwoord gevraagd), bouwt het, installeert het
en start het:</p>
<pre>bash scripts/ejecutar.sh</pre>
<p>Het programma wordt geïnstalleerd in een programmamap (<code>lib/vocalindorex</code> onder
het installatievoorvoegsel; de variabele <code>VOCALINDOREX_PREFIJO</code> kiest het
voorvoegsel), met een item <em>Vocalindorex</em> in het menu van het bureaublad, bij de
geluids- en videoprogramma's. Uw gegevens (de bibliotheek, achtergrondafbeeldingen, opnamen,
stemsporen en instellingen) staan in de map <code>Vocalindorex</code> van uw documentenmap,
meestal <code>~/Documents/Vocalindorex</code>. De installatie maakt die de eerste keer aan, met
enkele demoliedjes; daarna wordt ze nooit overschreven.</p>
<p>Bij de eerste start vraagt het programma de taal van zijn vensters ({F302}). Er draait
steeds maar één Vocalindorex: het opnieuw starten terwijl het draait doet niets.</p>
"""),
("elegir", "Een lied kiezen", """
<p>Het paneel {V48} bevat de liedkiezer. Kies een categorie in de lijst {000} (elke taal heeft
zijn eigen liedjesmap, en {013} bevat de liedjes die u hebt gemarkeerd), dan de eerste letter
van de titel met de knoppen <b>A</b> tot <b>Z</b> (<b>*</b> verzamelt titels die met een
cijfer, een teken of een letter met accent beginnen), en dan het lied in de lijst {001}. Het
lied wordt meteen geladen; naam, lengte, tempo en maat verschijnen naast de lijsten.</p>
<h3>Het liednummer</h3>
<p>Elk lied in de bibliotheek heeft een nummer. Het veld {077} toont het nummer van het
gekozen lied. Typ een ander nummer en druk op <kbd>Enter</kbd>: dat lied wordt gekozen; druk
nog eens op <kbd>Enter</kbd> om het af te spelen. In het paneel met het grote nummer (knop
{077} in de onderste rij) staat de titel van het getypte nummer al voordat u het kiest; een
nummer dat geen lied draagt, toont {076}.</p>
"""),
("tocar", "Een lied afspelen", """
<p>{004} start het gekozen lied vanaf het begin, {005} stopt het. Tijdens het afspelen wordt
de tekst op het scherm gezongen: de gezongen lettergreep verandert van kleur en de volgende
regels schuiven op. Het statuslabel toont <b>PLAY</b>, <b>STOP</b> of, tijdens een opname,
<b>REC</b>; de balk {041} en de tellers tonen tijd, tempo, maat en tel. De onderste panelen
kunnen worden gesloten of verborgen tijdens het afspelen, zodat de tekst het venster vult; de
knoppen {V48}, {V49}, {V50} en {V51} in de onderste rij halen ze terug.</p>
"""),
("musica", "Toonhoogte, tempo en kanalen", """
<p>Het paneel {V49} verandert hoe het lied klinkt:</p>
<ul>
<li>{071}: de schuif {009} zet het lied halve tonen hoger of lager (tot 12 naar elke kant),
passend bij uw stem; de drums blijven gelijk.</li>
<li>{002}: de schuif {066} speelt het lied langzamer of sneller.</li>
<li>De knoppen {067} zetten elke waarde terug op die van het lied.</li>
<li>{070}: de zestien knoppen na {064} dempen een kanaal van het lied (bijvoorbeeld de
melodie, om die zelf te zingen); de tip van elke knop noemt het instrument. Met het vakje {065} kunnen
meerdere kanalen tegelijk gedempt worden, en het vakje {V39} dempt ze allemaal.</li>
<li>{069} bewaart toonhoogte, tempo en gedempte kanalen bij het lied; ze komen terug wanneer
u het weer kiest.</li>
</ul>
<p>De knop {016} opent de volumemixer van het bureaublad (pavucontrol, indien
geïnstalleerd).</p>
"""),
("grabar", "Uw stem opnemen", """
<p>Het paneel {V50} neemt u op terwijl u zingt. Kies de {059} ({056}, {057} of {058}), druk op
{052} en dan op {004}: het lied speelt en uw stem wordt opgenomen tot het lied eindigt of u op
{005} drukt. {053} speelt uw opname samen met de muziek. Elke opname wordt bewaard als
WAV-bestand in de map {054} van uw gegevensmap, die de knop {055} opent.</p>
<p class="nota">De microfoon is het standaard-opnameapparaat van het bureaublad; kies die en
stel het niveau in met de opnamemixer (knop {016} in dit paneel). Als geen microfoon geopend
kan worden, meldt het programma dat en speelt het lied zonder opname.</p>
"""),
("voces", "Stemsporen", """
<p>Een stemspoor is een audiobestand (<code>.mp3</code>, <code>.wav</code> of
<code>.wma</code>) dat met een lied meespeelt: een voorzanger, een koor, uw beste opname. De
lijst {V40} in het paneel {V49} toont de stemsporen van het lied waarvan het nummer getypt is.
{V38} voegt er een toe (kies een bestand uit de {V46}), {V36} geeft het een andere titel en
{V08} verwijdert het. {V41} regelt hoe luid het speelt. De bestanden staan in de map {V35},
die {V47} opent.</p>
"""),
("pantalla", "Weergavestijlen en achtergrondafbeeldingen", """
<p>De knop {V51} opent de weergave-instellingen. Een weergavestijl combineert kleuren ({V09},
{V10}, {V11}), het {V12} en de {V13} ervan (of {V14}), het aantal {V17}, de {V15}, de {V30} en
de {V32} (die de lettergrepen eerder of later laat oplichten, passend bij wat u hoort). Elke
wijziging is meteen te zien; {V07} bewaart de instellingen onder een nieuwe naam en {V18}
bewaart ze in de gekozen stijl. Kies een bewaarde stijl in de lijst {V01} bovenaan het
venster; de stijl <i>Vocalindorex</i> hoort bij het programma.</p>
<p>De lijst {V21} bovenaan kiest de afbeelding achter de tekst; de knop {V25} wisselt de
afbeelding bij elk lied willekeurig. {V57} kopieert afbeeldingen (JPEG en BMP) naar uw
afbeeldingenmap, {V24} en {V23} hernoemen of verwijderen een afbeelding, en {V22} opent de
map.</p>
"""),
("biblioteca", "De liedjesbibliotheek", """
<h3>Liedjes toevoegen</h3>
<p>Kies een categorie en druk op {V54} om bestanden <code>.kar</code>, <code>.mid</code> of
<code>.zip</code> ({V55}) te kiezen; u kunt ook bestanden uit het bestandsbeheer naar het
venster slepen. Liedjes in een ZIP-archief worden eruit gehaald. Het venster {049} toont een
regel per bestand: {046}, {047}, {048}. Afbeeldingen die op het venster worden gesleept, gaan
naar de achtergrondafbeeldingen.</p>
<h3>Favorieten, titels en verwijderen</h3>
<ul>
<li>{006} kopieert het gekozen lied naar {013}; {007} haalt het daar weer weg.</li>
<li>{074} verandert de naam waaronder de lijsten het lied tonen.</li>
<li>{021} haalt het lied na een vraag uit de bibliotheek en verwijdert het bestand.</li>
<li>{027} opent de map van het lied in het bestandsbeheer.</li>
</ul>
<h3>Zoeken en lijsten</h3>
<ul>
<li>{V59} opent een venster dat liedjes vindt op een deel van hun titel in één categorie of in
alle ({V39}); dubbelklik op een resultaat om het af te spelen.</li>
<li>{060} schrijft een webpagina met de lijst van uw liedjes ({L01}), gesorteerd en gemarkeerd
zoals u kiest, en opent die in de browser. {044} doet hetzelfde met de tekst van het
lied.</li>
<li>{011} bouwt de bibliotheek opnieuw op uit de liedjesmappen en toont de liedjes op {DR3}
of op {DR4}; gebruik het nadat u liedjes met de hand in de mappen hebt gezet.</li>
</ul>
<h3>Taal</h3>
<p>{038} verandert de taal van alle vensters tegelijk.</p>
"""),
("puerto", "MIDI-poort en SoundFont", """
<p>Liedjes spelen op de softwaresynthesizer (FluidSynth met een General MIDI-SoundFont), tenzij
u een andere MIDI-poort kiest. De knop {063} in het paneel {V49} opent het poortvenster: de
lijst {DX02} bevat de synthesizer en de MIDI-uitgangen van de ALSA-sequencer (keyboards,
geluidsmodules, andere programma's). Een poort die op een extern instrument speelt, wordt
gemeld wanneer u die kiest. {DX04} toont wat het programma vond: zijn poorten, de gebruikte
SoundFont en het audiostuurprogramma. De keuze blijft bewaard voor de volgende start.</p>
<p>De hulppagina over de synthesizer legt uit hoe u een vollere SoundFont kiest en een extern
instrument aansluit.</p>
"""),
]

AYUDA = [
("sintetizador", "De softwaresynthesizer", """
<p>Vocalindorex speelt liedjes met FluidSynth, een softwaresynthesizer, en de General
MIDI-SoundFont van het systeem <code>/usr/share/sounds/sf2/default-GM.sf2</code> (anders
<code>TimGM6mb.sf2</code> of <code>/usr/share/sounds/sf3/default-GM.sf3</code>). Het geluid
gaat via SDL naar de geluidsserver van het bureaublad of naar ALSA.</p>
<p>Als het programma meldt dat FluidSynth of een General MIDI-SoundFont ontbreekt, installeer
ze dan:</p>
<pre>sudo apt-get install libfluidsynth3 fluid-soundfont-gm</pre>
<p>Meldt het in plaats daarvan dat de geluidsuitvoer niet kon worden geopend, dan zijn beide
geïnstalleerd en is er niets meer nodig: zie <a href="#salida">De geluidsuitvoer kan niet
worden geopend</a>.</p>
"""),
("salida", "De geluidsuitvoer kan niet worden geopend", """
<p>FluidSynth maakt het geluid; SDL speelt het af via de geluidsserver van het bureaublad
(PipeWire of PulseAudio) of rechtstreeks via ALSA. Gaat er geen geluidsuitvoer open, dan meldt
het programma dat bij het starten met de reden die SDL geeft, en is de synthesizer niet te
horen; pakketten opnieuw installeren helpt niet. Controleer in deze volgorde:</p>
<ul>
<li>Of de geluidsserver draait: <code>systemctl --user status pipewire-pulse</code> (of
<code>pulseaudio</code>) toont het. Draait hij niet, meld u dan af en weer aan, of start hem:
<code>systemctl --user restart pipewire pipewire-pulse</code> (of <code>pulseaudio</code>).</li>
<li>Of geen ander programma het geluidsapparaat bezet houdt, als er geen geluidsserver is:
<code>fuser -v /dev/snd/*</code> toont de programma's die het gebruiken.</li>
<li>Of de variabele <code>SDL_AUDIODRIVER</code>, als die is ingesteld, een stuurprogramma
noemt dat SDL heeft (<code>pipewire</code>, <code>pulseaudio</code>, <code>alsa</code>):
<code>echo $SDL_AUDIODRIVER</code> toont haar; start het programma zonder haar met
<code>env -u SDL_AUDIODRIVER vocalindorex</code>.</li>
</ul>
<p>De knop {DX04} in het venster {063} toont dezelfde reden wanneer een externe MIDI-poort het
programma laat starten.</p>
"""),
("soundfont", "Een vollere SoundFont", """
<p>De kleine SoundFont die bij FluidSynth hoort, klinkt dun. De General MIDI-SoundFont van
Debian, <code>fluid-soundfont-gm</code>, klinkt veel voller; na de installatie wijst
<code>default-GM.sf2</code> van het systeem ernaar. Zo ziet of verandert u naar welke
SoundFont die naam wijst:</p>
<pre>update-alternatives --display default-GM.sf2
sudo update-alternatives --config default-GM.sf2</pre>
<p>Start Vocalindorex opnieuw na een wijziging. De knop {DX04} in het venster {063} toont de
gebruikte SoundFont.</p>
"""),
("externo", "Spelen op een externe MIDI-poort", """
<p>Een keyboard of geluidsmodule die via USB of een MIDI-interface is aangesloten, verschijnt
als poort van de ALSA-sequencer, net als andere synthesizerprogramma's die draaien. Sluit het
instrument aan, zet het aan, open {063} en kies de poort in de lijst {DX02}. Het programma
herinnert u eraan dat de poort op een externe synthesizer speelt; tekst en opname werken
zoals altijd en het geluid komt van het instrument. De poorten die het systeem ziet, toont:</p>
<pre>aconnect -o</pre>
<p>Ontbreekt een poort in de lijst, controleer dan of het instrument aan staat en of de
ALSA-sequencer beschikbaar is (<code>/dev/snd/seq</code>; de module
<code>snd-seq</code>).</p>
"""),
("sonido", "Geen geluid", """
<ul>
<li>Open {DX04} in het venster {063}: daar staan het audiostuurprogramma en elke fout.</li>
<li>Controleer het volume in de mixer van het bureaublad (knop {016}).</li>
<li>Gebruikt een ander programma het audioapparaat, sluit het dan of gebruik de
geluidsserver van het bureaublad (PipeWire of PulseAudio).</li>
</ul>
"""),
]
