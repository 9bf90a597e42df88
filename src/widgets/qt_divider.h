#pragma once

#include <QFrame>

// Horizontal rule between settings rows; the style sheets give its colour and
// thickness.
class QtDivider : public QFrame {
    Q_OBJECT

public:
    explicit QtDivider(QWidget *parent = nullptr);
};
