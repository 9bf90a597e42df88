/*
 * Turns the argument list into a CommandLine value without printing or exiting, which is left to
 * the caller. The arguments go through a parser that knows the program's own options and, hidden
 * from the help text, the ones Qt consumes later. Mistakes are checked first, then help, then
 * version, and each of these sets exit_status together with the text to print. Only when none
 * applies are the run flags filled in and exit_status left empty.
 */
#include "app/command_line.h"

#include "prefs/definitions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// Options that QGuiApplication and QApplication take out of the arguments
// themselves. They are accepted here only so that they reach Qt.
const char *const QT_OPTIONS_WITH_VALUE[] = {
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "geometry",
    "qwindowtitle",    "title",
    "qwindowicon",     "icon",
    "session",         "display",
    "style",           "stylesheet",
    "qmljsdebugger",   "name",
    "visual",
};
const char *const QT_FLAGS[] = {"reverse", "widgetcount", "testability",
                                "nograb",  "dograb",      "sync"};

} // namespace

QStringList CommandLine::from_argv(int argc, char **argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

CommandLine CommandLine::parse(const QStringList &arguments) {
    // An empty list still gets a name for the messages; otherwise the folder is dropped, so
    // "/usr/bin/foo" is shown as "foo".
    const QString program = arguments.isEmpty() ? QStringLiteral("tavelorium-connect")
                                                : QFileInfo(arguments[0]).fileName();
    const QString title =
        QStringLiteral("%1 %2").arg(QLatin1String(APP_DISPLAY_NAME), QLatin1String(TAV_VERSION));

    QCommandLineParser parser;
    // Qt's options are words after one dash ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        title + QStringLiteral("\nThe desktop companion of the Tavelorium phone app: pairs with "
                               "the phone on the\nlocal network, streams the spectrum of the "
                               "computer's sound to it and\nfollows the desktop's media players."));
    // Not addHelpOption(): its --help-all would promise Qt's options, which
    // only a Qt application could list.
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
        QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption background(
        QStringLiteral("background"),
        QStringLiteral("Starts without a window, in the tray (minimised where there is no "
                       "tray), and searches for the phone."));
    parser.addOption(background);
    const QCommandLineOption verbose(
        QStringLiteral("verbose"),
        QStringLiteral("Writes the app's debug log (the tavelorium.* logging categories) to "
                       "standard error for this run, for finding out what goes wrong."));
    parser.addOption(verbose);
    // Naming a value makes the parser take the next argument with the option. Without it,
    // "offscreen" in "-platform offscreen" would count as positional and be rejected below.
    for (const char *name : QT_OPTIONS_WITH_VALUE) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : QT_FLAGS) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    CommandLine result;
    // Fills the shared result and returns a copy of it, so a failed check can end the parse in one
    // statement.
    const auto usage_error = [&](const QString &problem) {
        result.exit_status = USAGE_ERROR;
        result.error =
            QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, problem);
        return result;
    };
    // parse() reports failure through its return value, where process() would end the program
    // itself. Unknown options and missing values end up here.
    if (!parser.parse(arguments))
        return usage_error(parser.errorText());
    // Tested before help and version, so "--help foo" is a usage error with status 2, not a help
    // request.
    if (!parser.positionalArguments().isEmpty())
        return usage_error(QStringLiteral("Unexpected argument '%1'.")
                               .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help)) {
        result.exit_status = 0;
        // The parser names the program after a Qt application's arguments,
        // and there is none yet.
        const QString text = parser.helpText();
        // Replaces only the first line of the help text: mid() starts at the first line break and
        // keeps it, so the description and option list follow the new usage line unchanged.
        result.output =
            QStringLiteral("Usage: %1 [options]").arg(program) + text.mid(text.indexOf(u'\n'));
        return result;
    }
    if (parser.isSet(version)) {
        result.exit_status = 0;
        result.output = title + u'\n';
        return result;
    }
    result.background = parser.isSet(background);
    result.verbose = parser.isSet(verbose);
    return result;
}
