<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Visit website</source>
        <translation>웹사이트 방문</translation>
    </message>
    <message>
        <source>About Tavelorium Connect</source>
        <translation>Tavelorium Connect 정보</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Version 1.0.0&lt;/p&gt;&lt;p&gt;The application was created as an extension to the mobile Tavelorium, but can also work independently — as a convenient music control remote for your computer.&lt;/p&gt;&lt;p&gt;Tavelorium Connect transmits audio data from the active system output and metadata of the current player to your Android device over the local network.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;버전 1.0.0&lt;/p&gt;&lt;p&gt;이 앱은 모바일 Tavelorium의 확장으로 만들어졌지만, 컴퓨터용 편리한 음악 리모컨으로 단독으로도 사용할 수 있습니다.&lt;/p&gt;&lt;p&gt;Tavelorium Connect는 시스템의 활성 출력에서 나오는 오디오 데이터와 현재 플레이어의 메타데이터를 로컬 네트워크를 통해 Android 기기로 전송합니다.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>More about Tavelorium at %1</source>
        <translation>Tavelorium에 대해 더 알아보기: %1</translation>
    </message>
</context>
<context>
    <name>AudioPlayer</name>
    <message>
        <source>Previous track</source>
        <translation>이전 트랙</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>재생 또는 일시정지</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>다음 트랙</translation>
    </message>
</context>
<context>
    <name>AudioSourceItem</name>
    <message>
        <source>Allow</source>
        <translation>허용</translation>
    </message>
    <message>
        <source>Enable reading meta tags for this player</source>
        <translation>이 플레이어의 메타 태그 읽기 사용</translation>
    </message>
    <message>
        <source>Disallow</source>
        <translation>차단</translation>
    </message>
    <message>
        <source>Disable reading meta tags for this player</source>
        <translation>이 플레이어의 메타 태그 읽기 사용 안 함</translation>
    </message>
</context>
<context>
    <name>LicenceDialog</name>
    <message>
        <source>Legal Information</source>
        <translation>법적 정보</translation>
    </message>
</context>
<context>
    <name>MainSettingsDialog</name>
    <message>
        <source>System</source>
        <translation>시스템</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>테마</translation>
    </message>
    <message>
        <source>Show icon in system tray</source>
        <translation>시스템 트레이에 아이콘 표시</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons</source>
        <translation>이 데스크톱에는 트레이 아이콘이 표시되지 않습니다</translation>
    </message>
    <message>
        <source>Minimize window to tray when clicking &quot;Close&quot;</source>
        <translation>&quot;닫기&quot;를 누르면 창을 트레이로 최소화</translation>
    </message>
    <message>
        <source>Automatically search for Android device</source>
        <translation>Android 기기 자동 검색</translation>
    </message>
    <message>
        <source>Audio Player</source>
        <translation>오디오 플레이어</translation>
    </message>
    <message>
        <source>Show player in main window</source>
        <translation>기본 창에 플레이어 표시</translation>
    </message>
    <message>
        <source>Run app in mini player mode by default</source>
        <translation>기본적으로 미니 플레이어 모드로 앱 실행</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>로그인 시 시작</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>어둡게</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>밝게</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Connecting...</source>
        <translation>연결 중...</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>활성화됨</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>비활성화됨</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>기기 연결 해제</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>연결됨</translation>
    </message>
    <message>
        <source>Cancel connecting</source>
        <translation>연결 취소</translation>
    </message>
    <message>
        <source>Searching for device...</source>
        <translation>기기 검색 중...</translation>
    </message>
    <message>
        <source>Device found. Just a few more seconds…</source>
        <translation>기기를 찾았습니다…</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>기기 연결</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>연결된 기기 없음</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>연결 끊김</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>실행되지 않음</translation>
    </message>
    <message>
        <source>Then connect the phone again.</source>
        <translation>그런 다음 휴대폰을 다시 연결하세요.</translation>
    </message>
    <message>
        <source>%1 is missing or cannot be run, so no spectrum is captured. Reinstall Tavelorium Connect.</source>
        <translation>%1이(가) 없거나 실행할 수 없어 스펙트럼을 캡처하지 않습니다. Tavelorium Connect를 다시 설치하세요.</translation>
    </message>
    <message>
        <source>%1 is not installed, so no spectrum is captured. Install the package “%2”.</source>
        <translation>%1이(가) 설치되어 있지 않아 스펙트럼을 캡처하지 않습니다. “%2” 패키지를 설치하세요.</translation>
    </message>
    <message>
        <source>%1 found no sound server (PulseAudio or PipeWire) to listen to. Start the sound server, or log in to a desktop session with sound.</source>
        <translation>%1이(가) 들을 사운드 서버(PulseAudio 또는 PipeWire)를 찾지 못했습니다. 사운드 서버를 시작하거나 소리가 나오는 데스크톱 세션에 로그인하세요.</translation>
    </message>
    <message>
        <source>%1 stopped sending sound levels.</source>
        <translation>%1이(가) 음량 레벨 전송을 멈췄습니다.</translation>
    </message>
    <message>
        <source>%1 was ended by signal %2.</source>
        <translation>%1이(가) 시그널 %2(으)로 종료되었습니다.</translation>
    </message>
    <message>
        <source>%1 ended with exit status %2.</source>
        <translation>%1이(가) 종료 코드 %2(으)로 종료되었습니다.</translation>
    </message>
    <message>
        <source>It said: “%1”</source>
        <translation>메시지: “%1”</translation>
    </message>
    <message>
        <source>The spectrum capture could not start: %1</source>
        <translation>스펙트럼 캡처를 시작할 수 없습니다: %1</translation>
    </message>
    <message>
        <source>No phone has answered yet. Check that the phone is on the same network as this computer (not a guest network, without a VPN between them) and that a firewall lets UDP port %1 in. If this network does not pass broadcasts on, enter the phone&apos;s address above.</source>
        <translation>아직 응답한 휴대폰이 없습니다. 휴대폰이 이 PC와 같은 네트워크에 있는지(게스트 네트워크가 아니고 사이에 VPN이 없는지), 방화벽이 UDP 포트 %1의 수신을 허용하는지 확인하세요. 이 네트워크가 브로드캐스트를 전달하지 않으면 위에 휴대폰 주소를 입력하세요.</translation>
    </message>
    <message>
        <source>%1 found no playback device to listen to. Connect speakers or headphones, or turn on a playback device in the sound settings.</source>
        <translation>%1이(가) 들을 재생 장치를 찾지 못했습니다. 스피커나 헤드폰을 연결하거나 소리 설정에서 재생 장치를 켜세요.</translation>
    </message>
    <message>
        <source>%1 crashed (exception 0x%2).</source>
        <translation>%1이(가) 비정상 종료되었습니다(예외 0x%2).</translation>
    </message>
    <message>
        <source>%1 started but sent no sound levels, so it was stopped.</source>
        <translation>%1이(가) 시작되었지만 소리 레벨을 보내지 않아 중지했습니다.</translation>
    </message>
