# Hungarian prose of the pages; {CODE} is a control's text from datos/idiomas.tsv, {a:CODE}
# the same after its article.
import re

TITULO_MANUAL = "A Vocalindorex felhasználói kézikönyve"
TITULO_AYUDA = "Vocalindorex: szintetizátor, SoundFont és MIDI-portok"
PIE = '<p>Vocalindorex 4.01 · <a href="{otra}">{otro_titulo}</a></p>'
FIGURA = "A Vocalindorex főablaka"
TITULO_BOTONES = "A rövid feliratú gombok"
INTRO_BOTONES = """
<p>Az ablak sok gombján csak egy jel, egy rövidítés vagy egy kép látható. A súgójuk (amely
akkor jelenik meg, ha az egérmutató a gomb fölött áll) megmondja, mire valók; az alábbi
táblázat ugyanezt mutatja. A kézikönyv a gombokat a súgójuk szövegével nevezi meg.</p>
"""
COLUMNAS_BOTONES = ("Gomb", "Mire való")


def articulo(nombre):
    """The definite article before a control's name, by the name's first sound: "az" before a
    vowel, "a" before a consonant; none when the caption begins with an article of its own."""
    if re.match(r"(?i)az? ", nombre):
        return ""
    elso = next((c for c in nombre if c.isalnum()), "")
    if elso.isdigit():
        return "az" if elso in "15" else "a"  # egy, öt
    return "az" if elso.lower() in "aáeéiíoóöőuúüű" else "a"

