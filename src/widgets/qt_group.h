#pragma once

#include <QFrame>
#include <QString>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// Titled section: a bold 32 px title line, with optional buttons at its right end,
// above a body the caller appends to `layout`.
class QtGroup : public QFrame {
    Q_OBJECT

public:
    explicit QtGroup(QWidget *parent = nullptr, const QString &title = QString());

    // Adopts the button and lines it up at the right end, after earlier ones.
    void add_title_button(QAbstractButton *button);

    QVBoxLayout *layout;         // title line first, then the caller's body
    QLabel *title;               // callers retranslate through setText
    QHBoxLayout *heading_layout; // title, stretch, title buttons
};
