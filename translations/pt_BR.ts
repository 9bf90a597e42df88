<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>Visit website</source>
        <translation>Visitar o site</translation>
    </message>
    <message>
        <source>About Tavelorium Connect</source>
        <translation>Sobre o Tavelorium Connect</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Version 1.0.0&lt;/p&gt;&lt;p&gt;The application was created as an extension to the mobile Tavelorium, but can also work independently — as a convenient music control remote for your computer.&lt;/p&gt;&lt;p&gt;Tavelorium Connect transmits audio data from the active system output and metadata of the current player to your Android device over the local network.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Versão 1.0.0&lt;/p&gt;&lt;p&gt;O aplicativo foi criado como uma extensão do Tavelorium para celular, mas também funciona sozinho — como um prático controle remoto de música para o seu computador.&lt;/p&gt;&lt;p&gt;O Tavelorium Connect transmite os dados de áudio da saída ativa do sistema e os metadados do player atual para o seu dispositivo Android pela rede local.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>More about Tavelorium at %1</source>
        <translation>Mais sobre o Tavelorium em %1</translation>
    </message>
</context>
<context>
    <name>AudioPlayer</name>
    <message>
        <source>Previous track</source>
        <translation>Faixa anterior</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Reproduzir ou pausar</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Próxima faixa</translation>
    </message>
</context>
<context>
    <name>AudioSourceItem</name>
    <message>
        <source>Allow</source>
        <translation>Permitir</translation>
    </message>
    <message>
        <source>Enable reading meta tags for this player</source>
        <translation>Ativar a leitura de metadados deste player</translation>
    </message>
    <message>
        <source>Disallow</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>Disable reading meta tags for this player</source>
        <translation>Desativar a leitura de metadados deste player</translation>
    </message>
</context>
<context>
    <name>LicenceDialog</name>
    <message>
        <source>Legal Information</source>
        <translation>Informações legais</translation>
    </message>
</context>
<context>
    <name>MainSettingsDialog</name>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Idioma</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Show icon in system tray</source>
        <translation>Mostrar ícone na bandeja do sistema</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons</source>
        <translation>Esta área de trabalho não mostra ícones na bandeja</translation>
    </message>
    <message>
        <source>Minimize window to tray when clicking &quot;Close&quot;</source>
        <translation>Minimizar a janela para a bandeja ao clicar em &quot;Fechar&quot;</translation>
    </message>
    <message>
        <source>Automatically search for Android device</source>
        <translation>Procurar automaticamente o dispositivo Android</translation>
    </message>
    <message>
        <source>Audio Player</source>
        <translation>Player de áudio</translation>
    </message>
    <message>
        <source>Show player in main window</source>
        <translation>Mostrar o player na janela principal</translation>
    </message>
    <message>
        <source>Run app in mini player mode by default</source>
        <translation>Iniciar o app no modo miniplayer por padrão</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Iniciar ao fazer login</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Escuro</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Connecting...</source>
        <translation>Conectando...</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Ativada</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Desativada</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>Desconectar dispositivo</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Conectado</translation>
    </message>
    <message>
        <source>Cancel connecting</source>
        <translation>Cancelar conexão</translation>
    </message>
    <message>
        <source>Searching for device...</source>
        <translation>Procurando dispositivo...</translation>
    </message>
    <message>
        <source>Device found. Just a few more seconds…</source>
        <translation>Dispositivo encontrado. Um momento…</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>Conectar dispositivo</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Nenhum dispositivo conectado</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>Não está em execução</translation>
    </message>
    <message>
        <source>Then connect the phone again.</source>
        <translation>Depois, conecte o celular novamente.</translation>
    </message>
    <message>
        <source>%1 is missing or cannot be run, so no spectrum is captured. Reinstall Tavelorium Connect.</source>
        <translation>%1 está ausente ou não pode ser executado, então nenhum espectro é capturado. Reinstale o Tavelorium Connect.</translation>
    </message>
    <message>
        <source>%1 is not installed, so no spectrum is captured. Install the package “%2”.</source>
        <translation>%1 não está instalado, então nenhum espectro é capturado. Instale o pacote “%2”.</translation>
    </message>
    <message>
        <source>%1 found no sound server (PulseAudio or PipeWire) to listen to. Start the sound server, or log in to a desktop session with sound.</source>
        <translation>%1 não encontrou um servidor de som (PulseAudio ou PipeWire) para ouvir. Inicie o servidor de som ou entre em uma sessão de desktop com som.</translation>
    </message>
    <message>
        <source>%1 stopped sending sound levels.</source>
        <translation>%1 parou de enviar níveis de som.</translation>
    </message>
    <message>
        <source>%1 was ended by signal %2.</source>
        <translation>%1 foi encerrado pelo sinal %2.</translation>
    </message>
    <message>
        <source>%1 ended with exit status %2.</source>
        <translation>%1 terminou com o código de saída %2.</translation>
    </message>
    <message>
        <source>It said: “%1”</source>
        <translation>Mensagem: “%1”</translation>
    </message>
    <message>
        <source>The spectrum capture could not start: %1</source>
        <translation>Não foi possível iniciar a captura do espectro: %1</translation>
    </message>
    <message>
        <source>No phone has answered yet. Check that the phone is on the same network as this computer (not a guest network, without a VPN between them) and that a firewall lets UDP port %1 in. If this network does not pass broadcasts on, enter the phone&apos;s address above.</source>
        <translation>Nenhum celular respondeu ainda. Verifique se o celular está na mesma rede que este PC (não em uma rede de convidados, sem VPN entre eles) e se o firewall deixa entrar a porta UDP %1. Se esta rede não repassa broadcasts, digite acima o endereço do celular.</translation>
    </message>
    <message>
        <source>%1 found no playback device to listen to. Connect speakers or headphones, or turn on a playback device in the sound settings.</source>
        <translation>%1 não encontrou nenhum dispositivo de reprodução para ouvir. Conecte alto-falantes ou fones de ouvido, ou ative um dispositivo de reprodução nas configurações de som.</translation>
    </message>
    <message>
        <source>%1 crashed (exception 0x%2).</source>
        <translation>%1 travou (exceção 0x%2).</translation>
    </message>
    <message>
        <source>%1 started but sent no sound levels, so it was stopped.</source>
        <translation>%1 foi iniciado, mas não enviou níveis de som, então foi interrompido.</translation>
    </message>
