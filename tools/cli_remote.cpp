// remote: serves one or two remote controller links for a championship
// folder without the window: binds each link's competition, connects to its
// controller and prints the log of every link until the controllers close.
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "platform/rolplatform.h"
#include "remote/roladaptor.h"
#include "remote/rolmodremctrl.h"
#include "remote/rolremlink.h"
#include "remote/rolremsettings.h"
#include "tools/cli.h"
#include "tools/cli_args.h"
#include "tools/cli_util.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>

namespace rol::cli {

namespace {

// Holds one link's settings from option parsing until the end of the run. The host and port
// strings are bound to the options before parsing. The two given flags record which of them the
// user typed, so the defaults from ReadRemoteSettings fill only the rest. comp owns the opened
// competition for the whole command, because connect receives only its raw pointer.
struct LinkPlan {
    std::string dataFile;
    std::string host;
    std::string port;
    bool bHostGiven = false;
    bool bPortGiven = false;
    std::unique_ptr<_Competition> comp;
};

// Each entry names the 1-based link it came from. The flush makes lines show up while the wait
// loop below is still running, not only at exit.
void printLog(std::ostream &out, const std::vector<cRemoteLogQueue::Entry> &entries)
{
    for (const cRemoteLogQueue::Entry &e : entries)
        out << "link " << e.iController << ": " << e.line << "\n";
    out.flush();
}

} // namespace

int cmdRemote(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string folderArg, timeoutText;
    std::vector<std::string> dataFiles;
    // plans[1] is read only when a second DATAFILE is given; otherwise its fields stay empty.
    LinkPlan plans[2];
    bool bDebug = false;
    CommandLine line("remote",
                     "Connects link 1 (and link 2 when a second file is given) to a remote\n"
                     "controller and answers it for the championship folder FOLDER until the\n"
                     "controllers close the connections. DATAFILE names the competition (a data\n"
                     "file of FOLDER) whose events the link binds. The events are numbered by\n"
                     "remctrl.xml in FOLDER, which is written from the folder's competitions\n"
                     "when it is missing. Host and port default to the remote controller\n"
                     "settings (link 1: localhost:11111, link 2: localhost:11112). Every log line\n"
                     "is printed with its link.\n",
                     "The protocol has no authentication: connect only to a controller on a\n"
                     "network you trust.");
    line.championshipFolder(folderArg);
    line.texts("DATAFILE", dataFiles, "", "the competition of link 1 and, optionally, of link 2");
    line.text("--host", plans[0].host, "HOST", "the controller of link 1");
    line.text("--port", plans[0].port, "PORT", "its port");
    line.text("--host2", plans[1].host, "HOST", "the controller of link 2");
    line.text("--port2", plans[1].port, "PORT", "its port");
    line.text("--timeout", timeoutText, "SECONDS", "ends the links after SECONDS");
    line.flag("-d", bDebug, "prints the program's trace");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    // A value of 0 means no deadline. A given --timeout must be at least 1, so 0 can only come
    // from the option being left out.
    int iTimeout = 0;
    if (line.given("--timeout") && (!parseInt(timeoutText, iTimeout) || iTimeout < 1))
        return line.usageError(err, "--timeout needs a number of seconds");
    // The positional list accepts any count; the limit of one or two files is enforced here.
    if (dataFiles.empty() || dataFiles.size() > 2)
        return line.usageError(err, "a championship FOLDER and one or two DATAFILEs are needed");
    plans[0].bHostGiven = line.given("--host");
    plans[0].bPortGiven = line.given("--port");
    plans[1].bHostGiven = line.given("--host2");
    plans[1].bPortGiven = line.given("--port2");
    const int cntLinks = static_cast<int>(dataFiles.size());
    // A second host or port without a second file would be silently ignored, so it is refused as a
    // usage error.
    if (cntLinks < 2 && (plans[1].bHostGiven || plans[1].bPortGiven)) {
        err << "rinkscore-cli: remote: --host2 and --port2 need a second DATAFILE\n";
        return EXIT_USAGE;
    }

    std::error_code ec;
    // The folder is made absolute once. Bare data file names below are joined to it, and the
    // championship and the mapping manager get the same full path.
    const std::filesystem::path folder = std::filesystem::absolute(folderArg, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        err << "rinkscore-cli: " << folderArg << ": no such championship folder\n";
        return EXIT_FAILED;
    }

    const sRemoteSettings defaults = ReadRemoteSettings();
    int ports[2] = {0, 0};
    // Link n takes defaults.link[n] for any part not given. The parsed port goes to ports[n] with
    // the same index, which connect uses later.
    for (int n = 0; n < cntLinks; ++n) {
        LinkPlan &plan = plans[n];
        plan.dataFile = dataFiles[static_cast<std::size_t>(n)];
        if (!plan.bHostGiven)
            plan.host = defaults.link[n].host;
        if (!plan.bPortGiven)
            plan.port = defaults.link[n].port;
        if (plan.host.empty() || !ParseRemotePort(plan.port, ports[n])) {
            err << "rinkscore-cli: remote: link " << n + 1 << ": '" << plan.port << "' is not a port (1..65535)\n";
            return EXIT_USAGE;
        }
        // A data file is named inside the folder, as the competition list shows it.
        const std::filesystem::path given(plan.dataFile);
        // A name with a directory part, such as "sub/DATA001B.ROL", is used as it stands, relative
        // to the working directory. A bare "DATA001B.ROL" is looked up inside FOLDER.
        const std::filesystem::path path = given.has_parent_path() ? given : folder / given;
        if (!openCompetition(path.string(), plan.comp, err))
            return EXIT_FAILED;
    }
    if (cntLinks == 2) {
        // Both paths are made canonical so that two spellings of one file, for example through
        // "./" or an absolute path, compare equal and are refused.
        const std::filesystem::path a =
            std::filesystem::weakly_canonical(plans[0].comp->fileInformation().fullName(), ec);
        const std::filesystem::path b =
            std::filesystem::weakly_canonical(plans[1].comp->fileInformation().fullName(), ec);
        if (a == b) {
            err << "rinkscore-cli: remote: the two links must serve different competitions\n";
            return EXIT_USAGE;
        }
    }
    if (bDebug)
        rol::setDebugMode(true);

    // Every link keeps a reference to this object, so it must live until the links are gone.
    _Championship championship; // receives the hand-over requests; nobody shows them here
    if (!championship.setChampHome(folder.string().c_str())) {
        err << "rinkscore-cli: " << folderArg << ": the folder's path is too long\n";
        return EXIT_FAILED;
    }
    ModelRemoteMgmr mgmr;
    mgmr.setFolder(folder.string().c_str());
    // This is checked before OpenRemoteMapping, which writes remctrl.xml when it is missing, so
    // the message can say whether the file was read or written.
    const bool bMappingFile = mgmr.mappingFileExists();
    OpenRemoteMapping(mgmr, championship);
    out << "remctrl.xml " << (bMappingFile ? "read" : "written") << ": " << mgmr.count() << " events\n";

    // These objects are declared before links, so the links are destroyed first on every return
    // while the manager, adaptor, championship and log sink they use still exist.
    AdaptorRinkscoreExt adaptor(mgmr);
    cRemoteLogQueue queue;
    std::vector<std::unique_ptr<cRemoteLink>> links;
    for (int n = 0; n < cntLinks; ++n) {
        // Links are numbered from 1. That number is the one the log entries and every "link N"
        // message carry.
        auto link = std::make_unique<cRemoteLink>(n + 1, mgmr, adaptor, championship, queue.sink());
        std::string error;
        if (!link->connect(plans[n].comp.get(), plans[n].host, ports[n], &error)) {
            // On a failed connect, the log gathered so far is printed first. Then the links
            // already connected are destroyed, and whatever their teardown logged is printed
            // before the command fails.
            printLog(out, queue.take());
            err << "rinkscore-cli: remote: link " << n + 1 << ": " << error << "\n";
            links.clear();
            printLog(out, queue.take());
            return EXIT_FAILED;
        }
        links.push_back(std::move(link));
    }
    // The snapshot is taken after every link has connected, so the bindings are visible.
    // getControllerNo() > 0 gives the link an event is bound to, and events are numbered from 1 in
    // the output.
    const EventList events = mgmr.snapshot();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const int iBoundTo = events[i]->getControllerNo();
        if (iBoundTo > 0) {
            out << "event " << i + 1 << ": " << RemoteUtf16ToUtf8(events[i]->getDisplayName()) << " (link " << iBoundTo
                << ")\n";
        }
    }

    // The deadline is computed even without --timeout, but it is checked only when iTimeout > 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(iTimeout);
    bool bTimedOut = false;
    for (;;) {
        // waitTake blocks for at most 200 ms, which sets how often the loop checks for ended links
        // and for the deadline.
        printLog(out, queue.waitTake(std::chrono::milliseconds(200)));
        bool bAllEnded = true;
        for (const auto &link : links)
            bAllEnded = bAllEnded && link->waitUntilEnded(std::chrono::milliseconds(0));
        if (bAllEnded)
            break;
        if (iTimeout > 0 && std::chrono::steady_clock::now() >= deadline) {
            bTimedOut = true;
            break;
        }
    }
    // Every link is disconnected before the last take, so the lines logged while closing are
    // printed too.
    for (const auto &link : links)
        link->disconnect();
    printLog(out, queue.take());
    // Reaching the timeout counts as a failure in the exit status, even though the links ran
    // normally until then.
    if (bTimedOut) {
        err << "rinkscore-cli: remote: stopped after " << iTimeout << " seconds\n";
        return EXIT_FAILED;
    }
    return EXIT_OK;
}

} // namespace rol::cli
