<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Visit website</source>
        <translation>Website besuchen</translation>
    </message>
    <message>
        <source>About Tavelorium Connect</source>
        <translation>Über Tavelorium Connect</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Version 1.0.0&lt;/p&gt;&lt;p&gt;The application was created as an extension to the mobile Tavelorium, but can also work independently — as a convenient music control remote for your computer.&lt;/p&gt;&lt;p&gt;Tavelorium Connect transmits audio data from the active system output and metadata of the current player to your Android device over the local network.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Version 1.0.0&lt;/p&gt;&lt;p&gt;Die Anwendung wurde als Erweiterung der mobilen App Tavelorium entwickelt, funktioniert aber auch eigenständig – als praktische Musikfernbedienung für Ihren Computer.&lt;/p&gt;&lt;p&gt;Tavelorium Connect überträgt Audiodaten der aktiven Systemausgabe und die Metadaten des aktuellen Players über das lokale Netzwerk an Ihr Android-Gerät.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>More about Tavelorium at %1</source>
        <translation>Mehr über Tavelorium auf %1</translation>
    </message>
</context>
<context>
    <name>AudioPlayer</name>
    <message>
        <source>Previous track</source>
        <translation>Vorheriger Titel</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Wiedergabe oder Pause</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Nächster Titel</translation>
    </message>
</context>
<context>
    <name>AudioSourceItem</name>
    <message>
        <source>Allow</source>
        <translation>Zulassen</translation>
    </message>
    <message>
        <source>Enable reading meta tags for this player</source>
        <translation>Lesen der Metadaten für diesen Player aktivieren</translation>
    </message>
    <message>
        <source>Disallow</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Disable reading meta tags for this player</source>
        <translation>Lesen der Metadaten für diesen Player deaktivieren</translation>
    </message>
</context>
<context>
    <name>LicenceDialog</name>
    <message>
        <source>Legal Information</source>
        <translation>Rechtliche Hinweise</translation>
    </message>
</context>
<context>
    <name>MainSettingsDialog</name>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Design</translation>
    </message>
    <message>
        <source>Show icon in system tray</source>
        <translation>Symbol im Infobereich anzeigen</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons</source>
        <translation>Diese Arbeitsumgebung zeigt keine Symbole im Infobereich</translation>
    </message>
    <message>
        <source>Minimize window to tray when clicking &quot;Close&quot;</source>
        <translation>Fenster beim Klick auf „Schließen“ in den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Automatically search for Android device</source>
        <translation>Automatisch nach Android-Gerät suchen</translation>
    </message>
    <message>
        <source>Audio Player</source>
        <translation>Audioplayer</translation>
    </message>
    <message>
        <source>Show player in main window</source>
        <translation>Player im Hauptfenster anzeigen</translation>
    </message>
    <message>
        <source>Run app in mini player mode by default</source>
        <translation>App standardmäßig im Mini-Player-Modus starten</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Beim Anmelden starten</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Connecting...</source>
        <translation>Verbinde...</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>Gerät trennen</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Cancel connecting</source>
        <translation>Verbinden abbrechen</translation>
    </message>
    <message>
        <source>Searching for device...</source>
        <translation>Suche nach Gerät...</translation>
    </message>
    <message>
        <source>Device found. Just a few more seconds…</source>
        <translation>Gerät gefunden. Einen Moment…</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>Gerät verbinden</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Kein Gerät verbunden</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>Läuft nicht</translation>
    </message>
    <message>
        <source>Then connect the phone again.</source>
        <translation>Verbinden Sie danach das Telefon erneut.</translation>
    </message>
    <message>
        <source>%1 is missing or cannot be run, so no spectrum is captured. Reinstall Tavelorium Connect.</source>
        <translation>%1 fehlt oder kann nicht gestartet werden, daher wird kein Spektrum erfasst. Installieren Sie Tavelorium Connect neu.</translation>
    </message>
    <message>
        <source>%1 is not installed, so no spectrum is captured. Install the package “%2”.</source>
        <translation>%1 ist nicht installiert, daher wird kein Spektrum erfasst. Installieren Sie das Paket „%2“.</translation>
    </message>
    <message>
        <source>%1 found no sound server (PulseAudio or PipeWire) to listen to. Start the sound server, or log in to a desktop session with sound.</source>
        <translation>%1 hat keinen Soundserver (PulseAudio oder PipeWire) gefunden. Starten Sie den Soundserver oder melden Sie sich in einer Desktopsitzung mit Ton an.</translation>
    </message>
    <message>
        <source>%1 stopped sending sound levels.</source>
        <translation>%1 sendet keine Pegel mehr.</translation>
    </message>
    <message>
        <source>%1 was ended by signal %2.</source>
        <translation>%1 wurde durch Signal %2 beendet.</translation>
    </message>
    <message>
        <source>%1 ended with exit status %2.</source>
        <translation>%1 wurde mit dem Status %2 beendet.</translation>
    </message>
    <message>
        <source>It said: “%1”</source>
        <translation>Meldung: „%1“</translation>
    </message>
    <message>
        <source>The spectrum capture could not start: %1</source>
        <translation>Die Spektrumerfassung konnte nicht starten: %1</translation>
    </message>
    <message>
        <source>No phone has answered yet. Check that the phone is on the same network as this computer (not a guest network, without a VPN between them) and that a firewall lets UDP port %1 in. If this network does not pass broadcasts on, enter the phone&apos;s address above.</source>
        <translation>Bisher hat kein Telefon geantwortet. Prüfen Sie, ob das Telefon im selben Netzwerk ist wie dieser Computer (kein Gastnetz, kein VPN dazwischen) und ob die Firewall den UDP-Port %1 hereinlässt. Wenn dieses Netzwerk keine Broadcasts weitergibt, geben Sie oben die Adresse des Telefons ein.</translation>
    </message>
    <message>
        <source>%1 found no playback device to listen to. Connect speakers or headphones, or turn on a playback device in the sound settings.</source>
        <translation>%1 hat kein Wiedergabegerät zum Abhören gefunden. Schließen Sie Lautsprecher oder Kopfhörer an oder aktivieren Sie ein Wiedergabegerät in den Soundeinstellungen.</translation>
    </message>
    <message>
        <source>%1 crashed (exception 0x%2).</source>
        <translation>%1 ist abgestürzt (Ausnahme 0x%2).</translation>
    </message>
    <message>
        <source>%1 started but sent no sound levels, so it was stopped.</source>
        <translation>%1 wurde gestartet, hat aber keine Pegel gesendet und wurde deshalb beendet.</translation>
    </message>
