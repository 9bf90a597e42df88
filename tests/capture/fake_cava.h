#pragma once

#include "capture/base_audio_capture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#endif

// Drives tests/capture/fake-cava (in the Windows build its twin, cava.exe from
// fake_cava_main.cpp) through its environment and reads its log.
// One per test case; every file lives in a private folder.
class FakeCava {
public:
    FakeCava() {
        _env = {"FAKE_CAVA_LOG",    "FAKE_CAVA_FRAMES", "FAKE_CAVA_INTERVAL_MS",
                "FAKE_CAVA_REPEAT", "FAKE_CAVA_THEN",   "FAKE_CAVA_BEFORE_OPEN",
                "FAKE_CAVA_SAY",    "FAKE_CAVA_STATUS", "FAKE_CAVA_PRINT"};
        for (const char *name : _env)
            qunsetenv(name);
        qputenv("FAKE_CAVA_LOG", QFile::encodeName(path("starts.log")));
    }
    ~FakeCava() {
        for (const char *name : _env)
            qunsetenv(name);
    }

#ifdef Q_OS_WIN
    static QString program() { return QStringLiteral(TAV_FAKE_CAVA_EXE); }
#else
    static QString program() { return QStringLiteral(TAV_CAPTURE_TEST_DIR "/fake-cava"); }
#endif

    QString path(const QString &name) const { return _dir.filePath(name); }

    // What a capture needs to run the fake with every file in the private
    // folder, and a clock by which each frame comes 100 ms after the one
    // before, so none is paced out. With `name`, the program is that path in
    // the folder (see install), as logs and the leftover check name cava.
    BaseAudioCapture::Options options(const QString &name = {}) const {
        BaseAudioCapture::Options options;
        options.program = name.isEmpty() ? program() : path(name);
        options.raw_target = path(QStringLiteral("cava.fifo"));
        options.config_path = path(QStringLiteral("cava_config.conf"));
        options.pid_file = path(QStringLiteral("cava.pid"));
        options.clock = [t = qint64(0)]() mutable { return t += 100; };
        return options;
    }

    // Puts the fake at `name` in the private folder: a link to it, or on
    // Windows a copy (a link there is a shortcut, which cannot be started).
    bool install(const QString &name) const {
        const QString target = path(name);
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
#ifdef Q_OS_WIN
        return QFile::copy(program(), target);
#else
        return QFile::link(program(), target);
#endif
    }

    // Frames where every band has the same raw value.
    static QByteArray uniform_frames(std::initializer_list<int> values) {
        QByteArray frames;
        for (int v : values)
            frames.append(QByteArray(128, char(v)));
        return frames;
    }

    void set_frames(const QByteArray &frames) {
        QFile file(path(QStringLiteral("frames.bin")));
        file.open(QIODevice::WriteOnly);
        file.write(frames);
        file.close();
        qputenv("FAKE_CAVA_FRAMES", QFile::encodeName(file.fileName()));
    }
    void set_interval_ms(int ms) { qputenv("FAKE_CAVA_INTERVAL_MS", QByteArray::number(ms)); }
    void set_repeat(bool repeat) { qputenv("FAKE_CAVA_REPEAT", repeat ? "1" : "0"); }
    void set_then(const char *what) { qputenv("FAKE_CAVA_THEN", what); }
    void set_before_open(const char *what) { qputenv("FAKE_CAVA_BEFORE_OPEN", what); }
    void set_say(const char *text) { qputenv("FAKE_CAVA_SAY", text); }
    // Printed to the frames' target before the frames (the Windows fake only).
    void set_print(const char *text) { qputenv("FAKE_CAVA_PRINT", text); }
    void set_exit_status(int status) { qputenv("FAKE_CAVA_STATUS", QByteArray::number(status)); }

    // One entry per start of the fake: argv, pid, config.
    QList<QJsonObject> starts() const {
        QList<QJsonObject> result;
        QFile file(path(QStringLiteral("starts.log")));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                result.append(QJsonDocument::fromJson(line).object());
        }
        return result;
    }

#ifdef Q_OS_WIN
    static bool process_exists(qint64 pid) {
        const HANDLE process =
            pid > 0 ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid)) : nullptr;
        if (!process)
            return false;
        DWORD code = 0;
        const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
        CloseHandle(process);
        return running;
    }
#else
    static bool process_exists(qint64 pid) { return pid > 0 && ::kill(pid_t(pid), 0) == 0; }
#endif

private:
    QTemporaryDir _dir;
    QList<const char *> _env;
};
