<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Visit website</source>
        <translation>Visiter le site web</translation>
    </message>
    <message>
        <source>About Tavelorium Connect</source>
        <translation>À propos de Tavelorium Connect</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Version 1.0.0&lt;/p&gt;&lt;p&gt;The application was created as an extension to the mobile Tavelorium, but can also work independently — as a convenient music control remote for your computer.&lt;/p&gt;&lt;p&gt;Tavelorium Connect transmits audio data from the active system output and metadata of the current player to your Android device over the local network.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Version 1.0.0&lt;/p&gt;&lt;p&gt;L’application a été créée comme extension de Tavelorium pour mobile, mais elle fonctionne aussi seule, comme une télécommande musicale pratique pour votre ordinateur.&lt;/p&gt;&lt;p&gt;Tavelorium Connect transmet à votre appareil Android, via le réseau local, les données audio de la sortie active du système et les métadonnées du lecteur en cours.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>More about Tavelorium at %1</source>
        <translation>En savoir plus sur Tavelorium sur %1</translation>
    </message>
</context>
<context>
    <name>AudioPlayer</name>
    <message>
        <source>Previous track</source>
        <translation>Piste précédente</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Lecture ou pause</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Piste suivante</translation>
    </message>
</context>
<context>
    <name>AudioSourceItem</name>
    <message>
        <source>Allow</source>
        <translation>Autoriser</translation>
    </message>
    <message>
        <source>Enable reading meta tags for this player</source>
        <translation>Activer la lecture des métadonnées de ce lecteur</translation>
    </message>
    <message>
        <source>Disallow</source>
        <translation>Bloquer</translation>
    </message>
    <message>
        <source>Disable reading meta tags for this player</source>
        <translation>Désactiver la lecture des métadonnées de ce lecteur</translation>
    </message>
</context>
<context>
    <name>LicenceDialog</name>
    <message>
        <source>Legal Information</source>
        <translation>Informations légales</translation>
    </message>
</context>
<context>
    <name>MainSettingsDialog</name>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Thème</translation>
    </message>
    <message>
        <source>Show icon in system tray</source>
        <translation>Afficher l’icône dans la zone de notification</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons</source>
        <translation>Ce bureau n’affiche pas d’icônes de notification</translation>
    </message>
    <message>
        <source>Minimize window to tray when clicking &quot;Close&quot;</source>
        <translation>Réduire la fenêtre dans la zone de notification en cliquant sur « Fermer »</translation>
    </message>
    <message>
        <source>Automatically search for Android device</source>
        <translation>Rechercher automatiquement l’appareil Android</translation>
    </message>
    <message>
        <source>Audio Player</source>
        <translation>Lecteur audio</translation>
    </message>
    <message>
        <source>Show player in main window</source>
        <translation>Afficher le lecteur dans la fenêtre principale</translation>
    </message>
    <message>
        <source>Run app in mini player mode by default</source>
        <translation>Lancer l’app en mode mini-lecteur par défaut</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Sombre</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Clair</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Activée</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivée</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>Déconnecter l’appareil</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Connecté</translation>
    </message>
    <message>
        <source>Cancel connecting</source>
        <translation>Annuler la connexion</translation>
    </message>
    <message>
        <source>Searching for device...</source>
        <translation>Recherche de l’appareil...</translation>
    </message>
    <message>
        <source>Device found. Just a few more seconds…</source>
        <translation>Appareil trouvé. Un instant…</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>Connecter l’appareil</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Aucun appareil connecté</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>Ne fonctionne pas</translation>
    </message>
    <message>
        <source>Then connect the phone again.</source>
        <translation>Puis reconnectez le téléphone.</translation>
    </message>
    <message>
        <source>%1 is missing or cannot be run, so no spectrum is captured. Reinstall Tavelorium Connect.</source>
        <translation>%1 est absent ou ne peut pas être lancé : aucun spectre n’est capturé. Réinstallez Tavelorium Connect.</translation>
    </message>
    <message>
        <source>%1 is not installed, so no spectrum is captured. Install the package “%2”.</source>
        <translation>%1 n’est pas installé : aucun spectre n’est capturé. Installez le paquet « %2 ».</translation>
    </message>
    <message>
        <source>%1 found no sound server (PulseAudio or PipeWire) to listen to. Start the sound server, or log in to a desktop session with sound.</source>
        <translation>%1 n’a trouvé aucun serveur de son (PulseAudio ou PipeWire) à écouter. Démarrez le serveur de son ou ouvrez une session de bureau avec le son.</translation>
    </message>
    <message>
        <source>%1 stopped sending sound levels.</source>
        <translation>%1 n’envoie plus de niveaux sonores.</translation>
    </message>
    <message>
        <source>%1 was ended by signal %2.</source>
        <translation>%1 a été arrêté par le signal %2.</translation>
    </message>
    <message>
        <source>%1 ended with exit status %2.</source>
        <translation>%1 s’est terminé avec le code de sortie %2.</translation>
    </message>
    <message>
        <source>It said: “%1”</source>
        <translation>Message : « %1 »</translation>
    </message>
    <message>
        <source>The spectrum capture could not start: %1</source>
        <translation>La capture du spectre n’a pas pu démarrer : %1</translation>
    </message>
    <message>
        <source>No phone has answered yet. Check that the phone is on the same network as this computer (not a guest network, without a VPN between them) and that a firewall lets UDP port %1 in. If this network does not pass broadcasts on, enter the phone&apos;s address above.</source>
        <translation>Aucun téléphone n’a encore répondu. Vérifiez que le téléphone est sur le même réseau que ce PC (pas un réseau invité, sans VPN entre les deux) et que le pare-feu laisse entrer le port UDP %1. Si ce réseau ne transmet pas les diffusions (broadcasts), saisissez l’adresse du téléphone ci-dessus.</translation>
    </message>
    <message>
        <source>%1 found no playback device to listen to. Connect speakers or headphones, or turn on a playback device in the sound settings.</source>
        <translation>%1 n’a trouvé aucun périphérique de lecture à écouter. Branchez des haut-parleurs ou un casque, ou activez un périphérique de lecture dans les paramètres du son.</translation>
    </message>
    <message>
        <source>%1 crashed (exception 0x%2).</source>
        <translation>%1 a planté (exception 0x%2).</translation>
    </message>
    <message>
        <source>%1 started but sent no sound levels, so it was stopped.</source>
        <translation>%1 a démarré mais n’a envoyé aucun niveau sonore ; il a donc été arrêté.</translation>
    </message>
