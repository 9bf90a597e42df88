<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>PlayerSettingsDialog</name>
    <message>
        <source>Cover Art</source>
        <translation>Обложка</translation>
    </message>
    <message>
        <source>Show cover</source>
        <translation>Показывать обложку</translation>
    </message>
    <message>
        <source>Fit the cover image &lt;i&gt;to all available space&lt;/i&gt;</source>
        <translation>Растягивать обложку &lt;i&gt;на всё доступное место&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Song Metadata</source>
        <translation>Информация о треке</translation>
    </message>
    <message>
        <source>Show artist and song title</source>
        <translation>Показывать исполнителя и название</translation>
    </message>
    <message>
        <source>&lt;i&gt;Display&lt;/i&gt; artist and song title on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>&lt;i&gt;Показывать&lt;/i&gt; исполнителя и название &lt;i&gt;на&lt;/i&gt; обложке</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>Управление</translation>
    </message>
    <message>
        <source>Play/Pause &lt;i&gt;by&lt;/i&gt; clicking on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Воспроизведение/пауза &lt;i&gt;по&lt;/i&gt; щелчку &lt;i&gt;на&lt;/i&gt; обложке</translation>
    </message>
    <message>
        <source>Switch songs using &lt;i&gt;the mouse&apos;s&lt;/i&gt; Forward/Back &lt;i&gt;buttons when clicking&lt;/i&gt; on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>Переключать треки кнопками мыши «Вперёд/Назад» &lt;i&gt;при щелчке&lt;/i&gt; по обложке</translation>
    </message>
    <message>
        <source>Show Previous/Next &lt;i&gt;controls&lt;/i&gt;</source>
        <translation>Показывать &lt;i&gt;кнопки&lt;/i&gt; «Назад/Далее»</translation>
    </message>
    <message>
        <source>Show Play/Pause &lt;i&gt;control&lt;/i&gt;</source>
        <translation>Показывать &lt;i&gt;кнопку&lt;/i&gt; «Воспроизведение/пауза»</translation>
    </message>
</context>
<context>
    <name>SettingsBaseWindow</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>All changes are saved automatically</source>
        <translation>Все изменения сохраняются автоматически</translation>
    </message>
</context>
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