</context>
<context>
    <name>MainWindowUi</name>
    <message>
        <source>Legal Information</source>
        <translation>Informações legais</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Sobre</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message>
        <source>Connecting an Android Device</source>
        <translation>Conectar um dispositivo Android</translation>
    </message>
    <message>
        <source>Paired Device IP Address</source>
        <translation>Endereço IP do dispositivo pareado</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Nenhum dispositivo conectado</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>Status da conexão</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Connection port</source>
        <translation>Porta de conexão</translation>
    </message>
    <message>
        <source>Connect Device</source>
        <translation>Conectar dispositivo</translation>
    </message>
    <message>
        <source>Capturing Audio</source>
        <translation>Captura de áudio</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Desativada</translation>
    </message>
    <message>
        <source>Captures sound from your system’s active output.
Active only when an Android device is connected.</source>
        <translation>Captura o som da saída ativa do seu sistema.
Ativa somente quando um dispositivo Android está conectado.</translation>
    </message>
    <message>
        <source>Audio Controller</source>
        <translation>Controle de áudio</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Fontes</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>Modo miniplayer</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Close App  ×</source>
        <translation>Fechar o app  ×</translation>
    </message>
    <message>
        <source>No active audio player found to control</source>
        <translation>Nenhum player de áudio ativo encontrado para controlar</translation>
    </message>
    <message>
        <source>Switching Mode</source>
        <translation>Modo de troca</translation>
    </message>
    <message>
        <source>Auto select</source>
        <translation>Seleção automática</translation>
    </message>
    <message>
        <source>After closing the active - switch to the first one in the list</source>
        <translation>Ao fechar o ativo – mudar para o primeiro da lista</translation>
    </message>
    <message>
        <source>Don&apos;t switch to another player after closing active</source>
        <translation>Não mudar para outro player ao fechar o ativo</translation>
    </message>
    <message>
        <source>Phone address</source>
        <translation>Endereço do celular</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>opcional</translation>
    </message>
    <message>
        <source>Lower port number</source>
        <translation>Diminuir o número da porta</translation>
    </message>
    <message>
        <source>Higher port number</source>
        <translation>Aumentar o número da porta</translation>
    </message>
    <message>
        <source>Only needed when the phone does not find this computer by itself: the search then also calls the phone at this address (shown in the phone&apos;s Wi-Fi details, for example 192.168.1.20).</source>
        <translation>Só é necessário quando o celular não encontra este PC sozinho: a busca então chama também o celular neste endereço (mostrado nos detalhes do Wi-Fi do celular, por exemplo 192.168.1.20).</translation>
    </message>
