<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>SocketManager</name>
    <message>
        <source>Socket port is not valid</source>
        <translation>Недопустимый порт сокета</translation>
    </message>
    <message>
        <source>It looks like your internet is down.

Android connection requires both your phone and PC to be online in the same local Wi-Fi network.

Please turn on the internet and try again.</source>
        <translation>Похоже, интернет отключён.

Для подключения к Android телефон и компьютер должны быть в сети и в одной локальной сети Wi-Fi.

Включите интернет и повторите попытку.</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Show Tavelorium</source>
        <translation>Показать Tavelorium</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>Режим мини-плеера</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
</context>
</TS>
