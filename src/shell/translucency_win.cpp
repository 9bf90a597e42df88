/*
 * Leaves _available at its initial true: no timer is made and nothing here emits changed(), so the
 * answer stays constant.
 */
#include "shell/translucency.h"

#include <QGuiApplication>

// Windows composites every window (DWM) since Windows 8.
Translucency::Translucency(QObject *parent) : QObject(parent) {}

Translucency::~Translucency() = default;

bool Translucency::_probe() const {
    return true;
}

void Translucency::_recheck() {}

Translucency &translucency() {
    static Translucency *instance = new Translucency(qApp);
    return *instance;
}
