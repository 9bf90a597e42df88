<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Visit website</source>
        <translation>Visitar el sitio web</translation>
    </message>
    <message>
        <source>About Tavelorium Connect</source>
        <translation>Acerca de Tavelorium Connect</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Version 1.0.0&lt;/p&gt;&lt;p&gt;The application was created as an extension to the mobile Tavelorium, but can also work independently — as a convenient music control remote for your computer.&lt;/p&gt;&lt;p&gt;Tavelorium Connect transmits audio data from the active system output and metadata of the current player to your Android device over the local network.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Versión 1.0.0&lt;/p&gt;&lt;p&gt;La aplicación se creó como complemento de Tavelorium para móvil, pero también funciona por sí sola, como un cómodo mando a distancia de música para tu ordenador.&lt;/p&gt;&lt;p&gt;Tavelorium Connect transmite a tu dispositivo Android, por la red local, los datos de audio de la salida activa del sistema y los metadatos del reproductor actual.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>More about Tavelorium at %1</source>
        <translation>Más sobre Tavelorium en %1</translation>
    </message>
</context>
<context>
    <name>AudioPlayer</name>
    <message>
        <source>Previous track</source>
        <translation>Pista anterior</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Reproducir o pausar</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Pista siguiente</translation>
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
        <translation>Activar la lectura de metadatos de este reproductor</translation>
    </message>
    <message>
        <source>Disallow</source>
        <translation>Bloquear</translation>
    </message>
    <message>
        <source>Disable reading meta tags for this player</source>
        <translation>Desactivar la lectura de metadatos de este reproductor</translation>
    </message>
</context>
<context>
    <name>LicenceDialog</name>
    <message>
        <source>Legal Information</source>
        <translation>Información legal</translation>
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
        <translation>Mostrar icono en la bandeja del sistema</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons</source>
        <translation>Este escritorio no muestra iconos en la bandeja</translation>
    </message>
    <message>
        <source>Minimize window to tray when clicking &quot;Close&quot;</source>
        <translation>Minimizar la ventana a la bandeja al pulsar «Cerrar»</translation>
    </message>
    <message>
        <source>Automatically search for Android device</source>
        <translation>Buscar automáticamente el dispositivo Android</translation>
    </message>
    <message>
        <source>Audio Player</source>
        <translation>Reproductor de audio</translation>
    </message>
    <message>
        <source>Show player in main window</source>
        <translation>Mostrar el reproductor en la ventana principal</translation>
    </message>
    <message>
        <source>Run app in mini player mode by default</source>
        <translation>Iniciar la app en modo minirreproductor de forma predeterminada</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Iniciar al iniciar sesión</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Oscuro</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Claro</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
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
        <translation>Activada</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Desactivada</translation>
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
        <translation>Cancelar la conexión</translation>
    </message>
    <message>
        <source>Searching for device...</source>
        <translation>Buscando dispositivo...</translation>
    </message>
    <message>
        <source>Device found. Just a few more seconds…</source>
        <translation>Dispositivo encontrado. Un momento…</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>Conectar dispositivo</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Ningún dispositivo conectado</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>No está en marcha</translation>
    </message>
    <message>
        <source>Then connect the phone again.</source>
        <translation>Después, vuelve a conectar el teléfono.</translation>
    </message>
    <message>
        <source>%1 is missing or cannot be run, so no spectrum is captured. Reinstall Tavelorium Connect.</source>
        <translation>%1 falta o no se puede ejecutar, así que no se captura ningún espectro. Vuelve a instalar Tavelorium Connect.</translation>
    </message>
    <message>
        <source>%1 is not installed, so no spectrum is captured. Install the package “%2”.</source>
        <translation>%1 no está instalado, así que no se captura ningún espectro. Instala el paquete «%2».</translation>
    </message>
    <message>
        <source>%1 found no sound server (PulseAudio or PipeWire) to listen to. Start the sound server, or log in to a desktop session with sound.</source>
        <translation>%1 no encontró ningún servidor de sonido (PulseAudio o PipeWire) que escuchar. Inicia el servidor de sonido o entra en una sesión de escritorio con sonido.</translation>
    </message>
    <message>
        <source>%1 stopped sending sound levels.</source>
        <translation>%1 dejó de enviar niveles de sonido.</translation>
    </message>
    <message>
        <source>%1 was ended by signal %2.</source>
        <translation>%1 fue terminado por la señal %2.</translation>
    </message>
    <message>
        <source>%1 ended with exit status %2.</source>
        <translation>%1 terminó con el código de salida %2.</translation>
    </message>
    <message>
        <source>It said: “%1”</source>
        <translation>Mensaje: «%1»</translation>
    </message>
    <message>
        <source>The spectrum capture could not start: %1</source>
        <translation>No se pudo iniciar la captura del espectro: %1</translation>
    </message>
    <message>
        <source>No phone has answered yet. Check that the phone is on the same network as this computer (not a guest network, without a VPN between them) and that a firewall lets UDP port %1 in. If this network does not pass broadcasts on, enter the phone&apos;s address above.</source>
        <translation>Todavía no ha respondido ningún teléfono. Comprueba que el teléfono está en la misma red que este PC (no en una red de invitados y sin una VPN entre ellos) y que el cortafuegos deja entrar el puerto UDP %1. Si esta red no transmite los broadcasts, escribe arriba la dirección del teléfono.</translation>
    </message>
    <message>
        <source>%1 found no playback device to listen to. Connect speakers or headphones, or turn on a playback device in the sound settings.</source>
        <translation>%1 no encontró ningún dispositivo de reproducción que escuchar. Conecte altavoces o auriculares, o active un dispositivo de reproducción en la configuración de sonido.</translation>
    </message>
    <message>
        <source>%1 crashed (exception 0x%2).</source>
        <translation>%1 se bloqueó (excepción 0x%2).</translation>
    </message>
    <message>
        <source>%1 started but sent no sound levels, so it was stopped.</source>
        <translation>%1 se inició pero no envió niveles de sonido, así que se detuvo.</translation>
    </message>
