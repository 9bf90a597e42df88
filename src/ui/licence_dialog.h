#pragma once

#include <QDialog>

#include <optional>

class QHBoxLayout;
class QTextBrowser;

// The legal text (license.html from the assets), the same in every language.
class LicenceDialog : public QDialog {
    Q_OBJECT
public:
    // Absent when the legal text cannot be read: nothing is shown then.
    static std::optional<QString> read_legal_text();

    explicit LicenceDialog(const QString &html, QWidget *parent = nullptr);

    Q_INVOKABLE void retranslateUi();

    QHBoxLayout *layout = nullptr;
    QTextBrowser *text_browser = nullptr;
};
