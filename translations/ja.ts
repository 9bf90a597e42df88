<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Visit website</source>
        <translation>ウェブサイトを開く</translation>
    </message>
    <message>
        <source>About Tavelorium Connect</source>
        <translation>Tavelorium Connect について</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Version 1.0.0&lt;/p&gt;&lt;p&gt;The application was created as an extension to the mobile Tavelorium, but can also work independently — as a convenient music control remote for your computer.&lt;/p&gt;&lt;p&gt;Tavelorium Connect transmits audio data from the active system output and metadata of the current player to your Android device over the local network.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;バージョン 1.0.0&lt;/p&gt;&lt;p&gt;このアプリはモバイル版 Tavelorium の拡張として作られましたが、単独でも動作し、コンピューター用の便利な音楽リモコンとして使えます。&lt;/p&gt;&lt;p&gt;Tavelorium Connect は、システムのアクティブな出力の音声データと現在のプレーヤーのメタデータを、ローカルネットワーク経由で Android デバイスに送信します。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>More about Tavelorium at %1</source>
        <translation>Tavelorium の詳細は %1</translation>
    </message>
</context>
<context>
    <name>AudioPlayer</name>
    <message>
        <source>Previous track</source>
        <translation>前のトラック</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>再生または一時停止</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>次のトラック</translation>
    </message>
</context>
<context>
    <name>AudioSourceItem</name>
    <message>
        <source>Allow</source>
        <translation>許可</translation>
    </message>
    <message>
        <source>Enable reading meta tags for this player</source>
        <translation>このプレーヤーのメタデータ読み取りを有効にする</translation>
    </message>
    <message>
        <source>Disallow</source>
        <translation>ブロック</translation>
    </message>
    <message>
        <source>Disable reading meta tags for this player</source>
        <translation>このプレーヤーのメタデータ読み取りを無効にする</translation>
    </message>
</context>
<context>
    <name>LicenceDialog</name>
    <message>
        <source>Legal Information</source>
        <translation>法的情報</translation>
    </message>
</context>
<context>
    <name>MainSettingsDialog</name>
    <message>
        <source>System</source>
        <translation>システム</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>テーマ</translation>
    </message>
    <message>
        <source>Show icon in system tray</source>
        <translation>システムトレイにアイコンを表示</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons</source>
        <translation>このデスクトップはトレイアイコンを表示しません</translation>
    </message>
    <message>
        <source>Minimize window to tray when clicking &quot;Close&quot;</source>
        <translation>「閉じる」をクリックしたらウィンドウをトレイに最小化</translation>
    </message>
    <message>
        <source>Automatically search for Android device</source>
        <translation>Android デバイスを自動で検索</translation>
    </message>
    <message>
        <source>Audio Player</source>
        <translation>オーディオプレーヤー</translation>
    </message>
    <message>
        <source>Show player in main window</source>
        <translation>メインウィンドウにプレーヤーを表示</translation>
    </message>
    <message>
        <source>Run app in mini player mode by default</source>
        <translation>既定でミニプレーヤーモードで起動</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>ログイン時に起動</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>ダーク</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>ライト</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Connecting...</source>
        <translation>接続中...</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>有効</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>無効</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>デバイスを切断</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>接続済み</translation>
    </message>
    <message>
        <source>Cancel connecting</source>
        <translation>接続をキャンセル</translation>
    </message>
    <message>
        <source>Searching for device...</source>
        <translation>デバイスを検索中...</translation>
    </message>
    <message>
        <source>Device found. Just a few more seconds…</source>
        <translation>デバイスが見つかりました…</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>デバイスを接続</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>接続されたデバイスはありません</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>未接続</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>実行されていません</translation>
    </message>
    <message>
        <source>Then connect the phone again.</source>
        <translation>その後、スマートフォンを再接続してください。</translation>
    </message>
    <message>
        <source>%1 is missing or cannot be run, so no spectrum is captured. Reinstall Tavelorium Connect.</source>
        <translation>%1 が見つからないか実行できないため、スペクトルを取得できません。Tavelorium Connect を再インストールしてください。</translation>
    </message>
    <message>
        <source>%1 is not installed, so no spectrum is captured. Install the package “%2”.</source>
        <translation>%1 がインストールされていないため、スペクトルを取得できません。パッケージ「%2」をインストールしてください。</translation>
    </message>
    <message>
        <source>%1 found no sound server (PulseAudio or PipeWire) to listen to. Start the sound server, or log in to a desktop session with sound.</source>
        <translation>%1 が聴き取るサウンドサーバー（PulseAudio または PipeWire）が見つかりません。サウンドサーバーを起動するか、サウンドが使えるデスクトップセッションにログインしてください。</translation>
    </message>
    <message>
        <source>%1 stopped sending sound levels.</source>
        <translation>%1 が音量レベルの送信を停止しました。</translation>
    </message>
    <message>
        <source>%1 was ended by signal %2.</source>
        <translation>%1 はシグナル %2 で終了しました。</translation>
    </message>
    <message>
        <source>%1 ended with exit status %2.</source>
        <translation>%1 は終了コード %2 で終了しました。</translation>
    </message>
    <message>
        <source>It said: “%1”</source>
        <translation>メッセージ：「%1」</translation>
    </message>
    <message>
        <source>The spectrum capture could not start: %1</source>
        <translation>スペクトルの取得を開始できませんでした: %1</translation>
    </message>
    <message>
        <source>No phone has answered yet. Check that the phone is on the same network as this computer (not a guest network, without a VPN between them) and that a firewall lets UDP port %1 in. If this network does not pass broadcasts on, enter the phone&apos;s address above.</source>
        <translation>まだどのスマートフォンからも応答がありません。スマートフォンがこの PC と同じネットワークにあること（ゲストネットワークではなく、間に VPN がないこと）と、ファイアウォールが UDP ポート %1 の受信を許可していることを確認してください。このネットワークがブロードキャストを通さない場合は、上にスマートフォンのアドレスを入力してください。</translation>
    </message>
    <message>
        <source>%1 found no playback device to listen to. Connect speakers or headphones, or turn on a playback device in the sound settings.</source>
        <translation>%1 が聴き取る再生デバイスが見つかりません。スピーカーかヘッドホンを接続するか、サウンドの設定で再生デバイスを有効にしてください。</translation>
    </message>
    <message>
        <source>%1 crashed (exception 0x%2).</source>
        <translation>%1 がクラッシュしました（例外 0x%2）。</translation>
    </message>
    <message>
        <source>%1 started but sent no sound levels, so it was stopped.</source>
        <translation>%1 は起動しましたが音量レベルを送らなかったため、停止しました。</translation>
    </message>