</context>
<context>
    <name>MainWindowUi</name>
    <message>
        <source>Legal Information</source>
        <translation>Rechtliche Hinweise</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Connecting an Android Device</source>
        <translation>Android-Gerät verbinden</translation>
    </message>
    <message>
        <source>Paired Device IP Address</source>
        <translation>IP-Adresse des gekoppelten Geräts</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Kein Gerät verbunden</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>Verbindungsstatus</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Connection port</source>
        <translation>Verbindungsport</translation>
    </message>
    <message>
        <source>Connect Device</source>
        <translation>Gerät verbinden</translation>
    </message>
    <message>
        <source>Capturing Audio</source>
        <translation>Audioaufnahme</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Deaktiviert</translation>
    </message>
    <message>
        <source>Captures sound from your system’s active output.
Active only when an Android device is connected.</source>
        <translation>Nimmt den Ton der aktiven Ausgabe Ihres Systems auf.
Nur aktiv, wenn ein Android-Gerät verbunden ist.</translation>
    </message>
    <message>
        <source>Audio Controller</source>
        <translation>Audio-Steuerung</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Quellen</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>Mini-Player-Modus</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Close App  ×</source>
        <translation>App schließen  ×</translation>
    </message>
    <message>
        <source>No active audio player found to control</source>
        <translation>Kein aktiver Audioplayer zum Steuern gefunden</translation>
    </message>
    <message>
        <source>Switching Mode</source>
        <translation>Wechselmodus</translation>
    </message>
    <message>
        <source>Auto select</source>
        <translation>Automatisch wählen</translation>
    </message>
    <message>
        <source>After closing the active - switch to the first one in the list</source>
        <translation>Nach dem Schließen des aktiven – zum ersten in der Liste wechseln</translation>
    </message>
    <message>
        <source>Don&apos;t switch to another player after closing active</source>
        <translation>Nach dem Schließen des aktiven nicht zu einem anderen Player wechseln</translation>
    </message>
    <message>
        <source>Phone address</source>
        <translation>Adresse des Telefons</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>optional</translation>
    </message>
    <message>
        <source>Lower port number</source>
        <translation>Portnummer verringern</translation>
    </message>
    <message>
        <source>Higher port number</source>
        <translation>Portnummer erhöhen</translation>
    </message>
    <message>
        <source>Only needed when the phone does not find this computer by itself: the search then also calls the phone at this address (shown in the phone&apos;s Wi-Fi details, for example 192.168.1.20).</source>
        <translation>Nur nötig, wenn das Telefon diesen Computer nicht von selbst findet: Die Suche spricht das Telefon dann auch direkt unter dieser Adresse an (zu finden in den WLAN-Details des Telefons, zum Beispiel 192.168.1.20).</translation>
    </message>
