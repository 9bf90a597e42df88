<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
</context>
</TS>
