<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>PlayerSettingsDialog</name>
    <message>
        <source>Cover Art</source>
        <translation>앨범 커버</translation>
    </message>
    <message>
        <source>Show cover</source>
        <translation>커버 표시</translation>
    </message>
    <message>
        <source>Fit the cover image &lt;i&gt;to all available space&lt;/i&gt;</source>
        <translation>커버 이미지를 &lt;i&gt;사용 가능한 전체 공간에&lt;/i&gt; 맞추기</translation>
    </message>
    <message>
        <source>Song Metadata</source>
        <translation>곡 정보</translation>
    </message>
    <message>
        <source>Show artist and song title</source>
        <translation>아티스트와 곡 제목 표시</translation>
    </message>
    <message>
        <source>&lt;i&gt;Display&lt;/i&gt; artist and song title on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>아티스트와 곡 제목을 커버 &lt;i&gt;위에 표시&lt;/i&gt;</translation>
    </message>
    <message>
        <source>Controls</source>
        <translation>컨트롤</translation>
    </message>
    <message>
        <source>Play/Pause &lt;i&gt;by&lt;/i&gt; clicking on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>커버를 &lt;i&gt;클릭하여&lt;/i&gt; 재생/일시정지</translation>
    </message>
    <message>
        <source>Switch songs using &lt;i&gt;the mouse&apos;s&lt;/i&gt; Forward/Back &lt;i&gt;buttons when clicking&lt;/i&gt; on &lt;i&gt;the&lt;/i&gt; cover</source>
        <translation>커버를 &lt;i&gt;클릭할 때 마우스의&lt;/i&gt; 앞으로/뒤로 &lt;i&gt;버튼으로&lt;/i&gt; 곡 전환</translation>
    </message>
    <message>
        <source>Show Previous/Next &lt;i&gt;controls&lt;/i&gt;</source>
        <translation>이전/다음 &lt;i&gt;컨트롤&lt;/i&gt; 표시</translation>
    </message>
    <message>
        <source>Show Play/Pause &lt;i&gt;control&lt;/i&gt;</source>
        <translation>재생/일시정지 &lt;i&gt;컨트롤&lt;/i&gt; 표시</translation>
    </message>
</context>
<context>
    <name>SettingsBaseWindow</name>
    <message>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>All changes are saved automatically</source>
        <translation>모든 변경 사항은 자동으로 저장됩니다</translation>
    </message>
</context>
<context>
    <name>SocketManager</name>
    <message>
        <source>Socket port is not valid</source>
        <translation>소켓 포트가 올바르지 않습니다</translation>
    </message>
    <message>
        <source>It looks like your internet is down.

Android connection requires both your phone and PC to be online in the same local Wi-Fi network.

Please turn on the internet and try again.</source>
        <translation>인터넷 연결이 끊어진 것 같습니다.

Android와 연결하려면 휴대폰과 PC가 모두 같은 로컬 Wi-Fi 네트워크에 연결되어 있어야 합니다.

인터넷을 켠 후 다시 시도해 주세요.</translation>
    </message>
</context>
<context>
    <name>TrayManager</name>
    <message>
        <source>Show Tavelorium</source>
        <translation>Tavelorium 표시</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>미니 플레이어 모드</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>종료</translation>
    </message>
</context>
</TS>
