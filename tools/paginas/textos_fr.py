# French prose of the pages; {CODE} is a control's text from datos/idiomas.tsv.
TITULO_MANUAL = "Manuel d'utilisation de Vocalindorex"
TITULO_AYUDA = "Vocalindorex : synthétiseur, SoundFont et ports MIDI"
PIE = '<p>Vocalindorex 4.01 · <a href="{otra}">{otro_titulo}</a></p>'
FIGURA = "La fenêtre principale de Vocalindorex"
TITULO_BOTONES = "Boutons à libellé court"
INTRO_BOTONES = """
<p>Beaucoup de boutons de la fenêtre n’affichent qu’un signe, une abréviation ou une image.
Leur info-bulle (qui apparaît quand le pointeur de la souris reste sur le bouton) dit à quoi ils
servent, tout comme ce tableau. Le manuel désigne ces boutons par leur info-bulle.</p>
"""
COLUMNAS_BOTONES = ('Bouton', 'À quoi il sert')

MANUAL = [
("inicio", "Qu'est-ce que Vocalindorex", """
<p>Vocalindorex est un programme de karaoké pour Linux. Il joue des chansons karaoké (fichiers
<code>.kar</code> et <code>.mid</code>) sur un synthétiseur logiciel ou un instrument MIDI
externe, affiche les paroles syllabe par syllabe sur une image de fond, enregistre votre voix
pendant que vous chantez et la fait réécouter, joue des pistes vocales (chant enregistré ou
musique) avec une chanson, et range vos chansons dans une bibliothèque numérotée avec
catégories, favoris et recherche. Il parle huit langues.</p>
"""),
("instalar", "Installation et démarrage", """
<p>Depuis le dossier des sources du programme, une seule commande installe ce dont le
programme a besoin (paquets Debian 12 ; votre mot de passe peut être demandé), le compile,
l'installe et le démarre :</p>
<pre>bash scripts/ejecutar.sh</pre>
<p>Le programme est installé dans un dossier d'application (<code>lib/vocalindorex</code> sous
le préfixe d'installation ; la variable <code>VOCALINDOREX_PREFIJO</code> choisit le préfixe),
avec une entrée <em>Vocalindorex</em> dans le menu du bureau, parmi les programmes de son et de
vidéo. Vos données (la bibliothèque, les images de fond, les enregistrements, les pistes
vocales et les réglages) sont dans le dossier <code>Vocalindorex</code> de votre dossier de
documents, en général <code>~/Documents/Vocalindorex</code>. L'installation le crée la
première fois, avec quelques chansons de démonstration ; il n'est jamais écrasé ensuite.</p>
<p>Au premier démarrage, le programme demande la langue de ses fenêtres ({F302}). Un seul
Vocalindorex fonctionne à la fois : le relancer pendant qu'il tourne ne fait rien.</p>
"""),
("elegir", "Choisir une chanson", """
<p>Le panneau {V48} contient le navigateur de chansons. Choisissez une catégorie dans la liste
{000} (chaque langue a son dossier de chansons, et {013} garde celles que vous avez
marquées), puis la première lettre du titre avec les boutons <b>A</b> à <b>Z</b> (<b>*</b>
regroupe les titres commençant par un chiffre, un signe ou une lettre accentuée), puis la
chanson dans la liste {001}. La chanson est chargée aussitôt ; son nom, sa durée, son tempo et
sa mesure s'affichent à côté des listes.</p>
<h3>Le numéro de chanson</h3>
<p>Chaque chanson de la bibliothèque a un numéro. Le champ {077} montre le numéro de la
chanson choisie. Tapez un autre numéro et appuyez sur <kbd>Entrée</kbd> : cette chanson est
choisie ; appuyez de nouveau sur <kbd>Entrée</kbd> pour la jouer. Dans le panneau du grand
numéro (bouton {077} de la rangée du bas), le titre du numéro tapé s'affiche avant que vous
le choisissiez ; un numéro qu'aucune chanson ne porte affiche {076}.</p>
"""),
("tocar", "Jouer une chanson", """
<p>{004} démarre la chanson choisie depuis le début, {005} l'arrête. Pendant la lecture, les
paroles sont chantées à l'écran : la syllabe chantée change de couleur et les lignes
suivantes apparaissent. L'étiquette d'état affiche <b>PLAY</b>, <b>STOP</b> ou, pendant un
enregistrement, <b>REC</b> ; la barre {041} et les compteurs montrent le temps, le tempo, la
mesure et le temps fort. Les panneaux du bas peuvent être fermés ou masqués pendant la lecture
pour que les paroles occupent la fenêtre ; les boutons {V48}, {V49}, {V50} et {V51} de la
rangée du bas les font réapparaître.</p>
"""),
("musica", "Tonalité, tempo et canaux", """
<p>Le panneau {V49} change le son de la chanson :</p>
<ul>
<li>{071} : la barre {009} monte ou descend la chanson par demi-tons (jusqu'à 12 dans chaque
sens) pour l'adapter à votre voix ; la batterie ne change pas.</li>
<li>{002} : la barre {066} joue la chanson plus lentement ou plus vite.</li>
<li>Les boutons {067} rendent à chaque valeur celle de la chanson.</li>
<li>{070} : les seize boutons après {064} coupent un canal de la chanson (par exemple la
mélodie, pour la chanter vous-même) ; l'info-bulle de chaque bouton nomme son instrument. Avec la case
{065}, plusieurs canaux peuvent être coupés à la fois, et la case {V39} les coupe tous.</li>
<li>{069} garde la tonalité, le tempo et les canaux coupés avec la chanson ; ils reviennent la
prochaine fois que vous la choisissez.</li>
</ul>
<p>Le bouton {016} ouvre le mélangeur de volume du bureau (pavucontrol, s'il est
installé).</p>
"""),
("grabar", "Enregistrer votre voix", """
<p>Le panneau {V50} vous enregistre pendant que vous chantez. Choisissez la {059} ({056},
{057} ou {058}), appuyez sur {052} puis sur {004} : la chanson joue et votre voix est
enregistrée jusqu'à la fin de la chanson ou jusqu'à ce que vous appuyiez sur {005}. {053} fait entendre votre prise
avec la musique. Chaque prise est enregistrée comme fichier WAV dans le dossier {054} de votre
dossier de données, qu'ouvre le bouton {055}.</p>
<p class="nota">Le microphone est le périphérique d'enregistrement par défaut du bureau ;
choisissez-le et réglez son niveau dans le mélangeur d'enregistrement (bouton {016} de ce
panneau). Si aucun microphone ne peut être ouvert, le programme le dit et la chanson joue sans
enregistrement.</p>
"""),
("voces", "Pistes vocales", """
<p>Une piste vocale est un fichier audio (<code>.mp3</code>, <code>.wav</code> ou
<code>.wma</code>) joué avec une chanson : un chanteur guide, un chœur, votre meilleure prise.
La liste {V40} du panneau {V49} montre les pistes vocales de la chanson dont le numéro est
tapé. {V38} en ajoute une (choisissez un fichier parmi les {V46}), {V36} change son titre,
{V08} la retire. {V41} règle son volume. Les fichiers sont gardés dans le dossier {V35},
qu'ouvre {V47}.</p>
"""),
("pantalla", "Styles d'affichage et images de fond", """
<p>Le bouton {V51} ouvre les réglages d'affichage. Un style d'affichage réunit des couleurs
({V09}, {V10}, {V11}), la {V12} et sa {V13} (ou {V14}), le nombre de {V17}, les {V15}, le
{V30} et la {V32} (qui allume les syllabes plus tôt ou plus tard, pour suivre ce que vous
entendez). Chaque changement se voit aussitôt ; {V07} garde les réglages sous un nouveau nom
et {V18} les garde dans le style choisi. Choisissez un style gardé dans la liste {V01} en haut
de la fenêtre ; le style <i>Vocalindorex</i> est fourni avec le programme.</p>
<p>La liste {V21} en haut choisit l'image derrière les paroles ; le bouton {V25} change
l'image au hasard à chaque chanson. {V57} copie des images (JPEG et BMP) dans votre dossier
d'images, {V24} et {V23} renomment ou suppriment une image, et {V22} ouvre le dossier.</p>
"""),
("biblioteca", "La bibliothèque de chansons", """
<h3>Ajouter des chansons</h3>
<p>Choisissez une catégorie et appuyez sur {V54} pour choisir des fichiers <code>.kar</code>,
<code>.mid</code> ou <code>.zip</code> ({V55}) ; vous pouvez aussi glisser des fichiers depuis
le gestionnaire de fichiers et les déposer sur la fenêtre. Les chansons d'une archive ZIP en
sont extraites. La fenêtre {049} affiche une ligne par fichier : {046}, {047}, {048}. Les
images déposées sur la fenêtre rejoignent les images de fond.</p>
<h3>Favoris, titres et suppression</h3>
<ul>
<li>{006} copie la chanson choisie dans {013} ; {007} l'en retire.</li>
<li>{074} change le nom sous lequel les listes montrent la chanson.</li>
<li>{021} retire la chanson de la bibliothèque et supprime son fichier, après une
question.</li>
<li>{027} ouvre le dossier de la chanson dans le gestionnaire de fichiers.</li>
</ul>
<h3>Recherche et listes</h3>
<ul>
<li>{V59} ouvre une fenêtre qui trouve des chansons par une partie de leur titre dans une
catégorie ou dans toutes ({V39}) ; double-cliquez sur un résultat pour le jouer.</li>
<li>{060} écrit une page web avec la liste de vos chansons ({L01}), triée et marquée comme
vous le choisissez, et l'ouvre dans votre navigateur. {044} fait de même avec les paroles de
la chanson.</li>
<li>{011} reconstruit la bibliothèque à partir des dossiers de chansons, en montrant les
chansons par {DR3} ou par {DR4} ; utilisez-le après avoir copié des chansons à la main dans
les dossiers.</li>
</ul>
<h3>Langue</h3>
<p>{038} change la langue de toutes les fenêtres à la fois.</p>
"""),
("puerto", "Port MIDI et SoundFont", """
<p>Les chansons jouent sur le synthétiseur logiciel (FluidSynth avec une SoundFont General
MIDI), sauf si vous choisissez un autre port MIDI. Le bouton {063} du panneau {V49} ouvre le
dialogue des ports : la liste {DX02} contient le synthétiseur et les sorties MIDI du
séquenceur ALSA (claviers, modules de son, autres programmes). Un port qui joue sur un
instrument externe est signalé quand vous le choisissez. {DX04} montre ce que le programme a
trouvé : ses ports, la SoundFont utilisée et le pilote audio. Le choix est gardé pour le
prochain démarrage.</p>
<p>La page d'aide sur le synthétiseur explique comment choisir une SoundFont plus riche et
comment brancher un instrument externe.</p>
"""),
]

