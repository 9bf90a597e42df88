#pragma once

#include <QString>

// Application-wide constants and folders.

inline constexpr char APP_ID[] = "tavelorium-connect"; // local server name of the running instance
inline constexpr char APP_NAME[] = "tavelorium";       // configuration folder name
inline constexpr char APP_DISPLAY_NAME[] = "Tavelorium Connect";
inline constexpr char COLOR_PRIMARY[] = "#9e37f3"; // accent colour of the widget kit
// Windows: keep the configuration in ROOT_DIR, where the user can write there
// and the copy is not an installed one (see platform_paths_win.cpp).
inline constexpr bool IS_WIN_PORTABLE = true;

// The folder with the program's own data files (assets/, and cava/ on Windows).
// Found at run time: TAVELORIUM_SRC_DIR when set, else the first of the
// executable's folder, its parent, or <prefix>/share/tavelorium-connect that
// holds an assets folder.
QString SRC_DIR();
// The search behind SRC_DIR(), for a given executable path.
QString src_dir_for_executable(const QString &executable);
QString ROOT_DIR();
QString ASSETS_DIR();

// The per-user configuration folder, created with its parents when missing.
QString get_temp_dir();
// The per-user folder for files that live only while the user is logged in
// (sockets, pipes, process ids): the system's runtime folder when it has one
// that belongs to this user, else the configuration folder. Never a folder
// that other accounts can write into.
QString get_runtime_dir();
