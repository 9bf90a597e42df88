<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>PlayerSettingsDialog</name>
    <message>
        <source>Cover Art</source>
        <translation>カバーアート</translation>
    </message>
    <message>
        <source>Show cover</source>
        <translation>カバーを表示</translation>
    </message>
    <message>
        <source>Fit the cover image &lt;i&gt;to all available space&lt;/i&gt;</source>
        <translation>カバー画像を&lt;i&gt;利用可能な領域全体に&lt;/i&gt;合わせる</translation>
    </message>
    <message>
        <source>Song Metadata</source>
        <translation>曲のメタデータ</translation>
    </message>
    <message>
        <source>Show artist and song title</source>
        <translation>アーティスト名と曲名を表示</translation>
    </message>
    <message>
        <source>&lt;i&gt;Display&lt;/i&gt; artist and song title on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>アーティスト名と曲名をカバー&lt;i&gt;の上に&lt;/i&gt;表示</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>コントロール</translation>
    </message>
    <message>
        <source>Play/Pause &lt;i&gt;by&lt;/i&gt; clicking on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>カバーを&lt;i&gt;クリックして&lt;/i&gt;再生/一時停止</translation>
    </message>
    <message>
        <source>Switch songs using &lt;i&gt;the mouse&apos;s&lt;/i&gt; Forward/Back &lt;i&gt;buttons when clicking&lt;/i&gt; on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>カバー&lt;i&gt;をクリックする際、マウスの&lt;/i&gt;進む/戻る&lt;i&gt;ボタンで&lt;/i&gt;曲を切り替え</translation>
    </message>
    <message>
        <source>Show Previous/Next &lt;i&gt;controls&lt;/i&gt;</source>
        <translation>前へ/次へ&lt;i&gt;コントロール&lt;/i&gt;を表示</translation>
    </message>
    <message>
        <source>Show Play/Pause &lt;i&gt;control&lt;/i&gt;</source>
        <translation>再生/一時停止&lt;i&gt;コントロール&lt;/i&gt;を表示</translation>
    </message>
</context>
<context>
    <name>SettingsBaseWindow</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>All changes are saved automatically</source>
        <translation>すべての変更は自動的に保存されます</translation>
    </message>
</context>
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
