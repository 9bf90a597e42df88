#include "prefs/prefs.h"

#include "prefs/definitions.h"
#include "prefs/prefs_log.h"
#include "prefs/utils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

QString prefs_key_name(PrefsKey key) {
    switch (key) {
    case PrefsKey::MAIN_WIDTH:
        return QStringLiteral("main_width");
    case PrefsKey::MAIN_HEIGHT:
        return QStringLiteral("main_height");
    case PrefsKey::SOCKET_PORT:
        return QStringLiteral("socket_port");
    case PrefsKey::THEME:
        return QStringLiteral("theme");
    case PrefsKey::SHOW_TRAY:
        return QStringLiteral("show_tray");
    case PrefsKey::HIDE_ON_CLOSE:
        return QStringLiteral("hide_on_close");
    case PrefsKey::SHOW_PLAYER:
        return QStringLiteral("show_player");
    case PrefsKey::RUN_AS_PLAYER:
        return QStringLiteral("run_as_player");
    case PrefsKey::AUTO_SOCKET_CONNECT:
        return QStringLiteral("socket_auto_connect");
    case PrefsKey::LANG:
        return QStringLiteral("lang");
    case PrefsKey::DISALLOWED_PLAYERS:
        return QStringLiteral("disallowed_players");
    case PrefsKey::SOURCES_MODE:
        return QStringLiteral("sources_mode");
    case PrefsKey::MINI_PLAYER_GEOMETRY:
        return QStringLiteral("mini_player_geometry");
    case PrefsKey::SHOW_COVER:
        return QStringLiteral("show_cover");
    case PrefsKey::FILL_COVER:
        return QStringLiteral("fill_cover");
    // Files in the wild already use "show_prev_net".
    case PrefsKey::SHOW_PREV_NEXT:
        return QStringLiteral("show_prev_net");
    case PrefsKey::SHOW_TOGGLE:
        return QStringLiteral("show_toggle");
    case PrefsKey::SHOW_META:
        return QStringLiteral("show_meta");
    case PrefsKey::MOVE_META_TO_COVER:
        return QStringLiteral("move_meta_to_cover");
    case PrefsKey::TOGGLE_ON_COVER_CLICK:
        return QStringLiteral("toggle_on_cover_click");
    case PrefsKey::SWITCH_ON_COVER_CLICK:
        return QStringLiteral("switch_on_cover_click");
    case PrefsKey::PHONE_ADDRESS:
        return QStringLiteral("phone_address");
    }
    return {};
}

std::optional<QString> Prefs::default_value(PrefsKey key) {
    switch (key) {
    case PrefsKey::SOCKET_PORT:
        return QString::number(TAV_LINK_PORT);
    case PrefsKey::SHOW_PLAYER:
    case PrefsKey::AUTO_SOCKET_CONNECT:
    case PrefsKey::SHOW_COVER:
    case PrefsKey::FILL_COVER:
    case PrefsKey::SHOW_PREV_NEXT:
    case PrefsKey::SHOW_TOGGLE:
    case PrefsKey::SHOW_META:
    case PrefsKey::MOVE_META_TO_COVER:
    case PrefsKey::TOGGLE_ON_COVER_CLICK:
    case PrefsKey::SWITCH_ON_COVER_CLICK:
        return QStringLiteral("1");
    default:
        return std::nullopt;
    }
}

namespace {

// What the app keeps is the user's alone: others may not read it.
constexpr QFileDevice::Permissions OWNER_ONLY = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A write cut short (a crash, a power cut) can leave the file it was writing
// beside the store: "prefs.ini.Ab12Cd". One older than any write takes is
// removed; a younger one may be another instance's write under way.
void remove_stray_writes(const QString &path) {
    const QFileInfo store(path);
    const QDir folder = store.dir();
    const QString pattern = store.fileName() + QStringLiteral(".??????");
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-60);
    for (const QFileInfo &stray : folder.entryInfoList({pattern}, QDir::Files | QDir::Hidden)) {
        if (stray.lastModified().toUTC() < old && !stray.isSymLink())
            QFile::remove(stray.filePath());
    }
}

} // namespace

Prefs::Prefs(const QString &path, QObject *parent) : QObject(parent), _path(path) {
    qRegisterMetaType<PrefsOption>();
    remove_stray_writes(_path);
    _read();
}

