#pragma once

#include <functional>

class QWidget;

// The keys users expect on every window: Ctrl+W (and the platform's close
// keys) and, where `with_escape`, Escape call `close`; Ctrl+Q quits where
// `quit` is given. Dialogs have Escape already.
void add_window_keys(QWidget *window, const std::function<void()> &close, bool with_escape,
                     const std::function<void()> &quit = {});
