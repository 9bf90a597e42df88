#pragma once

// What every window test needs: a private preferences folder, no web browser
// ever opened (addresses are recorded instead), and modal dialogs answered by
// the test itself so a forgotten exec() cannot hang the run.

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

class QWidget;

namespace wintest {

// How the site's addresses name this platform ("?utm_source=<it>_desktop_app").
#ifdef Q_OS_WIN
inline constexpr char SITE_PLATFORM[] = "windows";
#else
inline constexpr char SITE_PLATFORM[] = "linux";
#endif

class WindowFixture : public QObject {
    Q_OBJECT

public:
    // How a modal dialog that opens is answered; by default it is rejected
    // (message boxes: their escape button).
    using Answer = std::function<void(QDialog *dialog)>;

    // Points the process-wide preferences at a fresh folder. Call it in
    // initTestCase, before anything reads prefs().
    WindowFixture();
    ~WindowFixture() override;

    bool config_ok() const { return _config.isValid(); }
    QString config_dir() const { return _config.path(); }

    // Addresses the code under test asked the desktop to open.
    QList<QUrl> opened_urls;
    // Window titles of the modal dialogs answered so far.
    QStringList answered_dialogs;

    void set_answer(Answer answer) { _answer = std::move(answer); }

    // Shows the window and waits until the platform exposes it.
    static bool show_and_wait(QWidget *widget);

public Q_SLOTS:
    // Target of QDesktopServices' URL handlers.
    void open_url(const QUrl &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _answer_later(QDialog *dialog);

    QTemporaryDir _config;
    Answer _answer;
};

} // namespace wintest
