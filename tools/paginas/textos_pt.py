# Portuguese prose of the pages; {CODE} is a control's text from datos/idiomas.tsv.
TITULO_MANUAL = "Manual do utilizador do Vocalindorex"
TITULO_AYUDA = "Vocalindorex: sintetizador, SoundFont e portas MIDI"
PIE = '<p>Vocalindorex 4.01 · <a href="{otra}">{otro_titulo}</a></p>'
FIGURA = "A janela principal do Vocalindorex"
TITULO_BOTONES = "Botões com legendas curtas"
INTRO_BOTONES = """
<p>Muitos botões da janela mostram apenas um sinal, uma abreviatura ou uma imagem. A sua dica
(que aparece quando o ponteiro do rato fica sobre o botão) diz para que servem, tal como esta
tabela. O manual designa estes botões pela sua dica.</p>
"""
COLUMNAS_BOTONES = ('Botão', 'Para que serve')

MANUAL = [
("inicio", "O que é o Vocalindorex", """
<p>O Vocalindorex é um programa de karaoke para Linux. Toca canções de karaoke (ficheiros
<code>.kar</code> e <code>.mid</code>) num sintetizador por software ou num instrumento MIDI
externo, mostra a letra sílaba a sílaba sobre uma imagem de fundo, grava a sua voz enquanto
canta e volta a tocá-la, toca faixas de voz (canto gravado ou música) com uma canção e guarda
as suas canções numa biblioteca numerada com categorias, favoritos e pesquisa. Fala oito
línguas.</p>
"""),
("instalar", "Instalar e iniciar", """
<p>Na pasta das fontes do programa, um só comando instala o que o programa precisa (pacotes
do Debian 12; pode pedir a sua palavra-passe), compila-o, instala-o e inicia-o:</p>
<pre>bash scripts/ejecutar.sh</pre>
<p>O programa é instalado numa pasta da aplicação (<code>lib/vocalindorex</code> sob o
prefixo de instalação; a variável <code>VOCALINDOREX_PREFIJO</code> escolhe o prefixo), com
uma entrada <em>Vocalindorex</em> no menu do ambiente de trabalho, entre os programas de som e
vídeo. Os seus dados (a biblioteca, as imagens de fundo, as gravações, as faixas de voz e as
definições) ficam na pasta <code>Vocalindorex</code> da sua pasta de documentos, normalmente
<code>~/Documents/Vocalindorex</code>. A instalação cria-a da primeira vez, com algumas
canções de demonstração; depois nunca é substituída.</p>
<p>Ao iniciar pela primeira vez, o programa pergunta a língua das suas janelas ({F302}). Só
corre um Vocalindorex de cada vez: iniciá-lo de novo enquanto corre não faz nada.</p>
"""),
("elegir", "Escolher uma canção", """
<p>O painel {V48} contém o navegador de canções. Escolha uma categoria na lista {000} (cada
língua tem a sua pasta de canções, e {013} guarda as que marcou), depois a primeira letra do
título com os botões <b>A</b> a <b>Z</b> (<b>*</b> reúne os títulos que começam por um
algarismo, um sinal ou uma letra acentuada) e depois a canção na lista {001}. A canção é
carregada de imediato; o nome, a duração, o andamento e o compasso aparecem junto às
listas.</p>
<h3>O número da canção</h3>
<p>Cada canção da biblioteca tem um número. O campo {077} mostra o número da canção escolhida.
Escreva outro número e prima <kbd>Enter</kbd>: essa canção fica escolhida; prima
<kbd>Enter</kbd> outra vez para a tocar. No painel do número grande (botão {077} da fila de
baixo) vê-se o título do número escrito antes de o escolher; um número que nenhuma canção tem
mostra {076}.</p>
"""),
("tocar", "Tocar uma canção", """
<p>{004} inicia a canção escolhida desde o princípio, {005} para-a. Enquanto toca, a letra é
cantada no ecrã: a sílaba cantada muda de cor e as linhas seguintes vão aparecendo. A
etiqueta de estado mostra <b>PLAY</b>, <b>STOP</b> ou, ao gravar, <b>REC</b>; a barra {041} e
os contadores mostram o tempo, o andamento, o compasso e o tempo do compasso. Os painéis de
baixo podem ser fechados ou escondidos enquanto a canção toca, para que a letra ocupe a
janela; os botões {V48}, {V49}, {V50} e {V51} da fila de baixo voltam a mostrá-los.</p>
"""),
("musica", "Tom, andamento e canais", """
<p>O painel {V49} muda o som da canção:</p>
<ul>
<li>{071}: a barra {009} sobe ou desce a canção em meios-tons (até 12 em cada sentido) para a
adaptar à sua voz; a bateria fica igual.</li>
<li>{002}: a barra {066} toca a canção mais lenta ou mais rápida.</li>
<li>Os botões {067} devolvem cada valor ao da canção.</li>
<li>{070}: os dezasseis botões depois de {064} silenciam um canal da canção (por exemplo a
melodia, para a cantar você); a dica de cada botão indica o seu instrumento. Com a caixa {065}
silenciam-se vários canais ao mesmo tempo, e a caixa {V39} silencia todos.</li>
<li>{069} guarda o tom, o andamento e os canais silenciados com a canção; voltam da próxima
vez que a escolher.</li>
</ul>
<p>O botão {016} abre o misturador de volume do ambiente de trabalho (pavucontrol, se
instalado).</p>
"""),
("grabar", "Gravar a sua voz", """
<p>O painel {V50} grava-o enquanto canta. Escolha a {059} ({056}, {057} ou {058}), prima {052}
e depois {004}: a canção toca e a sua voz é gravada até a canção acabar ou até premir {005}.
{053} toca a sua gravação com a música. Cada gravação é guardada como ficheiro WAV na pasta
{054} da sua pasta de dados, que o botão {055} abre.</p>
<p class="nota">O microfone é o dispositivo de gravação predefinido do ambiente de trabalho;
escolha-o e regule o seu nível no misturador de gravação (botão {016} deste painel). Se não
for possível abrir nenhum microfone, o programa di-lo e a canção toca sem gravar.</p>
"""),
("voces", "Faixas de voz", """
<p>Uma faixa de voz é um ficheiro de áudio (<code>.mp3</code>, <code>.wav</code> ou
<code>.wma</code>) que toca com uma canção: um cantor guia, um coro, a sua melhor gravação. A
lista {V40} do painel {V49} mostra as faixas de voz da canção cujo número está escrito. {V38}
acrescenta uma (escolha um ficheiro de {V46}), {V36} muda o seu título e {V08} retira-a.
{V41} regula o seu volume. Os ficheiros ficam na pasta {V35}, que {V47} abre.</p>
"""),
("pantalla", "Estilos de ecrã e imagens de fundo", """
<p>O botão {V51} abre as definições do ecrã. Um estilo junta cores ({V09}, {V10}, {V11}), o
{V12} e o seu {V13} (ou {V14}), o número de {V17}, as {V15}, o {V30} e o {V32} (que acende as
sílabas mais cedo ou mais tarde, para acompanhar o que ouve). Cada alteração vê-se de
imediato; {V07} guarda as definições com um nome novo e {V18} guarda-as no estilo escolhido.
Escolha um estilo guardado na lista {V01} no topo da janela; o estilo <i>Vocalindorex</i> vem
com o programa.</p>
<p>A lista {V21} no topo escolhe a imagem por trás da letra; o botão {V25} muda a imagem ao
acaso em cada canção. {V57} copia imagens (JPEG e BMP) para a sua pasta de imagens, {V24} e
{V23} mudam o nome de uma imagem ou apagam-na, e {V22} abre a pasta.</p>
"""),
("biblioteca", "A biblioteca de canções", """
<h3>Adicionar canções</h3>
<p>Escolha uma categoria e prima {V54} para escolher ficheiros <code>.kar</code>,
<code>.mid</code> ou <code>.zip</code> ({V55}); também pode arrastar ficheiros do gestor de
ficheiros e largá-los na janela. As canções de um arquivo ZIP são extraídas dele. A janela
{049} mostra uma linha por ficheiro: {046}, {047}, {048}. As imagens largadas na janela vão
para as imagens de fundo.</p>
<h3>Favoritos, títulos e eliminação</h3>
<ul>
<li>{006} copia a canção escolhida para {013}; {007} tira-a de lá.</li>
<li>{074} muda o nome com que as listas mostram a canção.</li>
<li>{021} retira a canção da biblioteca e apaga o seu ficheiro, depois de uma pergunta.</li>
<li>{027} abre a pasta da canção no gestor de ficheiros.</li>
</ul>
<h3>Pesquisa e listas</h3>
<ul>
<li>{V59} abre uma janela que encontra canções por uma parte do título numa categoria ou em
todas ({V39}); faça duplo clique num resultado para o tocar.</li>
<li>{060} escreve uma página web com a lista das suas canções ({L01}), ordenada e marcada
como escolher, e abre-a no navegador. {044} faz o mesmo com a letra da canção.</li>
<li>{011} reconstrói a biblioteca a partir das pastas de canções, mostrando as canções por
{DR3} ou por {DR4}; use-o depois de copiar canções à mão para as pastas.</li>
</ul>
<h3>Língua</h3>
<p>{038} muda a língua de todas as janelas de uma vez.</p>
"""),
("puerto", "Porta MIDI e SoundFont", """
<p>As canções tocam no sintetizador por software (FluidSynth com uma SoundFont General MIDI),
a não ser que escolha outra porta MIDI. O botão {063} do painel {V49} abre a janela das
portas: a lista {DX02} contém o sintetizador e as saídas MIDI do sequenciador ALSA (teclados,
módulos de som, outros programas). Uma porta que toca num instrumento externo é assinalada
quando a escolhe. {DX04} mostra o que o programa encontrou: as suas portas, a SoundFont em uso
e o controlador de áudio. A escolha fica para o próximo arranque.</p>
<p>A página de ajuda sobre o sintetizador explica como escolher uma SoundFont mais completa e
como ligar um instrumento externo.</p>
"""),
]