void Prefs::_read() {
    const QFileInfo info(_path);
    // A link that leads nowhere is not missing: creating the file would
    // create whatever it points at.
    if (!info.exists() && !info.isSymLink()) {
        // An empty file is a valid store; failing to create it only means the
        // first set() will try again.
        QFile file(_path);
        if (file.open(QIODevice::WriteOnly)) {
            file.setPermissions(OWNER_ONLY);
            file.close();
        }
        return;
    }
    // Checked before opening: opening a pipe waits for a writer, and reading
    // a link to /dev/zero never ends.
    QString problem;
    QFile file(_path);
    QByteArray data;
    const QString too_large = QStringLiteral("is larger than %1 bytes").arg(MAX_FILE_SIZE);
    if (!info.isFile()) {
        problem = QStringLiteral("is not a regular file");
    } else if (info.size() > MAX_FILE_SIZE) {
        problem = too_large;
    } else if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
    } else {
        // It may have grown since it was looked at.
        data = file.read(MAX_FILE_SIZE + 1);
        if (data.size() > MAX_FILE_SIZE)
            problem = too_large;
    }
    if (problem.isEmpty()) {
        _file = PrefsFile::parse(data);
        return;
    }
    _kept_aside = true;
    _saved = false;
    qCWarning(lcPrefs).noquote()
        << QStringLiteral("Preferences file %1 %2: starting with the defaults and leaving it "
                          "untouched; changes made in this run are not saved")
               .arg(QDir::toNativeSeparators(_path), problem);
}

std::optional<QString> Prefs::get_raw(PrefsKey key, std::optional<QString> fallback) const {
    if (const PrefsSection *s = _file.section(QString::fromLatin1(SECTION))) {
        if (const QString *value = s->find(prefs_key_name(key)))
            return *value;
    }
    return fallback;
}

std::optional<QString> Prefs::get(PrefsKey key, std::optional<QString> fallback) const {
    if (auto stored = get_raw(key))
        return stored;
    if (fallback)
        return fallback;
    return default_value(key);
}

int Prefs::get_int(PrefsKey key, std::optional<int> fallback) const {
    if (auto stored = get_raw(key)) {
        if (auto v = toInt(*stored, std::nullopt))
            return *v;
    }
    if (fallback)
        return *fallback;
    if (auto def = default_value(key))
        return toInt(*def, 0).value_or(0);
    return 0;
}

bool Prefs::get_bool(PrefsKey key, std::optional<bool> fallback) const {
    if (auto stored = get_raw(key))
        return *stored != QLatin1String("0");
    if (fallback)
        return *fallback;
    if (auto def = default_value(key))
        return toInt(*def, 0).value_or(0) != 0;
    return false;
}

bool Prefs::set(PrefsKey key, const QString &value) {
    _file.ensure_section(QString::fromLatin1(SECTION)).put(prefs_key_name(key), value);
    // A setting takes effect for this run even when it cannot be kept.
    QString problem;
    if (!_kept_aside) {
        problem = _write();
        const bool was_saved = std::exchange(_saved, problem.isEmpty());
        if (was_saved && !_saved) {
            qCWarning(lcPrefs).noquote()
                << QStringLiteral("Preferences file %1 could not be written (%2): settings "
                                  "changed now hold until the application ends")
                       .arg(QDir::toNativeSeparators(_path), problem);
            Q_EMIT save_failed(problem);
        }
    }
    Q_EMIT changed(PrefsOption{key, value});
    return !_kept_aside && problem.isEmpty();
}

QString Prefs::_write() const {
    // Never empty: an empty text means the file was written.
    const auto failure = [](const QString &text) {
        return text.isEmpty() ? QStringLiteral("unknown error") : text;
    };
    // Written beside the target and renamed over it, so a crash or a full disk
    // leaves the previous file intact instead of a truncated one.
    QSaveFile out(_path);
    if (!out.open(QIODevice::WriteOnly))
        return failure(out.errorString());
    out.setPermissions(OWNER_ONLY);
    const QByteArray data = _file.serialize();
    // QSaveFile::commit() alone renames a short file into place when the disk
    // fills up during the final flush, so the flush is checked first.
    if (out.write(data) != data.size() || !out.flush()) {
        const QString problem = failure(out.errorString());
        out.cancelWriting();
        return problem;
    }
    if (!out.commit())
        return failure(out.errorString());
    return {};
}

Prefs &prefs() {
    static Prefs instance(QDir(get_temp_dir()).filePath(QString::fromLatin1(Prefs::FILE_NAME)));
    return instance;
}