</context>
<context>
    <name>MainWindowUi</name>
    <message>
        <source>Legal Information</source>
        <translation>법적 정보</translation>
    </message>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Connecting an Android Device</source>
        <translation>Android 기기 연결</translation>
    </message>
    <message>
        <source>Paired Device IP Address</source>
        <translation>페어링된 기기의 IP 주소</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>연결된 기기 없음</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>연결 상태</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>연결 끊김</translation>
    </message>
    <message>
        <source>Connection port</source>
        <translation>연결 포트</translation>
    </message>
    <message>
        <source>Connect Device</source>
        <translation>기기 연결</translation>
    </message>
    <message>
        <source>Capturing Audio</source>
        <translation>오디오 캡처</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>비활성화됨</translation>
    </message>
    <message>
        <source>Captures sound from your system’s active output.
Active only when an Android device is connected.</source>
        <translation>시스템의 활성 출력에서 소리를 캡처합니다.
Android 기기가 연결된 경우에만 작동합니다.</translation>
    </message>
    <message>
        <source>Audio Controller</source>
        <translation>오디오 컨트롤러</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>소스</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>미니 플레이어 모드</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Close App  ×</source>
        <translation>앱 닫기  ×</translation>
    </message>
    <message>
        <source>No active audio player found to control</source>
        <translation>제어할 활성 오디오 플레이어가 없습니다</translation>
    </message>
    <message>
        <source>Switching Mode</source>
        <translation>전환 모드</translation>
    </message>
    <message>
        <source>Auto select</source>
        <translation>자동 선택</translation>
    </message>
    <message>
        <source>After closing the active - switch to the first one in the list</source>
        <translation>활성 플레이어를 닫으면 목록의 첫 번째로 전환</translation>
    </message>
    <message>
        <source>Don&apos;t switch to another player after closing active</source>
        <translation>활성 플레이어를 닫은 뒤 다른 플레이어로 전환하지 않음</translation>
    </message>
    <message>
        <source>Phone address</source>
        <translation>휴대폰 주소</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>선택 사항</translation>
    </message>
    <message>
        <source>Lower port number</source>
        <translation>포트 번호 낮추기</translation>
    </message>
    <message>
        <source>Higher port number</source>
        <translation>포트 번호 높이기</translation>
    </message>
    <message>
        <source>Only needed when the phone does not find this computer by itself: the search then also calls the phone at this address (shown in the phone&apos;s Wi-Fi details, for example 192.168.1.20).</source>
        <translation>휴대폰이 이 PC를 스스로 찾지 못할 때만 필요합니다. 그러면 검색할 때 이 주소의 휴대폰도 직접 호출합니다(휴대폰의 Wi-Fi 세부 정보에 표시됨, 예: 192.168.1.20).</translation>
    </message>
</context>
<context>
    <name>MiniPlayerWindow</name>
    <message>
        <source>Mini player</source>
        <translation>미니 플레이어</translation>
    </message>
    <message>
        <source>Quit Tavelorium Connect</source>
        <translation>Tavelorium Connect 종료</translation>
    </message>
    <message>
        <source>Player settings</source>
        <translation>플레이어 설정</translation>
    </message>
    <message>
        <source>Back to the main window</source>
        <translation>기본 창으로 돌아가기</translation>
    </message>
</context>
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
    <message>
        <source>Player settings</source>
        <translation>플레이어 설정</translation>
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
    <message>
        <source>Port %1 is taken by another program.

Choose another port in the main window (the phone app must use the same port), or close the other program, then connect again.</source>
        <translation>포트 %1을(를) 다른 프로그램이 사용하고 있습니다.

메인 창에서 다른 포트를 선택하거나(휴대폰 앱도 같은 포트를 사용해야 합니다) 다른 프로그램을 종료한 다음 다시 연결하세요.</translation>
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
    <message>
        <source>Searching for the phone…</source>
        <translation>휴대폰 검색 중…</translation>
    </message>
    <message>
        <source>Connected to the phone at %1</source>
        <translation>%1의 휴대폰에 연결됨</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>연결되지 않음</translation>
    </message>
</context>
</TS>
