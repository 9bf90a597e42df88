#include "shell/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void init_main_resources() {
    Q_INIT_RESOURCE(res_main);
}

void register_resources() {
    static const bool registered = [] {
        init_main_resources();
        return true;
    }();
    Q_UNUSED(registered);
}