</context>
<context>
    <name>MainWindowUi</name>
    <message>
        <source>Legal Information</source>
        <translation>Información legal</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message>
        <source>Connecting an Android Device</source>
        <translation>Conectar un dispositivo Android</translation>
    </message>
    <message>
        <source>Paired Device IP Address</source>
        <translation>Dirección IP del dispositivo emparejado</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Ningún dispositivo conectado</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>Estado de la conexión</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <source>Connection port</source>
        <translation>Puerto de conexión</translation>
    </message>
    <message>
        <source>Connect Device</source>
        <translation>Conectar dispositivo</translation>
    </message>
    <message>
        <source>Capturing Audio</source>
        <translation>Captura de audio</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Desactivada</translation>
    </message>
    <message>
        <source>Captures sound from your system’s active output.
Active only when an Android device is connected.</source>
        <translation>Captura el sonido de la salida activa de tu sistema.
Solo está activa cuando hay un dispositivo Android conectado.</translation>
    </message>
    <message>
        <source>Audio Controller</source>
        <translation>Control de audio</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Fuentes</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>Modo minirreproductor</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Close App  ×</source>
        <translation>Cerrar la app  ×</translation>
    </message>
    <message>
        <source>No active audio player found to control</source>
        <translation>No se encontró ningún reproductor de audio activo para controlar</translation>
    </message>
    <message>
        <source>Switching Mode</source>
        <translation>Modo de cambio</translation>
    </message>
    <message>
        <source>Auto select</source>
        <translation>Selección automática</translation>
    </message>
    <message>
        <source>After closing the active - switch to the first one in the list</source>
        <translation>Al cerrar el activo, cambiar al primero de la lista</translation>
    </message>
    <message>
        <source>Don&apos;t switch to another player after closing active</source>
        <translation>No cambiar a otro reproductor al cerrar el activo</translation>
    </message>
    <message>
        <source>Phone address</source>
        <translation>Dirección del teléfono</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>opcional</translation>
    </message>
    <message>
        <source>Lower port number</source>
        <translation>Reducir el número de puerto</translation>
    </message>
    <message>
        <source>Higher port number</source>
        <translation>Aumentar el número de puerto</translation>
    </message>
    <message>
        <source>Only needed when the phone does not find this computer by itself: the search then also calls the phone at this address (shown in the phone&apos;s Wi-Fi details, for example 192.168.1.20).</source>
        <translation>Solo hace falta si el teléfono no encuentra este PC por sí solo: la búsqueda también llamará al teléfono en esta dirección (aparece en los detalles de Wi-Fi del teléfono, por ejemplo 192.168.1.20).</translation>
    </message>
</context>
<context>
    <name>MiniPlayerWindow</name>
    <message>
        <source>Mini player</source>
        <translation>Minirreproductor</translation>
    </message>
    <message>
        <source>Quit Tavelorium Connect</source>
        <translation>Salir de Tavelorium Connect</translation>
    </message>
    <message>
        <source>Player settings</source>
        <translation>Ajustes del reproductor</translation>
    </message>
    <message>
        <source>Back to the main window</source>
        <translation>Volver a la ventana principal</translation>
    </message>
</context>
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
    <message>
        <source>Player settings</source>
        <translation>Ajustes del reproductor</translation>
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
    <message>
        <source>Port %1 is taken by another program.

Choose another port in the main window (the phone app must use the same port), or close the other program, then connect again.</source>
        <translation>El puerto %1 está ocupado por otro programa.

Elige otro puerto en la ventana principal (la aplicación del teléfono debe usar el mismo puerto) o cierra el otro programa, y vuelve a conectar.</translation>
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
    <message>
        <source>Searching for the phone…</source>
        <translation>Buscando el teléfono…</translation>
    </message>
    <message>
        <source>Connected to the phone at %1</source>
        <translation>Conectado al teléfono en %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>No conectado</translation>
    </message>
</context>
</TS>
