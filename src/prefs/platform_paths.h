#pragma once

#include <QString>

// The few path facts that differ per operating system.
namespace platform_paths {

// Absolute path of the running executable, or empty when it cannot be found.
QString executable_path();

// The configuration folder before APP_NAME is joined (or the full folder for
// portable builds, see `joins_app_name`).
QString config_base_dir();

// False when config_base_dir() already is the final folder (portable Windows).
bool joins_app_name();

} // namespace platform_paths
