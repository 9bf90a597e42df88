#include "ui/about_dialog.h"

#include "prefs/definitions.h"
#include "shell/theme_manager.h"
#include "ui/dialog_frame.h"
#include "ui/web_links.h"
#include "ui/window_keys.h"

#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPushButton *outline_button(const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    // A style sheet can select on this property. It is set before the button is styled, since
    // changing it later would not restyle the button by itself.
    button->setProperty("class", QStringLiteral("btn-outline"));
    button->setStyleSheet(QStringLiteral("min-height: 36px; font-weight: 600;"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), site_url(web_links::site_url()) {
    setFixedSize(650, 360);
    setModal(true);
    frame_as_modal_dialog(this);
    setSizeGripEnabled(false);
    add_window_keys(this, [this] { close(); }, false);

    logo = new QLabel(this);
    logo->setFixedSize(100, 100);
    logo->setScaledContents(true);
    // Chosen once: the dialog is short-lived and a theme switch while it is
    // open would not be worth a second image.
    const QString image = theme_manager().is_dark() ? QStringLiteral("icons/logo_transparent.png")
                                                    : QStringLiteral("icons/logo_440.png");
    logo->setPixmap(QPixmap(QDir(ASSETS_DIR()).filePath(image)));

    text_parent = new QFrame(this);
    layout_y = new QVBoxLayout(text_parent);
    layout_y->setSpacing(14);

    text = new QLabel(text_parent);
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);

    notice = new QLabel(text_parent);
    notice->setTextFormat(Qt::RichText);
    notice->setWordWrap(true);
    notice->setOpenExternalLinks(true);

    buttons_group = new QHBoxLayout;
    buttons_group->setContentsMargins(0, 10, 0, 0);
    close_btn = outline_button(tr("Close"), text_parent);
    // At least 100 pixels, wider where the language's word needs it.
    close_btn->setMinimumWidth(100);
    close_btn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(close_btn, &QPushButton::clicked, this, &QDialog::close);
    site_btn = outline_button(tr("Visit website"), text_parent);
    connect(site_btn, &QPushButton::clicked, this, [this] { open_site(); });
    buttons_group->addWidget(close_btn);
    buttons_group->addWidget(site_btn);

    layout_y->addStretch();
    layout_y->addWidget(text);
    layout_y->addWidget(notice);
    layout_y->addLayout(buttons_group);
    layout_y->addStretch();

    layout_x = new QHBoxLayout(this);
    layout_x->setSpacing(44);
    layout_x->setContentsMargins(40, 0, 40, 0);
    layout_x->addWidget(logo);
    layout_x->addWidget(text_parent);

    retranslateUi();
}

void AboutDialog::retranslateUi() {
    setWindowTitle(tr("About Tavelorium Connect"));
    QString about =
        tr("<p><span style=\"font-size:16pt; font-weight:600;\">Tavelorium Connect</span></p>"
           "<p>Version 1.0.0</p>"
           "<p>The application was created as an extension to the mobile Tavelorium, but can "
           "also work independently — as a convenient music control remote for your "
           "computer.</p>"
           "<p>Tavelorium Connect transmits audio data from the active system output and "
           "metadata of the current player to your Android device over the local network.</p>");
    // The English source has no such mark, so this changes only a translation that carries one.
    about.replace(QStringLiteral("{site_url}"), site_url);
    text->setText(about);
    // The whole anchor goes in for %1, so a translation can place the link anywhere in its
    // sentence without containing the markup.
    notice->setText(tr("More about Tavelorium at %1")
                        .arg(QStringLiteral("<a href=\"") + site_url +
                             QStringLiteral("\" style=\"color: #f45568; text-decoration: "
                                            "underline;\">") +
                             QStringLiteral(TAV_ORG_DOMAIN) + QStringLiteral("</a>")));
    close_btn->setText(tr("Close"));
    site_btn->setText(tr("Visit website"));
}

void AboutDialog::open_site() {
    QDesktopServices::openUrl(QUrl(site_url));
}
