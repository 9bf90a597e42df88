<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>SocketManager</name>
    <message>
        <source>Socket port is not valid</source>
        <translation>Le port du socket n’est pas valide</translation>
    </message>
    <message>
        <source>It looks like your internet is down.

Android connection requires both your phone and PC to be online in the same local Wi-Fi network.

Please turn on the internet and try again.</source>
        <translation>Il semble que votre connexion Internet soit coupée.

La connexion avec Android nécessite que votre téléphone et votre PC soient en ligne sur le même réseau Wi-Fi local.

Veuillez activer Internet et réessayer.</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Show Tavelorium</source>
        <translation>Afficher Tavelorium</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>Mode mini-lecteur</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
</context>
</TS>
