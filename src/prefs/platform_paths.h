#pragma once

#include <QString>

// The few path facts that differ per operating system.
namespace platform_paths {

// Absolute path of the running executable, or empty when it cannot be found.
QString executable_path();

// The configuration folder (not created here).
QString config_dir();

} // namespace platform_paths
