#pragma once

#include <QObject>

// Turns the system's requests to end the process (SIGTERM, SIGINT, SIGHUP on
// Unix; Ctrl+C, console close, logoff and shutdown on Windows) into
// `requested` on the GUI thread, so the app ends the way the Exit entry ends
// it. A Windows session end is delivered while its message is handled, since
// the process may not live past it.
class ExitSignals : public QObject {
    Q_OBJECT
public:
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;

Q_SIGNALS:
    void requested();
};
