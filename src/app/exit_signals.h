#pragma once

#include <QObject>

// Turns the system's requests to end the process (SIGTERM, SIGINT, SIGHUP on
// Unix; console close and Ctrl+C on Windows) into `requested` on the GUI
// thread, so the event loop ends the same way the Exit entry does.
class ExitSignals : public QObject {
    Q_OBJECT
public:
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;

Q_SIGNALS:
    void requested();
};
