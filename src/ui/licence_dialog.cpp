/*
 * Reads the legal text from the assets folder and shows it in a dialog. Reading and showing are
 * separate steps: read_legal_text gives the HTML or nothing, and the constructor takes text
 * already read, so a caller can leave the dialog out when the read fails.
 */
#include "ui/licence_dialog.h"

#include "ui/dialog_frame.h"
#include "ui/window_keys.h"

#include "prefs/definitions.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QStringDecoder>
#include <QTextBrowser>

std::optional<QString> LicenceDialog::read_legal_text() {
    QFile file(QDir(ASSETS_DIR()).filePath(QStringLiteral("license.html")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString html = decoder.decode(file.readAll());
    // The decoder remembers an error after decoding, so a file with invalid UTF-8 counts as
    // unreadable instead of showing replacement characters.
    if (decoder.hasError())
        return std::nullopt;
    return html;
}

LicenceDialog::LicenceDialog(const QString &html, QWidget *parent) : QDialog(parent) {
    resize(445, 521);
    setMinimumSize(200, 200);
    frame_as_modal_dialog(this);
    setSizeGripEnabled(false);
    add_window_keys(this, [this] { close(); }, false);

    layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    text_browser = new QTextBrowser(this);
    text_browser->setObjectName(QStringLiteral("text_browser"));
    text_browser->setStyleSheet(
        QStringLiteral("#text_browser {padding-left: 10px; background: transparent;}"));
    text_browser->setFrameShape(QFrame::NoFrame);
    text_browser->setOpenExternalLinks(true);
    text_browser->setHtml(html);
    layout->addWidget(text_browser);

    retranslateUi();
}

void LicenceDialog::retranslateUi() {
    setWindowTitle(tr("Legal Information"));
}
