<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>PlayerSettingsDialog</name>
    <message>
        <source>Cover Art</source>
        <translation>Pochette</translation>
    </message>
    <message>
        <source>Show cover</source>
        <translation>Afficher la pochette</translation>
    </message>
    <message>
        <source>Fit the cover image &lt;i&gt;to all available space&lt;/i&gt;</source>
        <translation>Ajuster la pochette &lt;i&gt;à tout l'espace disponible&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Song Metadata</source>
        <translation>Métadonnées du morceau</translation>
    </message>
    <message>
        <source>Show artist and song title</source>
        <translation>Afficher l'artiste et le titre</translation>
    </message>
    <message>
        <source>&lt;i&gt;Display&lt;/i&gt; artist and song title on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>&lt;i&gt;Afficher&lt;/i&gt; l'artiste et le titre &lt;i&gt;sur la&lt;/i&gt; pochette</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Commandes</translation>
    </message>
    <message>
        <source>Play/Pause &lt;i&gt;by&lt;/i&gt; clicking on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Lecture/Pause &lt;i&gt;en&lt;/i&gt; cliquant &lt;i&gt;sur la&lt;/i&gt; pochette</translation>
    </message>
    <message>
        <source>Switch songs using &lt;i&gt;the mouse&apos;s&lt;/i&gt; Forward/Back &lt;i&gt;buttons when clicking&lt;/i&gt; on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Changer de morceau avec &lt;i&gt;les boutons&lt;/i&gt; Suivant/Précédent &lt;i&gt;de la souris en cliquant&lt;/i&gt; sur &lt;i&gt;la&lt;/i&gt; pochette</translation>
    </message>
    <message>
        <source>Show Previous/Next &lt;i&gt;controls&lt;/i&gt;</source>
        <translation>Afficher &lt;i&gt;les commandes&lt;/i&gt; Précédent/Suivant</translation>
    </message>
    <message>
        <source>Show Play/Pause &lt;i&gt;control&lt;/i&gt;</source>
        <translation>Afficher &lt;i&gt;la commande&lt;/i&gt; Lecture/Pause</translation>
    </message>
</context>
<context>
    <name>SettingsBaseWindow</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>All changes are saved automatically</source>
        <translation>Toutes les modifications sont enregistrées automatiquement</translation>
    </message>
</context>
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
