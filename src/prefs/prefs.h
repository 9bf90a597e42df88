#pragma once

#include "prefs/prefs_file.h"

#include <QObject>
#include <QString>

#include <initializer_list>
#include <optional>

enum class PrefsKey {
    MAIN_WIDTH,
    MAIN_HEIGHT,
    SOCKET_PORT,
    THEME,
    SHOW_TRAY,
    HIDE_ON_CLOSE,
    SHOW_PLAYER,
    RUN_AS_PLAYER,
    AUTO_SOCKET_CONNECT,
    LANG,
    DISALLOWED_PLAYERS,
    SOURCES_MODE,
    MINI_PLAYER_GEOMETRY,
    SHOW_COVER,
    FILL_COVER,
    SHOW_PREV_NEXT,
    SHOW_TOGGLE,
    SHOW_META,
    MOVE_META_TO_COVER,
    TOGGLE_ON_COVER_CLICK,
    SWITCH_ON_COVER_CLICK,
};

// The key's name in prefs.ini.
QString prefs_key_name(PrefsKey key);

struct PrefsOption {
    PrefsKey key{};
    QString value;

    bool is_keys(std::initializer_list<PrefsKey> keys) const {
        for (PrefsKey k : keys) {
            if (k == key)
                return true;
        }
        return false;
    }
};
Q_DECLARE_METATYPE(PrefsOption)

// The preferences store: prefs.ini held in memory, written back whole on every
// set. GUI thread only.
class Prefs : public QObject {
    Q_OBJECT
public:
    static constexpr char SECTION[] = "TAVELORIUM";
    static constexpr char FILE_NAME[] = "prefs.ini";

    // Reads `path` once; creates an empty file there when none exists.
    explicit Prefs(const QString &path, QObject *parent = nullptr);

    QString path() const { return _path; }

    std::optional<QString> get_raw(PrefsKey key,
                                   std::optional<QString> fallback = std::nullopt) const;
    std::optional<QString> get(PrefsKey key, std::optional<QString> fallback = std::nullopt) const;
    int get_int(PrefsKey key, std::optional<int> fallback = std::nullopt) const;
    bool get_bool(PrefsKey key, std::optional<bool> fallback = std::nullopt) const;

    // Stores the value and rewrites the file atomically. Returns false when the
    // file could not be written: the value still holds in memory for this run,
    // and `changed` is not emitted.
    bool set(PrefsKey key, const QString &value);

    // Built-in default of a key, as text, when it has one.
    static std::optional<QString> default_value(PrefsKey key);

Q_SIGNALS:
    void changed(const PrefsOption &option);

private:
    bool _write() const;

    QString _path;
    PrefsFile _file;
};

// The process-wide store, in the configuration folder; created on first use.
Prefs &prefs();