AYUDA = [
("sintetizador", "Le synthétiseur logiciel", """
<p>Vocalindorex joue les chansons avec FluidSynth, un synthétiseur logiciel, et la SoundFont
General MIDI du système <code>/usr/share/sounds/sf2/default-GM.sf2</code> (sinon
<code>TimGM6mb.sf2</code> ou <code>/usr/share/sounds/sf3/default-GM.sf3</code>). Le son sort
par SDL vers le serveur de son du bureau ou vers ALSA.</p>
<p>Si le programme dit que FluidSynth ou une SoundFont General MIDI manque, installez-les :</p>
<pre>sudo apt-get install libfluidsynth3 fluid-soundfont-gm</pre>
<p>S'il dit plutôt que la sortie audio n'a pas pu être ouverte, les deux sont installés et il
n'y a rien d'autre à faire : voir <a href="#salida">La sortie audio ne s'ouvre pas</a>.</p>
"""),
("salida", "La sortie audio ne s'ouvre pas", """
<p>FluidSynth produit le son ; SDL le joue par le serveur de son du bureau (PipeWire ou
PulseAudio) ou directement par ALSA. Quand aucune sortie audio ne s'ouvre, le programme le dit
au démarrage avec la raison donnée par SDL, et le synthétiseur ne peut pas être entendu ;
réinstaller des paquets n'y change rien. Vérifiez, dans cet ordre :</p>
<ul>
<li>Que le serveur de son est en marche : <code>systemctl --user status pipewire-pulse</code>
(ou <code>pulseaudio</code>) l'indique. S'il ne l'est pas, fermez la session et rouvrez-la, ou
démarrez-le : <code>systemctl --user restart pipewire pipewire-pulse</code> (ou
<code>pulseaudio</code>).</li>
<li>Qu'aucun autre programme n'occupe le périphérique audio, quand il n'y a pas de serveur de
son : <code>fuser -v /dev/snd/*</code> liste les programmes qui l'utilisent.</li>
<li>Que la variable <code>SDL_AUDIODRIVER</code>, si elle est définie, nomme un pilote dont SDL
dispose (<code>pipewire</code>, <code>pulseaudio</code>, <code>alsa</code>) :
<code>echo $SDL_AUDIODRIVER</code> l'affiche ; lancez le programme sans elle avec
<code>env -u SDL_AUDIODRIVER vocalindorex</code>.</li>
</ul>
<p>Le bouton {DX04} du dialogue {063} montre la même raison quand un port MIDI externe permet au
programme de démarrer.</p>
"""),
("soundfont", "Une SoundFont plus riche", """
<p>La petite SoundFont fournie avec FluidSynth sonne maigre. La SoundFont General MIDI de
Debian, <code>fluid-soundfont-gm</code>, sonne bien plus riche ; une fois installée, le
<code>default-GM.sf2</code> du système pointe vers elle. Pour voir ou changer la SoundFont
désignée par ce nom :</p>
<pre>update-alternatives --display default-GM.sf2
sudo update-alternatives --config default-GM.sf2</pre>
<p>Redémarrez Vocalindorex après un changement. Le bouton {DX04} du dialogue {063} montre la
SoundFont utilisée.</p>
"""),
("externo", "Jouer sur un port MIDI externe", """
<p>Un clavier ou un module de son branché en USB ou par une interface MIDI apparaît comme un
port du séquenceur ALSA, comme les autres programmes synthétiseurs en marche. Branchez et
allumez l'instrument, ouvrez {063} et choisissez son port dans la liste {DX02}. Le programme
vous rappelle que le port joue sur un synthétiseur externe ; les paroles et l'enregistrement
fonctionnent comme d'habitude, et le son vient de l'instrument. Pour lister les ports que voit
le système :</p>
<pre>aconnect -o</pre>
<p>Si un port manque dans la liste, vérifiez que l'instrument est allumé et que le séquenceur
ALSA est disponible (<code>/dev/snd/seq</code> ; le module <code>snd-seq</code>).</p>
"""),
("sonido", "Pas de son", """
<ul>
<li>Ouvrez {DX04} dans le dialogue {063} : il nomme le pilote audio et toute erreur.</li>
<li>Vérifiez le volume dans le mélangeur du bureau (bouton {016}).</li>
<li>Si un autre programme occupe le périphérique audio, fermez-le ou utilisez le serveur de
son du bureau (PipeWire ou PulseAudio).</li>
</ul>
"""),
]
