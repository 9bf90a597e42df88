#pragma once

#include <QString>

// The few path facts that differ per operating system.
namespace platform_paths {

// Absolute path of the running executable, or empty when it cannot be found.
QString executable_path();

// The variable naming the folder that holds the configuration folder, which
// takes precedence over every other rule.
#ifdef Q_OS_WIN
inline constexpr char CONFIG_HOME_VARIABLE[] = "TAVELORIUM_CONFIG_HOME";
#else
inline constexpr char CONFIG_HOME_VARIABLE[] = "XDG_CONFIG_HOME";
#endif

// The configuration folder (not created here).
QString config_dir();

// Makes the configuration folder readable by its owner alone, where the
// system's permissions are the folder's own (POSIX); Windows keeps a user's
// %APPDATA% to that user already.
void keep_private(const QString &dir);

} // namespace platform_paths
