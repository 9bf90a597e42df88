#pragma once

// Shared helpers of the shell tests: a private configuration folder for the
// process-wide preferences, and paths into the build tree.

#include "prefs/prefs.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

namespace shell {

inline QString binary_root() {
    return qEnvironmentVariable("TAV_BINARY_ROOT");
}
inline QString source_root() {
    return qEnvironmentVariable("TAV_SOURCE_ROOT");
}
inline QString app_binary() {
    return QDir(binary_root()).filePath(QStringLiteral("bin/tavelorium-connect"));
}

// Where tests leave screenshots for a person to look at.
inline QString shots_dir() {
    const QString dir = QDir(binary_root()).filePath(QStringLiteral("shots"));
    QDir().mkpath(dir);
    return dir;
}

// Points XDG_CONFIG_HOME at `dir` before the process-wide store is first
// used, so prefs() reads and writes a fresh prefs.ini there.
inline void use_private_config(const QTemporaryDir &dir) {
    QVERIFY(dir.isValid());
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    QCOMPARE(prefs().path(), QDir(dir.path()).filePath(QStringLiteral("tavelorium/prefs.ini")));
}

} // namespace shell
