// serve: runs the live results server for a championship folder until the
// process is interrupted (Ctrl+C) or terminated, or after --seconds.
#include "tools/cli_serve.h"

#include "live/rolliveserver.h"
#include "tools/cli.h"
#include "tools/cli_args.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>

namespace rol::cli {

namespace {

// Set by the signal handler and read by the timer in the event loop. The handler does nothing
// else, and the quit happens on the loop's own thread.
std::atomic<bool> g_bStop{false};

extern "C" void onStopSignal(int)
{
    g_bStop = true;
}

} // namespace

int cmdServe(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string folder, portText, secondsText;
    bool bLan = false;
    CommandLine line("serve", "Serves the live results of the championship folder FOLDER: a page per\n"
                              "competition with the skating orders (the competitor on the floor and the\n"
                              "next one marked) and every calculated result, and the same data as JSON\n"
                              "under /api/. Pages follow new marks within two seconds. Only this computer\n"
                              "can connect (127.0.0.1) unless --lan is given, which opens the server to\n"
                              "the local network. The address to open is printed; Ctrl+C stops the server.\n"
                              "Nothing in FOLDER is ever written.\n");
    line.championshipFolder(folder);
    line.text("--port", portText, "P", "a fixed port (default 8080; 0 picks a free one)");
    line.needs("--port", "a number from 0 to 65535");
    line.flag("--lan", bLan, "opens the server to the local network");
    line.text("--seconds", secondsText, "N", "stops the server after N seconds");
    line.needs("--seconds", "a number of seconds");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    // The default is 8080. A given 0 is passed on to start, which by the help text picks a free
    // port.
    int port = 8080;
    if (line.given("--port") && (!parseInt(portText, port) || port < 0 || port > 65535))
        return line.usageError(err, "--port needs a number from 0 to 65535");
    int seconds = 0;
    // seconds stays 0 without the option, and 0 means the server runs until it is stopped.
    if (line.given("--seconds") && (!parseInt(secondsText, seconds) || seconds < 0))
        return line.usageError(err, "--seconds needs a number of seconds");
    if (folder.empty())
        return line.usageError(err, "a championship FOLDER is needed");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        err << "rinkscore-cli: " << folder << ": no such championship folder\n";
        return EXIT_FAILED;
    }
    // The full path is taken after the folder check and serves both as the server's root and in
    // the printed address line.
    const std::string full = std::filesystem::absolute(folder, ec).string();

    std::unique_ptr<QCoreApplication> app;
    // An application object is created only when none exists yet. argc and argv are static because
    // QCoreApplication keeps references to them for as long as it lives.
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "rinkscore-cli";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    rol::live::LiveServer server(QString::fromStdString(full));
    QString error;
    // After the range check the port fits quint16. bLan decides whether the server listens beyond
    // 127.0.0.1.
    if (!server.start(bLan, static_cast<quint16>(port), &error)) {
        err << "rinkscore-cli: serve: cannot listen on port " << port << ": " << error.toStdString() << "\n";
        return EXIT_FAILED;
    }
    out << "Live results of " << full << " at " << server.address().toStdString() << "\n";
    if (bLan) {
        for (const QString &ip : rol::live::LiveServer::networkAddresses())
            out << "  also: http://" << ip.toStdString() << ":" << server.port() << "/\n";
    } else {
        out << "  (this computer only; --lan opens it to the local network)\n";
    }
    out.flush();

    // The flag is reset so that a stop request left over from an earlier run in the same process
    // does not end this one at once.
    g_bStop = false;
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (g_bStop)
            QCoreApplication::quit();
    });
    // Checking the flag every 200 ms means a Ctrl+C ends the event loop within about that time.
    watch.start(200);
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    // The default handlers are restored as soon as the loop returns, before the server is stopped.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    server.stop();
    out << "Live results stopped\n";
    return EXIT_OK;
}

} // namespace rol::cli
