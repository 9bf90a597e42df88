#pragma once

// Qt 6.4's QProcess starts programs with vfork(), which ThreadSanitizer takes
// for a fork of the whole multi-threaded process: it then refuses every
// thread started afterwards (the capture's reader among them). The child
// only ever calls exec, so that guard does not apply here. Options given in
// TSAN_OPTIONS still come on top of this default.
extern "C" const char *__tsan_default_options() {
    return "die_after_fork=0";
}
