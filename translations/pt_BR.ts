<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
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
</context>
</TS>
