// Runs one capture with every default (the real cava from the search path,
// the files in this user's runtime folder) until it has streamed a few
// frames of sound, then prints where its files were and what it got.
// tst_capture_two_users starts it as two different users.
#include "capture/linux_audio_capture.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    LinuxAudioCapture capture;
    int sound_frames = 0;
    QStringList statuses;
    QObject::connect(
        &capture, &BaseAudioCapture::status_signal, &app,
        [&](AudioCaptureStatus status) { statuses.append(QString::number(int(status))); });
    QObject::connect(&capture, &BaseAudioCapture::data_signal, &app,
                     [&](const SpectrumFrame &frame) {
                         if (!frame.is_silence() && ++sound_frames == 10)
                             app.exit(0);
                     });
    QTimer::singleShot(30000, &app, [&] { app.exit(1); });
    capture.start();
    const int status = app.exec();
    capture.stop();
    std::printf("raw_target=%s\npid_file=%s\nsound_frames=%d\nstatuses=%s\n",
                qPrintable(capture.raw_target), qPrintable(capture.pid_file()), sound_frames,
                qPrintable(statuses.join(u',')));
    return status;
}
