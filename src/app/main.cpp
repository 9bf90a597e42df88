#include "app.h"
#include "prefs.h"

int main(int argc, char **argv) {
    // The store exists before anything else: it creates the configuration
    // folder and an empty prefs.ini on a first start.
    prefs();

    TaveloriumApp tavelorium(argc, argv);
    return tavelorium.run();
}