AYUDA = [
("sintetizador", "O sintetizador por software", """
<p>O Vocalindorex toca as canções com o FluidSynth, um sintetizador por software, e a
SoundFont General MIDI do sistema <code>/usr/share/sounds/sf2/default-GM.sf2</code> (senão
<code>TimGM6mb.sf2</code> ou <code>/usr/share/sounds/sf3/default-GM.sf3</code>). O som sai por
SDL para o servidor de som do ambiente de trabalho ou para o ALSA.</p>
<p>Se o programa disser que falta o FluidSynth ou uma SoundFont General MIDI, instale-os:</p>
<pre>sudo apt-get install libfluidsynth3 fluid-soundfont-gm</pre>
<p>Se disser antes que não foi possível abrir a saída de som, ambos estão instalados e não
falta nada: veja <a href="#salida">A saída de som não abre</a>.</p>
"""),
("salida", "A saída de som não abre", """
<p>O FluidSynth produz o som; o SDL toca-o através do servidor de som do ambiente de trabalho
(PipeWire ou PulseAudio) ou diretamente pelo ALSA. Quando nenhuma saída de som abre, o
programa di-lo ao arrancar com o motivo dado pelo SDL, e o sintetizador não se pode ouvir;
reinstalar pacotes não resolve. Verifique, por esta ordem:</p>
<ul>
<li>Se o servidor de som está em execução: <code>systemctl --user status pipewire-pulse</code>
(ou <code>pulseaudio</code>) mostra-o. Se não estiver, termine a sessão e volte a entrar, ou
inicie-o: <code>systemctl --user restart pipewire pipewire-pulse</code> (ou
<code>pulseaudio</code>).</li>
<li>Se nenhum outro programa ocupa o dispositivo de som, quando não há servidor de som:
<code>fuser -v /dev/snd/*</code> lista os programas que o usam.</li>
<li>Se a variável <code>SDL_AUDIODRIVER</code>, caso esteja definida, indica um controlador que
o SDL tem (<code>pipewire</code>, <code>pulseaudio</code>, <code>alsa</code>):
<code>echo $SDL_AUDIODRIVER</code> mostra-a; arranque o programa sem ela com
<code>env -u SDL_AUDIODRIVER vocalindorex</code>.</li>
</ul>
<p>O botão {DX04} da janela {063} mostra o mesmo motivo quando uma porta MIDI externa deixa o
programa arrancar.</p>
"""),
("soundfont", "Uma SoundFont mais completa", """
<p>A pequena SoundFont que vem com o FluidSynth soa pobre. A SoundFont General MIDI do Debian,
<code>fluid-soundfont-gm</code>, soa muito mais cheia; depois de instalada, o
<code>default-GM.sf2</code> do sistema aponta para ela. Para ver ou mudar a SoundFont para
onde esse nome aponta:</p>
<pre>update-alternatives --display default-GM.sf2
sudo update-alternatives --config default-GM.sf2</pre>
<p>Reinicie o Vocalindorex depois de uma alteração. O botão {DX04} da janela {063} mostra a
SoundFont em uso.</p>
"""),
("externo", "Tocar numa porta MIDI externa", """
<p>Um teclado ou módulo de som ligado por USB ou por uma interface MIDI aparece como porta do
sequenciador ALSA, tal como outros programas sintetizadores em execução. Ligue o instrumento,
abra {063} e escolha a sua porta na lista {DX02}. O programa lembra-lhe que a porta toca num
sintetizador externo; a letra e a gravação funcionam como sempre e o som vem do instrumento.
Para listar as portas que o sistema vê:</p>
<pre>aconnect -o</pre>
<p>Se faltar uma porta na lista, verifique se o instrumento está ligado e se o sequenciador
ALSA está disponível (<code>/dev/snd/seq</code>; o módulo <code>snd-seq</code>).</p>
"""),
("sonido", "Sem som", """
<ul>
<li>Abra {DX04} na janela {063}: indica o controlador de áudio e qualquer erro.</li>
<li>Verifique o volume no misturador do ambiente de trabalho (botão {016}).</li>
<li>Se outro programa ocupar o dispositivo de áudio, feche-o ou use o servidor de som do
ambiente de trabalho (PipeWire ou PulseAudio).</li>
</ul>
"""),
]