</context>
<context>
    <name>MainWindowUi</name>
    <message>
        <source>Legal Information</source>
        <translation>法的情報</translation>
    </message>
    <message>
        <source>About</source>
        <translation>このアプリについて</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message>
        <source>Connecting an Android Device</source>
        <translation>Android デバイスの接続</translation>
    </message>
    <message>
        <source>Paired Device IP Address</source>
        <translation>ペアリング済みデバイスの IP アドレス</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>接続されたデバイスはありません</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>接続状態</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>未接続</translation>
    </message>
    <message>
        <source>Connection port</source>
        <translation>接続ポート</translation>
    </message>
    <message>
        <source>Connect Device</source>
        <translation>デバイスを接続</translation>
    </message>
    <message>
        <source>Capturing Audio</source>
        <translation>オーディオのキャプチャ</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>無効</translation>
    </message>
    <message>
        <source>Captures sound from your system’s active output.
Active only when an Android device is connected.</source>
        <translation>システムのアクティブな出力から音声をキャプチャします。
Android デバイスが接続されているときだけ動作します。</translation>
    </message>
    <message>
        <source>Audio Controller</source>
        <translation>オーディオコントローラー</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>ソース</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>ミニプレーヤーモード</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Close App  ×</source>
        <translation>アプリを閉じる  ×</translation>
    </message>
    <message>
        <source>No active audio player found to control</source>
        <translation>操作できるアクティブなオーディオプレーヤーが見つかりません</translation>
    </message>
    <message>
        <source>Switching Mode</source>
        <translation>切り替えモード</translation>
    </message>
    <message>
        <source>Auto select</source>
        <translation>自動選択</translation>
    </message>
    <message>
        <source>After closing the active - switch to the first one in the list</source>
        <translation>アクティブなプレーヤーを閉じたら一覧の先頭に切り替える</translation>
    </message>
    <message>
        <source>Don&apos;t switch to another player after closing active</source>
        <translation>アクティブなプレーヤーを閉じても他のプレーヤーに切り替えない</translation>
    </message>
    <message>
        <source>Phone address</source>
        <translation>スマートフォンのアドレス</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>任意</translation>
    </message>
    <message>
        <source>Lower port number</source>
        <translation>ポート番号を下げる</translation>
    </message>
    <message>
        <source>Higher port number</source>
        <translation>ポート番号を上げる</translation>
    </message>
    <message>
        <source>Only needed when the phone does not find this computer by itself: the search then also calls the phone at this address (shown in the phone&apos;s Wi-Fi details, for example 192.168.1.20).</source>
        <translation>スマートフォンがこの PC を自動で見つけられない場合にのみ必要です。検索時にこのアドレスのスマートフォンにも直接呼びかけます（スマートフォンの Wi-Fi の詳細に表示されます。例: 192.168.1.20）。</translation>
    </message>
</context>
<context>
    <name>MiniPlayerWindow</name>
    <message>
        <source>Mini player</source>
        <translation>ミニプレーヤー</translation>
    </message>
    <message>
        <source>Quit Tavelorium Connect</source>
        <translation>Tavelorium Connect を終了</translation>
    </message>
    <message>
        <source>Player settings</source>
        <translation>プレーヤーの設定</translation>
    </message>
    <message>
        <source>Back to the main window</source>
        <translation>メインウィンドウに戻る</translation>
    </message>
</context>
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
    <message>
        <source>Player settings</source>
        <translation>プレーヤーの設定</translation>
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
    <message>
        <source>Port %1 is taken by another program.

Choose another port in the main window (the phone app must use the same port), or close the other program, then connect again.</source>
        <translation>ポート %1 は別のプログラムが使用しています。

メインウィンドウで別のポートを選ぶ（スマートフォンのアプリも同じポートを使う必要があります）か、そのプログラムを終了してから、もう一度接続してください。</translation>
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
    <message>
        <source>Searching for the phone…</source>
        <translation>スマートフォンを検索中…</translation>
    </message>
    <message>
        <source>Connected to the phone at %1</source>
        <translation>%1 のスマートフォンに接続済み</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未接続</translation>
    </message>
</context>
</TS>
