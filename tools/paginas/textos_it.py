# Italian prose of the pages; {CODE} is a control's text from datos/idiomas.tsv.
TITULO_MANUAL = "Manuale d'uso di Vocalindorex"
TITULO_AYUDA = "Vocalindorex: sintetizzatore, SoundFont e porte MIDI"
PIE = '<p>Vocalindorex 4.01 · <a href="{otra}">{otro_titulo}</a></p>'
FIGURA = "La finestra principale di Vocalindorex"
TITULO_BOTONES = "Pulsanti con etichette brevi"
INTRO_BOTONES = """
<p>Molti pulsanti della finestra mostrano solo un segno, un’abbreviazione o un’immagine. Il
loro suggerimento (che compare quando il puntatore del mouse resta sul pulsante) dice a cosa
servono, e lo dice anche questa tabella. Il manuale chiama questi pulsanti con il loro
suggerimento.</p>
"""
COLUMNAS_BOTONES = ('Pulsante', 'A cosa serve')

MANUAL = [
("inicio", "Che cos'è Vocalindorex", """
<p>Vocalindorex è un programma di karaoke per Linux. Suona canzoni karaoke (file
<code>.kar</code> e <code>.mid</code>) con un sintetizzatore software o uno strumento MIDI
esterno, mostra il testo sillaba per sillaba su un'immagine di sfondo, registra la tua voce
mentre canti e la fa riascoltare, suona tracce vocali (canto registrato o musica) insieme a una
canzone e tiene le tue canzoni in una libreria numerata con categorie, preferiti e ricerca.
Parla otto lingue.</p>
"""),
("instalar", "Installazione e avvio", """
<p>Dalla cartella dei sorgenti del programma, un solo comando installa ciò che serve
(pacchetti di Debian 12; può chiedere la tua password), compila il programma, lo installa e lo
avvia:</p>
<pre>bash scripts/ejecutar.sh</pre>
<p>Il programma viene installato in una cartella dell'applicazione (<code>lib/vocalindorex</code>
sotto il prefisso di installazione; la variabile <code>VOCALINDOREX_PREFIJO</code> sceglie il
prefisso), con una voce <em>Vocalindorex</em> nel menu del desktop, tra i programmi audio e
video. I tuoi dati (la libreria, le immagini di sfondo, le registrazioni, le tracce vocali e le
impostazioni) sono nella cartella <code>Vocalindorex</code> della tua cartella dei documenti, di
solito <code>~/Documents/Vocalindorex</code>. L'installazione la crea la prima volta, con
alcune canzoni dimostrative; poi non viene mai sovrascritta.</p>
<p>Al primo avvio il programma chiede la lingua delle sue finestre ({F302}). Si esegue un solo
Vocalindorex alla volta: avviarlo di nuovo mentre è aperto non fa nulla.</p>
"""),
("elegir", "Scegliere una canzone", """
<p>Il pannello {V48} contiene il navigatore delle canzoni. Scegli una categoria nell'elenco
{000} (ogni lingua ha la sua cartella di canzoni, e {013} tiene quelle che hai segnato), poi la
prima lettera del titolo con i pulsanti da <b>A</b> a <b>Z</b> (<b>*</b> raccoglie i titoli
che iniziano con una cifra, un segno o una lettera accentata), poi la canzone nell'elenco
{001}. La canzone viene caricata subito; nome, durata, tempo e battuta compaiono accanto agli
elenchi.</p>
<h3>Il numero della canzone</h3>
<p>Ogni canzone della libreria ha un numero. Il campo {077} mostra il numero della canzone
scelta. Scrivi un altro numero e premi <kbd>Invio</kbd>: quella canzone viene scelta; premi di
nuovo <kbd>Invio</kbd> per suonarla. Nel pannello del numero grande (pulsante {077} della riga
in basso) compare il titolo del numero scritto prima di sceglierlo; un numero che nessuna
canzone porta mostra {076}.</p>
"""),
("tocar", "Suonare una canzone", """
<p>{004} avvia la canzone scelta dall'inizio, {005} la ferma. Mentre suona, il testo viene
cantato sullo schermo: la sillaba cantata cambia colore e le righe seguenti arrivano.
L'etichetta di stato mostra <b>PLAY</b>, <b>STOP</b> o, durante una registrazione,
<b>REC</b>; la barra {041} e i contatori mostrano tempo trascorso, tempo, battuta e
movimento. I pannelli in basso si possono chiudere o nascondere mentre suona una canzone,
perché il testo riempia la finestra; i pulsanti {V48}, {V49}, {V50} e {V51} della riga in
basso li fanno ricomparire.</p>
"""),
("musica", "Tonalità, tempo e canali", """
<p>Il pannello {V49} cambia il suono della canzone:</p>
<ul>
<li>{071}: la barra {009} alza o abbassa la canzone di semitoni (fino a 12 per parte) per
adattarla alla tua voce; la batteria resta com'è.</li>
<li>{002}: la barra {066} suona la canzone più lenta o più veloce.</li>
<li>I pulsanti {067} riportano ogni valore a quello della canzone.</li>
<li>{070}: i sedici pulsanti dopo {064} silenziano un canale della canzone (per esempio la
melodia, per cantarla tu); il suggerimento di ogni pulsante nomina il suo strumento. Con la casella
{065} si possono silenziare più canali insieme, e la casella {V39} li silenzia tutti.</li>
<li>{069} memorizza tonalità, tempo e canali silenziati con la canzone; tornano la prossima
volta che la scegli.</li>
</ul>
<p>Il pulsante {016} apre il mixer del volume del desktop (pavucontrol, se
installato).</p>
"""),
("grabar", "Registrare la tua voce", """
<p>Il pannello {V50} ti registra mentre canti. Scegli la {059} ({056}, {057} o {058}), premi
{052} e poi {004}: la canzone suona e la tua voce viene registrata fino alla fine della
canzone o finché premi {005}. {053} fa sentire la registrazione insieme alla musica. Ogni
registrazione viene salvata come file WAV nella cartella {054} della tua cartella dei dati,
aperta dal pulsante {055}.</p>
<p class="nota">Il microfono è il dispositivo di registrazione predefinito del desktop;
sceglilo e regola il suo livello nel mixer di registrazione (pulsante {016} di questo
pannello). Se nessun microfono si apre, il programma lo dice e la canzone suona senza
registrare.</p>
"""),
("voces", "Tracce vocali", """
<p>Una traccia vocale è un file audio (<code>.mp3</code>, <code>.wav</code> o
<code>.wma</code>) che suona insieme a una canzone: un cantante guida, un coro, la tua
registrazione migliore. L'elenco {V40} del pannello {V49} mostra le tracce vocali della canzone
il cui numero è scritto. {V38} ne aggiunge una (scegli un file tra i {V46}), {V36} ne cambia il
titolo, {V08} la toglie. {V41} ne regola il volume. I file sono tenuti nella cartella {V35},
aperta da {V47}.</p>
"""),
("pantalla", "Stili di visualizzazione e immagini di sfondo", """
<p>Il pulsante {V51} apre le impostazioni di visualizzazione. Uno stile unisce colori ({V09},
{V10}, {V11}), il {V12} e la sua {V13} (o {V14}), il numero di {V17}, i {V15}, il {V30} e la
{V32} (che accende le sillabe prima o dopo, per seguire ciò che senti). Ogni cambiamento si
vede subito; {V07} salva le impostazioni con un nuovo nome e {V18} le salva nello stile
scelto. Scegli uno stile salvato nell'elenco {V01} in alto nella finestra; lo stile
<i>Vocalindorex</i> viene con il programma.</p>
<p>L'elenco {V21} in alto sceglie l'immagine dietro il testo; il pulsante {V25} cambia
l'immagine a caso a ogni canzone. {V57} copia immagini (JPEG e BMP) nella tua cartella delle
immagini, {V24} e {V23} rinominano o eliminano un'immagine, e {V22} apre la cartella.</p>
"""),
("biblioteca", "La libreria delle canzoni", """
<h3>Aggiungere canzoni</h3>
<p>Scegli una categoria e premi {V54} per scegliere file <code>.kar</code>, <code>.mid</code>
o <code>.zip</code> ({V55}); puoi anche trascinare file dal gestore dei file e rilasciarli sulla
finestra. Le canzoni di un archivio ZIP vengono estratte. La finestra {049} mostra una riga per
file: {046}, {047}, {048}. Le immagini rilasciate sulla finestra vanno tra le immagini di
sfondo.</p>
<h3>Preferiti, titoli ed eliminazione</h3>
<ul>
<li>{006} copia la canzone scelta in {013}; {007} la toglie da lì.</li>
<li>{074} cambia il nome con cui gli elenchi mostrano la canzone.</li>
<li>{021} toglie la canzone dalla libreria ed elimina il suo file, dopo una domanda.</li>
<li>{027} apre la cartella della canzone nel gestore dei file.</li>
</ul>
<h3>Ricerca ed elenchi</h3>
<ul>
<li>{V59} apre una finestra che trova le canzoni da una parte del titolo in una categoria o
in tutte ({V39}); fai doppio clic su un risultato per suonarlo.</li>
<li>{060} scrive una pagina web con l'elenco delle tue canzoni ({L01}), ordinato e segnato
come scegli, e la apre nel browser. {044} fa lo stesso con il testo della canzone.</li>
<li>{011} ricostruisce la libreria dalle cartelle delle canzoni, mostrando le canzoni per
{DR3} o per {DR4}; usalo dopo aver copiato canzoni a mano nelle cartelle.</li>
</ul>
<h3>Lingua</h3>
<p>{038} cambia la lingua di tutte le finestre insieme.</p>
"""),
("puerto", "Porta MIDI e SoundFont", """
<p>Le canzoni suonano sul sintetizzatore software (FluidSynth con una SoundFont General MIDI)
a meno che tu non scelga un'altra porta MIDI. Il pulsante {063} del pannello {V49} apre la
finestra delle porte: l'elenco {DX02} contiene il sintetizzatore e le uscite MIDI del
sequencer ALSA (tastiere, moduli sonori, altri programmi). Una porta che suona su uno strumento
esterno viene segnalata quando la scegli. {DX04} mostra ciò che il programma ha trovato: le
sue porte, la SoundFont in uso e il driver audio. La scelta viene ricordata al prossimo
avvio.</p>
<p>La pagina di aiuto sul sintetizzatore spiega come scegliere una SoundFont più ricca e come
collegare uno strumento esterno.</p>
"""),
]

