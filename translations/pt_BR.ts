<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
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
