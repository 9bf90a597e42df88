#include "shell/appearance_portal.h"

// Platforms without the freedesktop portal: the scheme stays Unknown and the
// caller keeps its own guess.

struct AppearancePortal::Bus {};

AppearancePortal::AppearancePortal(QObject *parent) : QObject(parent), _settled(true) {}

AppearancePortal::~AppearancePortal() = default;

void AppearancePortal::_apply(ColorScheme scheme) {
    _scheme = scheme;
}

void AppearancePortal::_settle() {
    _settled = true;
}
