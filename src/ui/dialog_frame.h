#pragma once

#include <QWidget>

// The frame of the app's modal dialogs: a title and a close button, nothing
// to minimise or maximise them with. Minimised, a modal dialog would hide
// while still blocking the window below it; the fixed-size ones have nothing
// to grow into.
inline void frame_as_modal_dialog(QWidget *dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
}
