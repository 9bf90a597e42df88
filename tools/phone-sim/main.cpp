/*
 * Turns the command line into a PhoneSim::Options, starts the simulator and hands control to the
 * Qt event loop. Port, secret and pair wait are checked first, so a bad value there ends the
 * program with status 2 before a socket is bound; a failed start ends it with 1. Commands then
 * come from two sides: the --send script, which the simulator runs itself, and standard input,
 * read on a second thread and queued over to the event loop. Socket work therefore stays on the
 * main thread.
 */
#include "phone_sim.h"

#include "link/datagram.h"
#include "link/socket_manager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMetaObject>

#include <iostream>
#include <string>
#include <thread>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("phone-sim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays the phone for Tavelorium Connect: pairs, prints what the desktop sends, and sends "
        "commands.\n\nCommands (from --send or standard input, one per line):\n"
        "  pair [IP]                 send a pairing request\n"
        "  ping TYPE [U16...]        send TYPE wrapped in a PING\n"
        "  cmd TYPE [U16...]         send TYPE by itself\n"
        "  raw HEX                   send raw bytes\n"
        "  cover_lose ID IDX...      ask for cover chunks again\n"
        "  sleep MS                  wait before the next scripted command\n"
        "  quit                      exit\n"
        "TYPE is a name (COMMAND_NEXT) or a number."));
    parser.addHelpOption();
    QCommandLineOption port_opt({QStringLiteral("p"), QStringLiteral("port")},
                                QStringLiteral("UDP port (default %1).").arg(LinkTypes::DEFAULT_PORT),
                                QStringLiteral("N"), QString::number(LinkTypes::DEFAULT_PORT));
    QCommandLineOption secret_opt(QStringLiteral("secret"),
                                  QStringLiteral("Pairing constant (default: the build's)."),
                                  QStringLiteral("N"), QString::number(datagram::SECRET_INT));
    QCommandLineOption no_pair_opt(QStringLiteral("no-pair"),
                                   QStringLiteral("Do not answer hellos with a pairing request."));
    QCommandLineOption every_hello_opt(
        QStringLiteral("answer-every-hello"),
        QStringLiteral("Answer every hello with a pairing request, also while pairing and once "
                       "paired."));
    QCommandLineOption peer_opt(QStringLiteral("peer"),
                                QStringLiteral("Desktop address to send commands to at once."),
                                QStringLiteral("IP"));
    QCommandLineOption covers_opt(QStringLiteral("covers"),
                                  QStringLiteral("Write reassembled covers to this folder."),
                                  QStringLiteral("DIR"));
    QCommandLineOption send_opt(QStringLiteral("send"),
                                QStringLiteral("Command to run once paired (repeatable)."),
                                QStringLiteral("CMD"));
    QCommandLineOption exit_opt(QStringLiteral("exit-after"),
                                QStringLiteral("Exit after this many milliseconds."),
                                QStringLiteral("MS"));
    QCommandLineOption summary_opt(
        QStringLiteral("summary"),
        QStringLiteral("Print a one-line summary of what arrives to standard error every second."));
    QCommandLineOption pair_wait_opt(
        QStringLiteral("pair-wait"),
        QStringLiteral("Milliseconds from the third direct hello to PAIRED (default 400)."),
        QStringLiteral("MS"), QStringLiteral("400"));
    parser.addOptions({port_opt, secret_opt, no_pair_opt, every_hello_opt, peer_opt, covers_opt,
                       send_opt, exit_opt, summary_opt, pair_wait_opt});
    // Prints the help text or an error about an unknown option and ends the program by itself, so
    // the code below sees a command line that parsed.
    parser.process(app);

    PhoneSim::Options options;
    bool ok = false;
    // toUInt clears ok for a negative number, so -1 is refused and does not wrap around. 0 is
    // refused too: binding to it would let the system pick a port, while sending uses this same
    // number as the destination port.
    const uint port = parser.value(port_opt).toUInt(&ok);
    if (!ok || port < 1 || port > 65535) {
        std::cerr << "phone-sim: invalid port\n";
        return 2;
    }
    options.port = quint16(port);
    // Base 0 accepts decimal, 0x hex and octal with a leading 0, so 0x1f and 31 give the same
    // secret. Without the upper bound the cast to 16 bits would turn 0x10000 into 0.
    const uint secret = parser.value(secret_opt).toUInt(&ok, 0);
    if (!ok || secret > 0xffff) {
        std::cerr << "phone-sim: invalid secret\n";
        return 2;
    }
    options.secret = quint16(secret);
    options.auto_pair = !parser.isSet(no_pair_opt);
    options.answer_every_hello = parser.isSet(every_hello_opt);
    options.peer = parser.value(peer_opt);
    options.covers_dir = parser.value(covers_opt);
    // values() keeps the order of the repeated options, and that order is the order of the script.
    options.script = parser.values(send_opt);
    options.summary = parser.isSet(summary_opt);
    options.pair_wait_ms = parser.value(pair_wait_opt).toInt(&ok);
    if (!ok || options.pair_wait_ms < 0) {
        std::cerr << "phone-sim: invalid --pair-wait\n";
        return 2;
    }
    // Without the option the field keeps its -1, which start() takes as no time limit.
    if (parser.isSet(exit_opt))
        options.exit_after_ms = parser.value(exit_opt).toInt();

    PhoneSim sim(options);
    if (!sim.start())
        return 1;

    // Standard input is read on a thread of its own so the same code works
    // wherever QSocketNotifier cannot watch a console.
    std::thread([&sim] {
        std::string line;
        // End of input ends this thread but not the program, so a run with standard input closed
        // goes on serving the link.
        while (std::getline(std::cin, line)) {
            // The queued call runs on the thread that owns sim, between socket events; a direct
            // call would use the socket and the output stream from two threads. The method is
            // found by its name at run time, so run_command must stay a slot that takes one
            // QString.
            QMetaObject::invokeMethod(&sim, "run_command", Qt::QueuedConnection,
                                      Q_ARG(QString, QString::fromStdString(line)));
        }
    }).detach();

    return QCoreApplication::exec();
}
