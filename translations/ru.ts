<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Visit website</source>
        <translation>Перейти на сайт</translation>
    </message>
    <message>
        <source>About Tavelorium Connect</source>
        <translation>О Tavelorium Connect</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Version 1.0.0&lt;/p&gt;&lt;p&gt;The application was created as an extension to the mobile Tavelorium, but can also work independently — as a convenient music control remote for your computer.&lt;/p&gt;&lt;p&gt;Tavelorium Connect transmits audio data from the active system output and metadata of the current player to your Android device over the local network.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;span style=&quot;font-size:16pt; font-weight:600;&quot;&gt;Tavelorium Connect&lt;/span&gt;&lt;/p&gt;&lt;p&gt;Версия 1.0.0&lt;/p&gt;&lt;p&gt;Приложение создано как дополнение к мобильному Tavelorium, но может работать и самостоятельно — как удобный пульт управления музыкой на вашем компьютере.&lt;/p&gt;&lt;p&gt;Tavelorium Connect передаёт на ваше Android-устройство по локальной сети аудиоданные с активного выхода системы и метаданные текущего плеера.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>More about Tavelorium at %1</source>
        <translation>Подробнее о Tavelorium на %1</translation>
    </message>
</context>
<context>
    <name>AudioPlayer</name>
    <message>
        <source>Previous track</source>
        <translation>Предыдущий трек</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Воспроизведение или пауза</translation>
    </message>
    <message>
        <source>Next track</source>
        <translation>Следующий трек</translation>
    </message>
</context>
<context>
    <name>AudioSourceItem</name>
    <message>
        <source>Allow</source>
        <translation>Разрешить</translation>
    </message>
    <message>
        <source>Enable reading meta tags for this player</source>
        <translation>Включить чтение метаданных этого плеера</translation>
    </message>
    <message>
        <source>Disallow</source>
        <translation>Запретить</translation>
    </message>
    <message>
        <source>Disable reading meta tags for this player</source>
        <translation>Отключить чтение метаданных этого плеера</translation>
    </message>
</context>
<context>
    <name>LicenceDialog</name>
    <message>
        <source>Legal Information</source>
        <translation>Правовая информация</translation>
    </message>
</context>
<context>
    <name>MainSettingsDialog</name>
    <message>
        <source>System</source>
        <translation>Система</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>Тема</translation>
    </message>
    <message>
        <source>Show icon in system tray</source>
        <translation>Показывать значок в системном трее</translation>
    </message>
    <message>
        <source>This desktop shows no tray icons</source>
        <translation>Этот рабочий стол не показывает значки в трее</translation>
    </message>
    <message>
        <source>Minimize window to tray when clicking &quot;Close&quot;</source>
        <translation>Сворачивать окно в трей при нажатии «Закрыть»</translation>
    </message>
    <message>
        <source>Automatically search for Android device</source>
        <translation>Автоматически искать Android-устройство</translation>
    </message>
    <message>
        <source>Audio Player</source>
        <translation>Аудиоплеер</translation>
    </message>
    <message>
        <source>Show player in main window</source>
        <translation>Показывать плеер в главном окне</translation>
    </message>
    <message>
        <source>Run app in mini player mode by default</source>
        <translation>Запускать приложение в режиме мини-плеера</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Запускать при входе в систему</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Тёмная</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Светлая</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Connecting...</source>
        <translation>Подключение...</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Включён</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Отключён</translation>
    </message>
    <message>
        <source>Disconnect device</source>
        <translation>Отключить устройство</translation>
    </message>
    <message>
        <source>Connected</source>
        <translation>Подключено</translation>
    </message>
    <message>
        <source>Cancel connecting</source>
        <translation>Отменить подключение</translation>
    </message>
    <message>
        <source>Searching for device...</source>
        <translation>Поиск устройства...</translation>
    </message>
    <message>
        <source>Device found. Just a few more seconds…</source>
        <translation>Устройство найдено. Секунду…</translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation>Подключить устройство</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Нет подключённого устройства</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Not running</source>
        <translation>Не работает</translation>
    </message>
    <message>
        <source>Then connect the phone again.</source>
        <translation>Затем снова подключите телефон.</translation>
    </message>
    <message>
        <source>%1 is missing or cannot be run, so no spectrum is captured. Reinstall Tavelorium Connect.</source>
        <translation>%1 отсутствует или не запускается, поэтому спектр не захватывается. Переустановите Tavelorium Connect.</translation>
    </message>
    <message>
        <source>%1 is not installed, so no spectrum is captured. Install the package “%2”.</source>
        <translation>%1 не установлен, поэтому спектр не захватывается. Установите пакет «%2».</translation>
    </message>
    <message>
        <source>%1 found no sound server (PulseAudio or PipeWire) to listen to. Start the sound server, or log in to a desktop session with sound.</source>
        <translation>%1 не нашёл звуковой сервер (PulseAudio или PipeWire). Запустите звуковой сервер или войдите в сеанс рабочего стола со звуком.</translation>
    </message>
    <message>
        <source>%1 stopped sending sound levels.</source>
        <translation>%1 перестал передавать уровни звука.</translation>
    </message>
    <message>
        <source>%1 was ended by signal %2.</source>
        <translation>%1 завершён сигналом %2.</translation>
    </message>
    <message>
        <source>%1 ended with exit status %2.</source>
        <translation>%1 завершился с кодом %2.</translation>
    </message>
    <message>
        <source>It said: “%1”</source>
        <translation>Сообщение: «%1»</translation>
    </message>
    <message>
        <source>The spectrum capture could not start: %1</source>
        <translation>Не удалось запустить захват спектра: %1</translation>
    </message>
    <message>
        <source>No phone has answered yet. Check that the phone is on the same network as this computer (not a guest network, without a VPN between them) and that a firewall lets UDP port %1 in. If this network does not pass broadcasts on, enter the phone&apos;s address above.</source>
        <translation>Пока ни один телефон не ответил. Проверьте, что телефон находится в той же сети, что и этот компьютер (не в гостевой сети и без VPN между ними), и что брандмауэр пропускает входящие пакеты на UDP-порт %1. Если эта сеть не передаёт широковещательные пакеты, введите выше адрес телефона.</translation>
    </message>
    <message>
        <source>%1 found no playback device to listen to. Connect speakers or headphones, or turn on a playback device in the sound settings.</source>
        <translation>%1 не нашёл устройства воспроизведения, которое можно слушать. Подключите колонки или наушники либо включите устройство воспроизведения в настройках звука.</translation>
    </message>
    <message>
        <source>%1 crashed (exception 0x%2).</source>
        <translation>%1 аварийно завершился (исключение 0x%2).</translation>
    </message>
    <message>
        <source>%1 started but sent no sound levels, so it was stopped.</source>
        <translation>%1 запустился, но не передал уровни звука, поэтому был остановлен.</translation>
    </message>