</context>
<context>
    <name>MainWindowUi</name>
    <message>
        <source>Legal Information</source>
        <translation>Informations légales</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Connecting an Android Device</source>
        <translation>Connexion d’un appareil Android</translation>
    </message>
    <message>
        <source>Paired Device IP Address</source>
        <translation>Adresse IP de l’appareil associé</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Aucun appareil connecté</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>État de la connexion</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <source>Connection port</source>
        <translation>Port de connexion</translation>
    </message>
    <message>
        <source>Connect Device</source>
        <translation>Connecter l’appareil</translation>
    </message>
    <message>
        <source>Capturing Audio</source>
        <translation>Capture audio</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Désactivée</translation>
    </message>
    <message>
        <source>Captures sound from your system’s active output.
Active only when an Android device is connected.</source>
        <translation>Capte le son de la sortie active de votre système.
Active uniquement lorsqu’un appareil Android est connecté.</translation>
    </message>
    <message>
        <source>Audio Controller</source>
        <translation>Contrôle audio</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Sources</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>Mode mini-lecteur</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Close App  ×</source>
        <translation>Fermer l’app  ×</translation>
    </message>
    <message>
        <source>No active audio player found to control</source>
        <translation>Aucun lecteur audio actif à contrôler</translation>
    </message>
    <message>
        <source>Switching Mode</source>
        <translation>Mode de bascule</translation>
    </message>
    <message>
        <source>Auto select</source>
        <translation>Sélection automatique</translation>
    </message>
    <message>
        <source>After closing the active - switch to the first one in the list</source>
        <translation>Après fermeture de l’actif – passer au premier de la liste</translation>
    </message>
    <message>
        <source>Don&apos;t switch to another player after closing active</source>
        <translation>Ne pas passer à un autre lecteur après fermeture de l’actif</translation>
    </message>
    <message>
        <source>Phone address</source>
        <translation>Adresse du téléphone</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>facultatif</translation>
    </message>
    <message>
        <source>Lower port number</source>
        <translation>Diminuer le numéro de port</translation>
    </message>
    <message>
        <source>Higher port number</source>
        <translation>Augmenter le numéro de port</translation>
    </message>
    <message>
        <source>Only needed when the phone does not find this computer by itself: the search then also calls the phone at this address (shown in the phone&apos;s Wi-Fi details, for example 192.168.1.20).</source>
        <translation>Nécessaire seulement si le téléphone ne trouve pas ce PC de lui-même : la recherche appelle alors aussi le téléphone à cette adresse (indiquée dans les détails Wi-Fi du téléphone, par exemple 192.168.1.20).</translation>
    </message>
</context>
<context>
    <name>MiniPlayerWindow</name>
    <message>
        <source>Mini player</source>
        <translation>Mini-lecteur</translation>
    </message>
    <message>
        <source>Quit Tavelorium Connect</source>
        <translation>Quitter Tavelorium Connect</translation>
    </message>
    <message>
        <source>Player settings</source>
        <translation>Réglages du lecteur</translation>
    </message>
    <message>
        <source>Back to the main window</source>
        <translation>Retour à la fenêtre principale</translation>
    </message>
</context>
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
        <translation>Ajuster la pochette &lt;i&gt;à tout l&apos;espace disponible&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Song Metadata</source>
        <translation>Métadonnées du morceau</translation>
    </message>
    <message>
        <source>Show artist and song title</source>
        <translation>Afficher l&apos;artiste et le titre</translation>
    </message>
    <message>
        <source>&lt;i&gt;Display&lt;/i&gt; artist and song title on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>&lt;i&gt;Afficher&lt;/i&gt; l&apos;artiste et le titre &lt;i&gt;sur la&lt;/i&gt; pochette</translation>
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
    <message>
        <source>Player settings</source>
        <translation>Réglages du lecteur</translation>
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
    <message>
        <source>Port %1 is taken by another program.

Choose another port in the main window (the phone app must use the same port), or close the other program, then connect again.</source>
        <translation>Le port %1 est occupé par un autre programme.

Choisissez un autre port dans la fenêtre principale (l’application du téléphone doit utiliser le même port) ou fermez l’autre programme, puis reconnectez-vous.</translation>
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
    <message>
        <source>Searching for the phone…</source>
        <translation>Recherche du téléphone…</translation>
    </message>
    <message>
        <source>Connected to the phone at %1</source>
        <translation>Connecté au téléphone à l’adresse %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Non connecté</translation>
    </message>
</context>
</TS>