MANUAL = [
("inicio", "Mi a Vocalindorex", """
<p>A Vocalindorex karaokeprogram Linuxra. Karaokedalokat (<code>.kar</code> és
<code>.mid</code> fájlokat) játszik le szoftveres szintetizátorral vagy külső MIDI-hangszerrel,
a dalszöveget szótagról szótagra mutatja egy háttérkép előtt, felveszi a hangját éneklés
közben és visszajátssza, énekhangsávokat (felvett éneket vagy zenét) játszik a dallal együtt,
és a dalait számozott könyvtárban tartja kategóriákkal, kedvencekkel és kereséssel. Nyolc
nyelven beszél.</p>
"""),
("instalar", "Telepítés és indítás", """
<p>A program forrásmappájában egyetlen parancs telepíti, amire a programnak szüksége van
(Debian 12 csomagok; a jelszavát kérheti), lefordítja, telepíti és elindítja:</p>
<pre>bash scripts/ejecutar.sh</pre>
<p>A program egy alkalmazásmappába kerül (<code>lib/vocalindorex</code> a telepítési előtag
alatt; az előtagot a <code>VOCALINDOREX_PREFIJO</code> változó választja), és
<em>Vocalindorex</em> nevű bejegyzést kap az asztal menüjében, a hang- és videoprogramok
között. Az adatai (a dalkönyvtár, a háttérképek, a felvételek, az énekhangsávok és a
beállítások) a dokumentumok mappájának <code>Vocalindorex</code> mappájában vannak, általában
itt: <code>~/Documents/Vocalindorex</code>. A telepítés először néhány bemutató dallal hozza
létre; később soha nem írja felül.</p>
<p>Első indításkor a program megkérdezi ablakai nyelvét ({F302}). Egyszerre csak egy
Vocalindorex fut: ha futás közben újra elindítja, nem történik semmi.</p>
"""),
("elegir", "Dal kiválasztása", """
<p>A {V48} panelen van a dalválasztó. Válasszon kategóriát {a:000} listában (minden
nyelvnek saját dalmappája van, a {013} pedig az Ön által megjelölt dalokat tartja), aztán a
cím kezdőbetűjét az <b>A</b>–<b>Z</b> gombokkal (a <b>*</b> a számjeggyel, jellel vagy ékezetes
betűvel kezdődő címeket gyűjti), végül a dalt {a:001} listában. A dal azonnal betöltődik;
neve, hossza, tempója és üteme a listák mellett jelenik meg.</p>
<h3>A dalszám</h3>
<p>A könyvtár minden dalának száma van. {A:077} mező a kiválasztott dal számát mutatja.
Írjon be másik számot, és nyomja meg az <kbd>Enter</kbd> billentyűt: az a dal lesz
kiválasztva; az <kbd>Enter</kbd> újbóli megnyomása lejátssza. A nagy szám paneljén (az alsó
sor {077} gombja) a beírt szám dalának címe már a kiválasztás előtt látszik; ha egyik dalnak
sincs ilyen száma, ez látszik: {076}.</p>
"""),
("tocar", "Dal lejátszása", """
<p>{A:004} gomb a kiválasztott dalt az elejétől indítja, {a:005} gomb megállítja. Lejátszás
közben a kijelzőn „énekel” a szöveg: az éppen énekelt szótag színt vált, és a következő sorok
érkeznek. Az állapotjelző <b>PLAY</b>, <b>STOP</b> vagy felvételkor <b>REC</b> feliratot
mutat; {a:041} sáv és a számlálók az időt, a tempót, az ütemet és az ütésrészt mutatják. Az
alsó panelek bezárhatók vagy lejátszás közben elrejthetők, hogy a szöveg kitöltse az ablakot;
az alsó sor {V48}, {V49}, {V50} és {V51} gombja visszahozza őket.</p>
"""),
("musica", "Hangnem, tempó és csatornák", """
<p>{A:V49} panel megváltoztatja a dal hangzását:</p>
<ul>
<li>{071}: {a:009} csúszka félhangonként feljebb vagy lejjebb viszi a dalt (mindkét
irányban legfeljebb 12-vel), hogy illjen a hangjához; a dobok nem változnak.</li>
<li>{002}: {a:066} csúszka lassabban vagy gyorsabban játssza a dalt.</li>
<li>{A:067} gombok minden értéket a dal saját értékére állítanak vissza.</li>
<li>{070}: {a:064} utáni tizenhat gomb elnémítja a dal egy csatornáját (például a
dallamot, hogy Ön énekelje); minden gomb súgója megnevezi a hangszert. {A:065} négyzettel
egyszerre több csatorna is némítható, {a:V39} mindet elnémítja.</li>
<li>{A:069} gomb a dallal együtt elmenti a hangnemet, a tempót és a némított
csatornákat; a dal következő kiválasztásakor visszatérnek.</li>
</ul>
<p>{A:016} gomb megnyitja az asztal hangerő-keverőjét (a pavucontrol programot, ha
telepítve van).</p>
"""),
("grabar", "A hangja felvétele", """
<p>{A:V50} panel felveszi Önt éneklés közben. Válassza ki {a:059} listában a minőséget
({056}, {057} vagy {058}), nyomja meg {a:052} gombot, majd {a:004} gombot. A dal szól, és a
hangja felvétel alatt van, amíg a dal véget nem ér, vagy meg nem nyomja {a:005} gombot. {A:053} gomb a zenével együtt
játssza le a felvételt. Minden felvétel WAV-fájlként kerül az adatmappa {054} mappájába,
amelyet {a:055} gomb nyit meg.</p>
<p class="nota">A mikrofon az asztal alapértelmezett felvevőeszköze; válassza ki, és
állítsa be a szintjét a felvételi keverőben (a panel {016} gombja). Ha egyik mikrofon sem
nyitható meg, a program jelzi, és a dal felvétel nélkül szól.</p>
"""),
("voces", "Énekhangsávok", """
<p>Az énekhangsáv olyan hangfájl (<code>.mp3</code>, <code>.wav</code> vagy
<code>.wma</code>), amely a dallal együtt szól: vezető énekes, kórus, az Ön legjobb
felvétele. {A:V49} panel {V40} listája a beírt számú dal énekhangsávjait mutatja. {A:V38} gomb újat ad hozzá (fájltípus: {V46}), {a:V36} gomb átnevezi, {a:V08} gomb
eltávolítja. {A:V41} csúszka a hangerejét állítja. A fájlok {a:V35} mappában vannak, amelyet
{a:V47} gomb nyit meg.</p>
"""),
("pantalla", "Megjelenítési stílusok és háttérképek", """
<p>{A:V51} gomb megnyitja a megjelenítési beállításokat. Egy stílus színeket ({V09},
{V10}, {V11}), a betűtípust ({V12}) és méretét ({V13} vagy {V14}), a sorok számát ({V17}), a
margókat ({V15}), a körvonalas szöveget ({V30}) és a szótagidőzítést ({V32}) foglalja
magában; ez utóbbi korábban vagy később gyújtja ki a szótagokat, hogy egyezzenek azzal, amit
hall. Minden változás azonnal látszik; {a:V07} gomb új néven menti a beállításokat, {a:V18} gomb
a kiválasztott stílusba menti őket. Mentett stílust az ablak tetején, {a:V01} listában
választhat; a <i>Vocalindorex</i> stílus a programmal érkezik.</p>
<p>Fent {a:V21} lista választja ki a szöveg mögötti képet; {a:V25} gomb minden dalnál
véletlenszerűen cseréli a képet. {A:V57} gomb képeket (JPEG és BMP) másol a képek mappájába,
{a:V24} és {a:V23} gomb átnevez vagy töröl egy képet, {a:V22} gomb megnyitja a mappát.</p>
"""),
("biblioteca", "A dalkönyvtár", """
<h3>Dalok hozzáadása</h3>
<p>Válasszon kategóriát, és {a:V54} gombbal válasszon <code>.kar</code>, <code>.mid</code>
vagy <code>.zip</code> fájlokat ({V55}); fájlokat a fájlkezelőből az ablakra húzva is
hozzáadhat. A ZIP-archívumban lévő dalokat a program kicsomagolja. {A:049} ablak
fájlonként egy sort mutat: {046}, {047}, {048}. Az ablakra húzott képek a háttérképek közé
kerülnek.</p>
<h3>Kedvencek, címek és törlés</h3>
<ul>
<li>{A:006} gomb a kiválasztott dalt {a:013} közé másolja; {a:007} gomb kiveszi onnan.</li>
<li>{A:074} gomb megváltoztatja, milyen néven mutatják a listák a dalt.</li>
<li>{A:021} gomb egy kérdés után eltávolítja a dalt a könyvtárból, és törli a fájlját.</li>
<li>{A:027} gomb megnyitja a dal mappáját a fájlkezelőben.</li>
</ul>
<h3>Keresés és listák</h3>
<ul>
<li>{A:V59} gomb ablakot nyit, amely a címük egy részlete alapján keres dalokat egy
kategóriában vagy mindegyikben ({V39}); egy találatra duplán kattintva lejátssza.</li>
<li>{A:060} gomb weboldalt ír a dalai listájával ({L01}), az Ön által választott rendezéssel
és jelölésekkel, és megnyitja a böngészőben. {A:044} gomb ugyanezt teszi a dal
szövegével.</li>
<li>{A:011} gomb a dalmappákból újraépíti a könyvtárat, a dalokat {DR3} vagy {DR4}
mutatva; használja, ha kézzel másolt dalokat a mappákba.</li>
</ul>
<h3>Nyelv</h3>
<p>{A:038} gomb egyszerre minden ablak nyelvét megváltoztatja.</p>
"""),
("puerto", "MIDI-port és SoundFont", """
<p>A dalok a szoftveres szintetizátoron szólnak (FluidSynth egy General MIDI SoundFonttal),
hacsak nem választ másik MIDI-portot. {A:V49} panel {063} gombja megnyitja a
portválasztót: {a:DX02} lista a szintetizátort és az ALSA szekvenszer MIDI-kimeneteit
tartalmazza (billentyűzetek, hangmodulok, más programok). Ha külső hangszeren szóló portot
választ, a program jelzi. {A:DX04} gomb megmutatja, mit talált a program: a portjait, a
használt SoundFontot és a hangillesztőt. A választást a program a következő indításra is
megjegyzi.</p>
<p>A szintetizátorról szóló súgóoldal leírja, hogyan választhat teltebb SoundFontot, és
hogyan csatlakoztathat külső hangszert.</p>
"""),
]