</context>
<context>
    <name>MainWindowUi</name>
    <message>
        <source>Legal Information</source>
        <translation>Правовая информация</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Connecting an Android Device</source>
        <translation>Подключение Android-устройства</translation>
    </message>
    <message>
        <source>Paired Device IP Address</source>
        <translation>IP-адрес сопряжённого устройства</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>Нет подключённого устройства</translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation>Состояние подключения</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Отключено</translation>
    </message>
    <message>
        <source>Connection port</source>
        <translation>Порт подключения</translation>
    </message>
    <message>
        <source>Connect Device</source>
        <translation>Подключить устройство</translation>
    </message>
    <message>
        <source>Capturing Audio</source>
        <translation>Захват звука</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Отключён</translation>
    </message>
    <message>
        <source>Captures sound from your system’s active output.
Active only when an Android device is connected.</source>
        <translation>Захватывает звук с активного выхода вашей системы.
Работает, только когда подключено Android-устройство.</translation>
    </message>
    <message>
        <source>Audio Controller</source>
        <translation>Управление воспроизведением</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>Источники</translation>
    </message>
    <message>
        <source>Mini Player Mode</source>
        <translation>Режим мини-плеера</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Close App  ×</source>
        <translation>Закрыть приложение  ×</translation>
    </message>
    <message>
        <source>No active audio player found to control</source>
        <translation>Не найден активный аудиоплеер для управления</translation>
    </message>
    <message>
        <source>Switching Mode</source>
        <translation>Режим переключения</translation>
    </message>
    <message>
        <source>Auto select</source>
        <translation>Автоматический выбор</translation>
    </message>
    <message>
        <source>After closing the active - switch to the first one in the list</source>
        <translation>После закрытия активного – переключиться на первый в списке</translation>
    </message>
    <message>
        <source>Don&apos;t switch to another player after closing active</source>
        <translation>Не переключаться на другой плеер после закрытия активного</translation>
    </message>
    <message>
        <source>Phone address</source>
        <translation>Адрес телефона</translation>
    </message>
    <message>
        <source>optional</source>
        <translation>необязательно</translation>
    </message>
    <message>
        <source>Lower port number</source>
        <translation>Уменьшить номер порта</translation>
    </message>
    <message>
        <source>Higher port number</source>
        <translation>Увеличить номер порта</translation>
    </message>
    <message>
        <source>Only needed when the phone does not find this computer by itself: the search then also calls the phone at this address (shown in the phone&apos;s Wi-Fi details, for example 192.168.1.20).</source>
        <translation>Нужно, только если телефон не находит этот компьютер сам: тогда поиск обращается к телефону и напрямую по этому адресу (он указан в сведениях о Wi-Fi на телефоне, например 192.168.1.20).</translation>
    </message>
</context>
<context>
    <name>MiniPlayerWindow</name>
    <message>
        <source>Mini player</source>
        <translation>Мини-плеер</translation>
    </message>
    <message>
        <source>Quit Tavelorium Connect</source>
        <translation>Выйти из Tavelorium Connect</translation>
    </message>
    <message>
        <source>Player settings</source>
        <translation>Настройки плеера</translation>
    </message>
    <message>
        <source>Back to the main window</source>
        <translation>Вернуться в главное окно</translation>
    </message>
</context>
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
    <message>
        <source>Player settings</source>
        <translation>Настройки плеера</translation>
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
    <message>
        <source>Port %1 is taken by another program.

Choose another port in the main window (the phone app must use the same port), or close the other program, then connect again.</source>
        <translation>Порт %1 занят другой программой.

Выберите другой порт в главном окне (приложение на телефоне должно использовать тот же порт) или закройте другую программу, затем подключитесь снова.</translation>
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
    <message>
        <source>Searching for the phone…</source>
        <translation>Поиск телефона…</translation>
    </message>
    <message>
        <source>Connected to the phone at %1</source>
        <translation>Подключено к телефону %1</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>Не подключено</translation>
    </message>
</context>
</TS>
