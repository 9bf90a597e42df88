/*
 * Cuts window tests off from the desktop while the fixture lives: preferences go to a temporary
 * folder, opened addresses land in a list, and an application-wide event filter answers modal
 * dialogs. A dialog's Show event starts a zero-delay timer, whose callback answers it from within
 * the dialog's own event loop.
 */
#include "window_fixture.h"

#include "prefs/platform_paths.h"
#include "prefs/prefs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace wintest {

namespace {
const char *const SCHEMES[] = {"http", "https", "file", "mailto"};
}

WindowFixture::WindowFixture() {
    qputenv(platform_paths::CONFIG_HOME_VARIABLE, QFile::encodeName(_config.path()));
    // The store is created on first use: it must come up in the folder above.
    if (QDir(prefs().path()).absolutePath() !=
        QDir(_config.path()).filePath(QStringLiteral("tavelorium/prefs.ini")))
        qFatal("window fixture: the preferences were opened before the fixture");
    // Qt calls the handler by name, so open_url must stay a slot taking one QUrl.
    for (const char *scheme : SCHEMES)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open_url");
    qApp->installEventFilter(this);
}

// The handlers are process-wide and point at this object, so they must not outlive it.
WindowFixture::~WindowFixture() {
    qApp->removeEventFilter(this);
    for (const char *scheme : SCHEMES)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

bool WindowFixture::show_and_wait(QWidget *widget) {
    widget->show();
    return QTest::qWaitForWindowExposed(widget);
}

void WindowFixture::open_url(const QUrl &url) {
    opened_urls << url;
}

bool WindowFixture::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        // Non-modal dialogs and those embedded in another widget are left alone.
        if (dialog && dialog->isWindow() && dialog->isModal())
            _answer_later(dialog);
    }
    return QObject::eventFilter(watched, event);
}

void WindowFixture::_answer_later(QDialog *dialog) {
    // After the dialog's own event loop has started.
    QPointer<QDialog> guarded(dialog);
    // The dialog may be deleted or hidden before this runs. With the fixture as context, the timer
    // is dropped if the fixture goes first.
    QTimer::singleShot(0, this, [this, guarded] {
        if (!guarded || !guarded->isVisible())
            return;
        answered_dialogs << guarded->windowTitle();
        // A custom answer takes precedence for message boxes too, and has to close the dialog
        // itself.
        if (_answer) {
            _answer(guarded);
        } else if (auto *box = qobject_cast<QMessageBox *>(guarded.data());
                   box && box->escapeButton()) {
            box->escapeButton()->click();
        } else {
            guarded->reject();
        }
    });
}

} // namespace wintest