AYUDA = [
("sintetizador", "A szoftveres szintetizátor", """
<p>A Vocalindorex a FluidSynth szoftveres szintetizátorral és a rendszer General MIDI
SoundFontjával játssza a dalokat: <code>/usr/share/sounds/sf2/default-GM.sf2</code> (ennek
hiányában <code>TimGM6mb.sf2</code> vagy <code>/usr/share/sounds/sf3/default-GM.sf3</code>).
A hang SDL-en át az asztal hangkiszolgálójához vagy az ALSA-hoz jut.</p>
<p>Ha a program azt jelzi, hogy hiányzik a FluidSynth vagy egy General MIDI SoundFont,
telepítse őket:</p>
<pre>sudo apt-get install libfluidsynth3 fluid-soundfont-gm</pre>
<p>Ha ehelyett azt jelzi, hogy a hangkimenetet nem sikerült megnyitni, akkor mindkettő
telepítve van, és nincs szükség másra: lásd <a href="#salida">A hangkimenet nem nyílik
meg</a>.</p>
"""),
("salida", "A hangkimenet nem nyílik meg", """
<p>A hangot a FluidSynth állítja elő; az SDL az asztal hangkiszolgálóján (PipeWire vagy
PulseAudio) vagy közvetlenül az ALSA-n át szólaltatja meg. Ha egyetlen hangkimenet sem nyílik
meg, a program ezt induláskor jelzi az SDL által megadott okkal, és a szintetizátor nem
hallható; a csomagok újratelepítése nem segít. Ellenőrizze ebben a sorrendben:</p>
<ul>
<li>Hogy fut-e a hangkiszolgáló: a <code>systemctl --user status pipewire-pulse</code> (vagy
<code>pulseaudio</code>) megmutatja. Ha nem fut, jelentkezzen ki és be, vagy indítsa el:
<code>systemctl --user restart pipewire pipewire-pulse</code> (vagy
<code>pulseaudio</code>).</li>
<li>Hogy más program nem foglalja-e a hangeszközt, ha nincs hangkiszolgáló: a
<code>fuser -v /dev/snd/*</code> felsorolja az azt használó programokat.</li>
<li>Hogy az <code>SDL_AUDIODRIVER</code> változó, ha be van állítva, olyan illesztőt nevez-e
meg, amely az SDL-ben megvan (<code>pipewire</code>, <code>pulseaudio</code>,
<code>alsa</code>): az <code>echo $SDL_AUDIODRIVER</code> megmutatja; indítsa a programot
nélküle: <code>env -u SDL_AUDIODRIVER vocalindorex</code>.</li>
</ul>
<p>{A:063} ablak {DX04} gombja ugyanezt az okot mutatja, ha egy külső MIDI-port mellett a
program elindul.</p>
"""),
("soundfont", "Teltebb SoundFont", """
<p>A FluidSynthhez mellékelt kis SoundFont vékonyan szól. A Debian General MIDI SoundFontja,
a <code>fluid-soundfont-gm</code> sokkal teltebben szól; telepítése után a rendszer
<code>default-GM.sf2</code> neve erre mutat. Így nézheti meg vagy változtathatja meg, melyik
SoundFontra mutat ez a név:</p>
<pre>update-alternatives --display default-GM.sf2
sudo update-alternatives --config default-GM.sf2</pre>
<p>Változtatás után indítsa újra a Vocalindorexet. {A:063} ablak {DX04} gombja mutatja a
használt SoundFontot.</p>
"""),
("externo", "Lejátszás külső MIDI-porton", """
<p>Az USB-n vagy MIDI-illesztőn csatlakoztatott billentyűzet vagy hangmodul az ALSA
szekvenszer portjaként jelenik meg, akárcsak a futó szintetizátorprogramok. Csatlakoztassa és
kapcsolja be a hangszert, nyissa meg {a:063} ablakot, és válassza ki a portját {a:DX02}
listában. A program emlékezteti, hogy a port külső szintetizátoron szól; a szöveg és a
felvétel a szokásos módon működik, a hang a hangszerből jön. A rendszer által látott portok
listája:</p>
<pre>aconnect -o</pre>
<p>Ha egy port hiányzik a listából, ellenőrizze, hogy a hangszer be van-e kapcsolva, és hogy
az ALSA szekvenszer elérhető-e (<code>/dev/snd/seq</code>; a <code>snd-seq</code>
modul).</p>
"""),
("sonido", "Nincs hang", """
<ul>
<li>Nyomja meg {a:063} ablak {DX04} gombját: megnevezi a hangillesztőt és minden
hibát.</li>
<li>Ellenőrizze a hangerőt az asztal keverőjében ({016} gomb).</li>
<li>Ha egy másik program foglalja a hangeszközt, zárja be, vagy használja az asztal
hangkiszolgálóját (PipeWire vagy PulseAudio).</li>
</ul>
"""),
]
