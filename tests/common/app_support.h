#pragma once

// The application object as the tests make it: beside the QApplication the
// test already runs, so the arguments only need to outlive it.

#include "app/app.h"

#include <memory>

namespace apptest {

inline std::unique_ptr<TaveloriumApp> make_app() {
    static int argc = 1;
    static char name[] = "tavelorium-connect";
    static char *argv[] = {name, nullptr};
    return std::make_unique<TaveloriumApp>(argc, argv);
}

} // namespace apptest
