#include "ui/window_keys.h"

#include <QKeySequence>
#include <QList>
#include <QShortcut>
#include <QWidget>

void add_window_keys(QWidget *window, const std::function<void()> &close, bool with_escape,
                     const std::function<void()> &quit) {
    QList<QKeySequence> close_keys = QKeySequence::keyBindings(QKeySequence::Close);
    if (!close_keys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        close_keys << QKeySequence(Qt::CTRL | Qt::Key_W);
    if (with_escape)
        close_keys << QKeySequence(Qt::Key_Escape);
    for (const QKeySequence &keys : close_keys) {
        auto *shortcut = new QShortcut(keys, window);
        QObject::connect(shortcut, &QShortcut::activated, window, close);
    }
    if (quit) {
        auto *shortcut = new QShortcut(QKeySequence::Quit, window);
        QObject::connect(shortcut, &QShortcut::activated, window, quit);
    }
}
