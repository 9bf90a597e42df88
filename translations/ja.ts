<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>SocketManager</name>
    <message>
        <source>Socket port is not valid</source>
        <translation>ソケットのポートが無効です</translation>
    </message>
    <message>
        <source>It looks like your internet is down.

Android connection requires both your phone and PC to be online in the same local Wi-Fi network.

Please turn on the internet and try again.</source>
        <translation>インターネットに接続されていないようです。

Android と接続するには、スマートフォンと PC の両方が同じローカル Wi-Fi ネットワークに接続されている必要があります。

インターネットに接続してから、もう一度お試しください。</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Show Tavelorium</source>
        <translation>Tavelorium を表示</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>ミニプレーヤーモード</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>終了</translation>
    </message>
</context>
</TS>