</context>
<context>
    <name>MiniPlayerWindow</name>
    <message>
        <source>Mini player</source>
        <translation>Mini-Player</translation>
    </message>
    <message>
        <source>Quit Tavelorium Connect</source>
        <translation>Tavelorium Connect beenden</translation>
    </message>
    <message>
        <source>Player settings</source>
        <translation>Player-Einstellungen</translation>
    </message>
    <message>
        <source>Back to the main window</source>
        <translation>Zurück zum Hauptfenster</translation>
    </message>
</context>
<context>
    <name>PlayerSettingsDialog</name>
    <message>
        <source>Cover Art</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>Show cover</source>
        <translation>Cover anzeigen</translation>
    </message>
    <message>
        <source>Fit the cover image &lt;i&gt;to all available space&lt;/i&gt;</source>
        <translation>Cover-Bild &lt;i&gt;auf den ganzen verfügbaren Platz&lt;/i&gt; einpassen</translation>
    </message>
    <message>
        <source>Song Metadata</source>
        <translation>Titelinformationen</translation>
    </message>
    <message>
        <source>Show artist and song title</source>
        <translation>Interpret und Titel anzeigen</translation>
    </message>
    <message>
        <source>&lt;i&gt;Display&lt;/i&gt; artist and song title on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Interpret und Titel &lt;i&gt;auf dem&lt;/i&gt; Cover &lt;i&gt;anzeigen&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Steuerung</translation>
    </message>
    <message>
        <source>Play/Pause &lt;i&gt;by&lt;/i&gt; clicking on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Wiedergabe/Pause &lt;i&gt;per&lt;/i&gt; Klick &lt;i&gt;auf das&lt;/i&gt; Cover</translation>
    </message>
    <message>
        <source>Switch songs using &lt;i&gt;the mouse&apos;s&lt;/i&gt; Forward/Back &lt;i&gt;buttons when clicking&lt;/i&gt; on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Titel &lt;i&gt;mit den&lt;/i&gt; Vor-/Zurück-&lt;i&gt;Tasten der Maus beim Klick auf das&lt;/i&gt; Cover wechseln</translation>
    </message>
    <message>
        <source>Show Previous/Next &lt;i&gt;controls&lt;/i&gt;</source>
        <translation>Zurück/Weiter-&lt;i&gt;Schaltflächen&lt;/i&gt; anzeigen</translation>
    </message>
    <message>
        <source>Show Play/Pause &lt;i&gt;control&lt;/i&gt;</source>
        <translation>Wiedergabe/Pause-&lt;i&gt;Schaltfläche&lt;/i&gt; anzeigen</translation>
    </message>
    <message>
        <source>Player settings</source>
        <translation>Player-Einstellungen</translation>
    </message>
</context>
<context>
    <name>SettingsBaseWindow</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>All changes are saved automatically</source>
        <translation>Alle Änderungen werden automatisch gespeichert</translation>
    </message>
</context>
<context>
    <name>SocketManager</name>
    <message>
        <source>Socket port is not valid</source>
        <translation>Der Socket-Port ist ungültig</translation>
    </message>
    <message>
        <source>It looks like your internet is down.

Android connection requires both your phone and PC to be online in the same local Wi-Fi network.

Please turn on the internet and try again.</source>
        <translation>Anscheinend ist Ihre Internetverbindung unterbrochen.

Für die Verbindung mit Android müssen Ihr Telefon und Ihr PC im selben lokalen WLAN online sein.

Bitte schalten Sie das Internet ein und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Port %1 is taken by another program.

Choose another port in the main window (the phone app must use the same port), or close the other program, then connect again.</source>
        <translation>Port %1 ist von einem anderen Programm belegt.

Wählen Sie im Hauptfenster einen anderen Port (die App auf dem Telefon muss denselben Port verwenden) oder beenden Sie das andere Programm und verbinden Sie dann erneut.</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Show Tavelorium</source>
        <translation>Tavelorium anzeigen</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>Mini-Player-Modus</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Searching for the phone…</source>
        <translation>Suche nach dem Telefon…</translation>
    </message>
    <message>
        <source>Connected to the phone at %1</source>
        <translation>Mit dem Telefon unter %1 verbunden</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
</context>
</TS>