</context>
<context>
    <name>MiniPlayerWindow</name>
    <message>
        <source>Mini player</source>
        <translation>Miniplayer</translation>
    </message>
    <message>
        <source>Quit Tavelorium Connect</source>
        <translation>Sair do Tavelorium Connect</translation>
    </message>
    <message>
        <source>Player settings</source>
        <translation>Configurações do player</translation>
    </message>
    <message>
        <source>Back to the main window</source>
        <translation>Voltar à janela principal</translation>
    </message>
</context>
<context>
    <name>PlayerSettingsDialog</name>
    <message>
        <source>Cover Art</source>
        <translation>Capa</translation>
    </message>
    <message>
        <source>Show cover</source>
        <translation>Mostrar capa</translation>
    </message>
    <message>
        <source>Fit the cover image &lt;i&gt;to all available space&lt;/i&gt;</source>
        <translation>Ajustar a capa &lt;i&gt;a todo o espaço disponível&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Song Metadata</source>
        <translation>Metadados da música</translation>
    </message>
    <message>
        <source>Show artist and song title</source>
        <translation>Mostrar artista e título da música</translation>
    </message>
    <message>
        <source>&lt;i&gt;Display&lt;/i&gt; artist and song title on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>&lt;i&gt;Exibir&lt;/i&gt; artista e título &lt;i&gt;sobre a&lt;/i&gt; capa</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Controles</translation>
    </message>
    <message>
        <source>Play/Pause &lt;i&gt;by&lt;/i&gt; clicking on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Reproduzir/Pausar &lt;i&gt;ao&lt;/i&gt; clicar &lt;i&gt;na&lt;/i&gt; capa</translation>
    </message>
    <message>
        <source>Switch songs using &lt;i&gt;the mouse&apos;s&lt;/i&gt; Forward/Back &lt;i&gt;buttons when clicking&lt;/i&gt; on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Trocar de música com &lt;i&gt;os botões&lt;/i&gt; Avançar/Voltar &lt;i&gt;do mouse ao clicar&lt;/i&gt; na capa</translation>
    </message>
    <message>
        <source>Show Previous/Next &lt;i&gt;controls&lt;/i&gt;</source>
        <translation>Mostrar &lt;i&gt;controles&lt;/i&gt; Anterior/Próxima</translation>
    </message>
    <message>
        <source>Show Play/Pause &lt;i&gt;control&lt;/i&gt;</source>
        <translation>Mostrar &lt;i&gt;controle&lt;/i&gt; Reproduzir/Pausar</translation>
    </message>
    <message>
        <source>Player settings</source>
        <translation>Configurações do player</translation>
    </message>
</context>
<context>
    <name>SettingsBaseWindow</name>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message>
        <source>All changes are saved automatically</source>
        <translation>Todas as alterações são salvas automaticamente</translation>
    </message>
</context>
<context>
    <name>SocketManager</name>
    <message>
        <source>Socket port is not valid</source>
        <translation>A porta do socket não é válida</translation>
    </message>
    <message>
        <source>It looks like your internet is down.

Android connection requires both your phone and PC to be online in the same local Wi-Fi network.

Please turn on the internet and try again.</source>
        <translation>Parece que sua internet está desconectada.

A conexão com o Android exige que o celular e o PC estejam on-line na mesma rede Wi-Fi local.

Ative a internet e tente novamente.</translation>
    </message>
    <message>
        <source>Port %1 is taken by another program.

Choose another port in the main window (the phone app must use the same port), or close the other program, then connect again.</source>
        <translation>A porta %1 está ocupada por outro programa.

Escolha outra porta na janela principal (o app do celular deve usar a mesma porta) ou feche o outro programa e conecte novamente.</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Show Tavelorium</source>
        <translation>Mostrar Tavelorium</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>Modo miniplayer</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Searching for the phone…</source>
        <translation>Procurando o celular…</translation>
    </message>
    <message>
        <source>Connected to the phone at %1</source>
        <translation>Conectado ao celular em %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Não conectado</translation>
    </message>
</context>
</TS>
