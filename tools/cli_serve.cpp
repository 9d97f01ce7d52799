// serve: runs the live results server for a championship folder until the
// process is interrupted (Ctrl+C) or terminated, or after --seconds.
#include "tools/cli_serve.h"

#include "live/rolliveserver.h"
#include "tools/cli.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>

namespace rol::cli {

namespace {

std::atomic<bool> g_bStop{false};

extern "C" void onStopSignal(int)
{
    g_bStop = true;
}

} // namespace

int cmdServe(const Args &args, std::ostream &out, std::ostream &err)
{
    const Command &self = commandNamed("serve");
    if (wantsHelp(args)) {
        printUsage(out, self);
        out << "\nServes the live results of the championship folder FOLDER: a page per\n"
               "competition with the skating orders (the competitor on the floor and the\n"
               "next one marked) and every calculated result, and the same data as JSON\n"
               "under /api/. Pages follow new marks within two seconds. Only this computer\n"
               "can connect (127.0.0.1) unless --lan is given, which opens the server to\n"
               "the local network. --port takes a fixed port (default 8080; 0 picks a free\n"
               "one). The address to open is printed; Ctrl+C stops the server. Nothing in\n"
               "FOLDER is ever written.\n";
        return EXIT_OK;
    }
    std::string folder;
    int port = 8080;
    int seconds = 0;
    bool bLan = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--lan") {
            bLan = true;
        } else if (a == "--port" || a == "--seconds") {
            int value = 0;
            if (i + 1 >= args.size() || !parseInt(args[i + 1], value) || value < 0 ||
                (a == "--port" && value > 65535)) {
                err << "rinkscore-cli: serve: " << a << " needs a number"
                    << (a == "--port" ? " from 0 to 65535" : " of seconds") << "\n";
                return EXIT_USAGE;
            }
            (a == "--port" ? port : seconds) = value;
            ++i;
        } else if (!a.empty() && a[0] == '-') {
            err << "rinkscore-cli: serve: unknown option '" << a << "'\n";
            printUsage(err, self);
            return EXIT_USAGE;
        } else if (folder.empty()) {
            folder = a;
        } else {
            printUsage(err, self);
            return EXIT_USAGE;
        }
    }
    if (folder.empty()) {
        printUsage(err, self);
        return EXIT_USAGE;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        err << "rinkscore-cli: " << folder << ": no such championship folder\n";
        return EXIT_FAILED;
    }
    const std::string full = std::filesystem::absolute(folder, ec).string();

    std::unique_ptr<QCoreApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "rinkscore-cli";
        static char *argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    rol::live::LiveServer server(QString::fromStdString(full));
    QString error;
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

    g_bStop = false;
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [] {
        if (g_bStop)
            QCoreApplication::quit();
    });
    watch.start(200);
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    server.stop();
    out << "Live results stopped\n";
    return EXIT_OK;
}

} // namespace rol::cli
