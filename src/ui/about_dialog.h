#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Logo, name, version and what the application does, with a way to the
// maker's website.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    Q_INVOKABLE void retranslateUi();
    void open_site();

    QString site_url;
    QLabel *logo = nullptr;
    QLabel *text = nullptr;
    QLabel *notice = nullptr;
    QPushButton *close_btn = nullptr;
    QPushButton *site_btn = nullptr;
    QFrame *text_parent = nullptr;
    QVBoxLayout *layout_y = nullptr;
    QHBoxLayout *buttons_group = nullptr;
    QHBoxLayout *layout_x = nullptr;
};
