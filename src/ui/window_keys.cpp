/*
 * Gathers the platform's bindings for each action, adds a fallback key where it is missing, and
 * turns every sequence into a shortcut owned by the window.
 */
#include "ui/window_keys.h"

#include <QKeySequence>
#include <QList>
#include <QShortcut>
#include <QWidget>

void add_window_keys(QWidget *window, const std::function<void()> &close, bool with_escape,
                     const std::function<void()> &quit) {
    QList<QKeySequence> close_keys = QKeySequence::keyBindings(QKeySequence::Close);
    // Two shortcuts with the same sequence in one window are ambiguous, and Qt then emits
    // activatedAmbiguously instead of activated, so the fallback goes in only when absent.
    if (!close_keys.contains(QKeySequence(Qt::CTRL | Qt::Key_W)))
        close_keys << QKeySequence(Qt::CTRL | Qt::Key_W);
    if (with_escape)
        close_keys << QKeySequence(Qt::Key_Escape);
    for (const QKeySequence &keys : close_keys) {
        auto *shortcut = new QShortcut(keys, window);
        QObject::connect(shortcut, &QShortcut::activated, window, close);
    }
    if (!quit)
        return;
    // Ctrl+Q also where the platform's own key scheme has no quit key (Windows).
    QList<QKeySequence> quit_keys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quit_keys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quit_keys << QKeySequence(Qt::CTRL | Qt::Key_Q);
    for (const QKeySequence &keys : quit_keys) {
        auto *shortcut = new QShortcut(keys, window);
        QObject::connect(shortcut, &QShortcut::activated, window, quit);
    }
}
