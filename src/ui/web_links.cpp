/*
 * Joins the compile-time TAV_WEBSITE literal, the platform name and a shared source query; on
 * Linux, help_url() ends in "/docs/desktop/linux?utm_source=linux_desktop_app".
 */
#include "ui/web_links.h"

namespace web_links {

QString platform_name() {
#ifdef Q_OS_WIN
    return QStringLiteral("windows");
#else
    // Any build not for Windows reports this name.
    return QStringLiteral("linux");
#endif
}

namespace {

QString source_query() {
    return QStringLiteral("?utm_source=") + platform_name() + QStringLiteral("_desktop_app");
}

} // namespace

QString site_url() {
    return QStringLiteral(TAV_WEBSITE) + source_query();
}

QString help_url() {
    return QStringLiteral(TAV_WEBSITE) + QStringLiteral("/docs/desktop/") + platform_name() +
           source_query();
}

} // namespace web_links
