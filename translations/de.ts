<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
