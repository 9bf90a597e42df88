<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>PlayerSettingsDialog</name>
    <message>
        <source>Cover Art</source>
        <translation>Carátula</translation>
    </message>
    <message>
        <source>Show cover</source>
        <translation>Mostrar carátula</translation>
    </message>
    <message>
        <source>Fit the cover image &lt;i&gt;to all available space&lt;/i&gt;</source>
        <translation>Ajustar la carátula &lt;i&gt;a todo el espacio disponible&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Song Metadata</source>
        <translation>Metadatos de la canción</translation>
    </message>
    <message>
        <source>Show artist and song title</source>
        <translation>Mostrar artista y título de la canción</translation>
    </message>
    <message>
        <source>&lt;i&gt;Display&lt;/i&gt; artist and song title on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>&lt;i&gt;Mostrar&lt;/i&gt; artista y título &lt;i&gt;sobre la&lt;/i&gt; carátula</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Controles</translation>
    </message>
    <message>
        <source>Play/Pause &lt;i&gt;by&lt;/i&gt; clicking on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Reproducir/Pausar &lt;i&gt;al hacer&lt;/i&gt; clic en &lt;i&gt;la&lt;/i&gt; carátula</translation>
    </message>
    <message>
        <source>Switch songs using &lt;i&gt;the mouse&apos;s&lt;/i&gt; Forward/Back &lt;i&gt;buttons when clicking&lt;/i&gt; on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Cambiar de canción con &lt;i&gt;los botones&lt;/i&gt; Adelante/Atrás &lt;i&gt;del ratón al hacer clic&lt;/i&gt; en &lt;i&gt;la&lt;/i&gt; carátula</translation>
    </message>
    <message>
        <source>Show Previous/Next &lt;i&gt;controls&lt;/i&gt;</source>
        <translation>Mostrar &lt;i&gt;controles&lt;/i&gt; Anterior/Siguiente</translation>
    </message>
    <message>
        <source>Show Play/Pause &lt;i&gt;control&lt;/i&gt;</source>
        <translation>Mostrar &lt;i&gt;control&lt;/i&gt; Reproducir/Pausar</translation>
    </message>
</context>
<context>
    <name>SettingsBaseWindow</name>
    <message>
        <source>Settings</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>All changes are saved automatically</source>
        <translation>Todos los cambios se guardan automáticamente</translation>
    </message>
</context>
<context>
    <name>SocketManager</name>
    <message>
        <source>Socket port is not valid</source>
        <translation>El puerto del socket no es válido</translation>
    </message>
    <message>
        <source>It looks like your internet is down.

Android connection requires both your phone and PC to be online in the same local Wi-Fi network.

Please turn on the internet and try again.</source>
        <translation>Parece que no tienes conexión a internet.

Para conectar con Android, el teléfono y el PC deben estar en línea en la misma red Wi-Fi local.

Activa la conexión a internet y vuelve a intentarlo.</translation>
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
        <translation>Modo minirreproductor</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Salir</translation>
    </message>
</context>
</TS>
