<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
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
