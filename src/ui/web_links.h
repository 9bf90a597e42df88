#pragma once

#include <QString>

// The maker's web pages the windows open, tagged with where the visit came
// from ("?utm_source=<platform>_desktop_app").
namespace web_links {

// "windows" or "linux".
QString platform_name();
QString site_url();
QString help_url();

} // namespace web_links