AYUDA = [
("sintetizador", "Il sintetizzatore software", """
<p>Vocalindorex suona le canzoni con FluidSynth, un sintetizzatore software, e la SoundFont
General MIDI del sistema <code>/usr/share/sounds/sf2/default-GM.sf2</code> (altrimenti
<code>TimGM6mb.sf2</code> o <code>/usr/share/sounds/sf3/default-GM.sf3</code>). Il suono esce
tramite SDL verso il server audio del desktop o verso ALSA.</p>
<p>Se il programma dice che manca FluidSynth o una SoundFont General MIDI, installali:</p>
<pre>sudo apt-get install libfluidsynth3 fluid-soundfont-gm</pre>
<p>Se invece dice che non è stato possibile aprire l'uscita audio, sono già installati
entrambi e non serve altro: vedi <a href="#salida">L'uscita audio non si apre</a>.</p>
"""),
("salida", "L'uscita audio non si apre", """
<p>FluidSynth produce il suono; SDL lo riproduce tramite il server audio del desktop (PipeWire
o PulseAudio) o direttamente tramite ALSA. Quando non si apre nessuna uscita audio, il
programma lo dice all'avvio con il motivo dato da SDL, e il sintetizzatore non si può sentire;
reinstallare pacchetti non serve. Controlla, in quest'ordine:</p>
<ul>
<li>Che il server audio sia in esecuzione: <code>systemctl --user status pipewire-pulse</code>
(o <code>pulseaudio</code>) lo mostra. Se non lo è, esci dalla sessione e rientra, oppure
avvialo: <code>systemctl --user restart pipewire pipewire-pulse</code> (o
<code>pulseaudio</code>).</li>
<li>Che nessun altro programma occupi il dispositivo audio, quando non c'è un server audio:
<code>fuser -v /dev/snd/*</code> elenca i programmi che lo usano.</li>
<li>Che la variabile <code>SDL_AUDIODRIVER</code>, se impostata, indichi un driver di cui SDL
dispone (<code>pipewire</code>, <code>pulseaudio</code>, <code>alsa</code>):
<code>echo $SDL_AUDIODRIVER</code> la mostra; avvia il programma senza di essa con
<code>env -u SDL_AUDIODRIVER vocalindorex</code>.</li>
</ul>
<p>Il pulsante {DX04} della finestra {063} mostra lo stesso motivo quando una porta MIDI esterna
permette al programma di avviarsi.</p>
"""),
("soundfont", "Una SoundFont più ricca", """
<p>La piccola SoundFont che accompagna FluidSynth suona povera. La SoundFont General MIDI di
Debian, <code>fluid-soundfont-gm</code>, suona molto più piena; una volta installata, il
<code>default-GM.sf2</code> del sistema punta a lei. Per vedere o cambiare la SoundFont a cui
punta quel nome:</p>
<pre>update-alternatives --display default-GM.sf2
sudo update-alternatives --config default-GM.sf2</pre>
<p>Riavvia Vocalindorex dopo un cambiamento. Il pulsante {DX04} della finestra {063} mostra la
SoundFont in uso.</p>
"""),
("externo", "Suonare su una porta MIDI esterna", """
<p>Una tastiera o un modulo sonoro collegato via USB o con un'interfaccia MIDI compare come
porta del sequencer ALSA, come gli altri programmi sintetizzatori in funzione. Collega e
accendi lo strumento, apri {063} e scegli la sua porta nell'elenco {DX02}. Il programma ti
ricorda che la porta suona su un sintetizzatore esterno; testo e registrazione funzionano come
sempre e il suono viene dallo strumento. Per elencare le porte che il sistema vede:</p>
<pre>aconnect -o</pre>
<p>Se una porta manca dall'elenco, controlla che lo strumento sia acceso e che il sequencer
ALSA sia disponibile (<code>/dev/snd/seq</code>; il modulo <code>snd-seq</code>).</p>
"""),
("sonido", "Nessun suono", """
<ul>
<li>Apri {DX04} nella finestra {063}: indica il driver audio e ogni errore.</li>
<li>Controlla il volume nel mixer del desktop (pulsante {016}).</li>
<li>Se un altro programma occupa il dispositivo audio, chiudilo o usa il server audio del
desktop (PipeWire o PulseAudio).</li>
</ul>
"""),
]
