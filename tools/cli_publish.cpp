// publish: writes the live results of a championship folder as static files
// once, or again after every change with --watch until the process is
// interrupted (Ctrl+C) or terminated, or after --seconds.
#include "tools/cli_publish.h"

#include "live/rollivepublish.h"
#include "tools/cli_args.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <thread>

namespace rol::cli {

namespace {

// Set by the signal handler and read by the watch loop; it is atomic because the two run
// asynchronously.
std::atomic<bool> g_bStop{false};

// Has C linkage to match what std::signal takes, and only sets the flag.
extern "C" void onPublishStopSignal(int)
{
    g_bStop = true;
}

} // namespace

int cmdPublish(const Args &args, std::ostream &out, std::ostream &err)
{
    std::string folder, to, baseUrl, secondsText;
    bool bWatch = false;
    CommandLine line("publish", "Writes the live results of the championship folder FOLDER as static files\n"
                                "under DIR: the same pages and JSON documents that serve answers (index.html,\n"
                                "c/N.html, live/..., api/championship.json, api/competition/N.json), each with\n"
                                "its gzip form beside it. Every file is replaced as a whole and only when it\n"
                                "changed, so a web server may serve DIR while it is written. With --watch the\n"
                                "files follow every change of FOLDER until Ctrl+C. Nothing in FOLDER is ever\n"
                                "written.\n");
    line.championshipFolder(folder);
    line.text("--to", to, "DIR", "the folder to write the files into (made if missing)");
    line.needs("--to", "a folder");
    line.flag("--watch", bWatch, "writes again after every change until stopped");
    line.text("--base-url", baseUrl, "URL", "the address DIR is served under, when not the site's root");
    line.needs("--base-url", "an address such as /results or https://example.org/results");
    line.text("--seconds", secondsText, "N", "with --watch: stops after N seconds");
    line.needs("--seconds", "a number of seconds");
    if (const auto rc = line.parse(args, out, err))
        return *rc;
    if (folder.empty())
        return line.usageError(err, "a championship FOLDER is needed");
    // --to must be given and must not be empty.
    if (!line.given("--to") || to.empty())
        return line.usageError(err, "--to DIR is needed");
    if (line.given("--base-url") && !rol::live::IsPublishBaseUrl(baseUrl))
        return line.usageError(err, "--base-url needs an address such as /results or https://example.org/results "
                                    "(no quotes, spaces, query or fragment)");
    int seconds = 0;
    // Negative values are rejected; 0, which is also the value when --seconds is absent, means no
    // time limit.
    if (line.given("--seconds") && (!parseInt(secondsText, seconds) || seconds < 0))
        return line.usageError(err, "--seconds needs a number of seconds");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        err << "rinkscore-cli: " << folder << ": no such championship folder\n";
        return EXIT_FAILED;
    }
    // The absolute paths are worked out once and reused by the store, by every publish and by
    // every report line.
    const std::string full = std::filesystem::absolute(folder, ec).string();
    const std::string target = std::filesystem::absolute(to, ec).string();
    // Errors of create_directories are not checked here; the is_directory test decides, and ec
    // then holds the reason for the message.
    std::filesystem::create_directories(target, ec);
    if (!std::filesystem::is_directory(target, ec)) {
        err << "rinkscore-cli: " << to << ": cannot make the folder" << (ec ? ": " + ec.message() : std::string())
            << "\n";
        return EXIT_FAILED;
    }

    rol::live::LiveStore store(full);
    // Each run prints its written, unchanged and removed counts. flush makes each report appear at
    // once when output goes to a pipe or file.
    auto publish = [&]() -> bool {
        const rol::live::PublishStats stats = rol::live::PublishStatic(store, target, baseUrl);
        if (!stats.error.empty()) {
            err << "rinkscore-cli: publish: " << stats.error << "\n";
            return false;
        }
        out << "Published " << full << " to " << target << ": " << stats.cntWritten << " written, "
            << stats.cntUnchanged << " unchanged, " << stats.cntRemoved << " removed\n";
        out.flush();
        return true;
    };
    // A refresh before the first publish lets the store read the folder's current state.
    store.refresh(std::chrono::milliseconds(0));
    if (!publish())
        return EXIT_FAILED;
    if (!bWatch)
        return EXIT_OK;

    // Clears any earlier stop, and installs the handlers only for --watch, so a single run keeps
    // the default Ctrl+C behaviour.
    g_bStop = false;
    std::signal(SIGINT, onPublishStopSignal);
    std::signal(SIGTERM, onPublishStopSignal);
    const auto start = std::chrono::steady_clock::now();
    bool bOk = true;
    uint64_t generation = store.generation();
    // Polls every 200 ms and publishes only when the store's generation changed. With --seconds 60
    // that is about 300 polls before the loop ends.
    while (!g_bStop && (seconds == 0 || std::chrono::steady_clock::now() - start < std::chrono::seconds(seconds))) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        store.refresh(std::chrono::milliseconds(0));
        if (store.generation() == generation)
            continue;
        generation = store.generation();
        // A failure is reported and tried again with the next change.
        bOk = publish() && bOk;
    }
    // Restores the default handlers, so later signals end the process as usual.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    out << "Publishing stopped\n";
    return bOk ? EXIT_OK : EXIT_FAILED;
}

} // namespace rol::cli
