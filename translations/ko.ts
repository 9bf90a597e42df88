<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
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
