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
    // The phone's address as the user typed it, for networks whose
    // broadcasts do not reach the phone.
    PHONE_ADDRESS,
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
    // Far more than any real preferences file; anything bigger is not one.
    static constexpr qint64 MAX_FILE_SIZE = 1024 * 1024;

    // Reads `path` once; creates an empty file there when none exists. What is
    // not a readable regular file of at most MAX_FILE_SIZE bytes (a link to a
    // device, a pipe, a folder, a huge file) is neither read nor ever written:
    // the store starts from the defaults, says so on standard error and keeps
    // its values in memory for this run.
    explicit Prefs(const QString &path, QObject *parent = nullptr);

    QString path() const { return _path; }
    // True when the file was left alone at start (see the constructor).
    bool kept_aside() const { return _kept_aside; }

    std::optional<QString> get_raw(PrefsKey key,
                                   std::optional<QString> fallback = std::nullopt) const;
    std::optional<QString> get(PrefsKey key, std::optional<QString> fallback = std::nullopt) const;
    int get_int(PrefsKey key, std::optional<int> fallback = std::nullopt) const;
    bool get_bool(PrefsKey key, std::optional<bool> fallback = std::nullopt) const;

    // Stores the value, rewrites the file atomically and emits `changed`.
    // Returns false when the file could not be written: the value still holds
    // and is announced for this run. The first failure after a successful
    // write (or at start) is logged and emitted as `save_failed`; the next
    // successful write saves every value of the run. With the file kept aside
    // nothing is written; the value holds for this run, `changed` is emitted,
    // and the result is false.
    bool set(PrefsKey key, const QString &value);

    // True while the file holds every value set in this run.
    bool saved() const { return _saved; }

    // Built-in default of a key, as text, when it has one.
    static std::optional<QString> default_value(PrefsKey key);

Q_SIGNALS:
    void changed(const PrefsOption &option);
    // Settings made from now on hold for this run only (see set).
    void save_failed(const QString &problem);

private:
    // Empty on success, else why the file could not be written.
    QString _write() const;

    void _read();

    QString _path;
    PrefsFile _file;
    bool _kept_aside = false;
    bool _saved = true;
};

// The process-wide store, in the configuration folder; created on first use.
Prefs &prefs();
