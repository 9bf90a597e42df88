#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's own command line, read before anything else is created: a
// question like --help or --version, or a mistake, is answered without a
// display, a preferences file, the link's port or the analyser. Qt's own
// options (-platform, -style, -session, ...) are let through to the Qt
// application untouched.
class CommandLine {
public:
    // Exit status for a command line that cannot be understood.
    static constexpr int USAGE_ERROR = 2;

    // `arguments` starts with the program's name, as argv does.
    static CommandLine parse(const QStringList &arguments);
    static QStringList from_argv(int argc, char **argv);

    // Set when the program is to end at once with this status, after printing
    // `output` on standard output and `error` on standard error.
    std::optional<int> exit_status;
    QString output;
    QString error;
    // --background: start without a window (as at login), the link searching.
    bool background = false;
    // --verbose: the app's debug and info lines on standard error for this run.
    bool verbose = false;
};
