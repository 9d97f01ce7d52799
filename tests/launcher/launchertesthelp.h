// Helpers of the launcher tests: answers of the system from a table, fake
// programs written as shell scripts, environment changes undone at the end.
#pragma once

#include "launcher/rollookups.h"
#include "launcher/rolprocess.h"
#include "support/envguard.h"
#include "support/tempdir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rol::test {

// Lookups answered from a table; every question asked is recorded.
struct FakeLookups : ILauncherLookups {
    // Program id registered for .pdf files; an empty optional makes the lookup fail.
    std::optional<std::string> dotPdf;
    // Open command per program id; an id without an entry fails.
    std::map<std::string, std::string> openCommands;
    std::optional<std::string> reader;
    std::optional<std::string> acrobat;
    // Java home folder per key; a key without an entry fails.
    std::map<JavaKey, std::string> javaHomes;
    // Paths findFile reports as present while bRealFiles is false.
    std::set<std::string> files;
    bool bRealFiles = false; // findFile asks the file system instead of `files`
    std::string cwd;
    // Every question asked, in order, as text such as "AcroHelper viewer.desktop" or "findFile
    // <path>".
    std::vector<std::string> calls;

    // Copies the value, or an empty string, into out and returns 0 when there is a value and -1
    // when there is none. An unset entry therefore fails the lookup with out cleared.
    static int answer(const std::optional<std::string> &value, std::string &out)
    {
        out = value.value_or(std::string());
        return value ? 0 : -1;
    }
    int registry_get_dotpdf(std::string &progId) override
    {
        calls.push_back("dotpdf");
        return answer(dotPdf, progId);
    }
    int registry_get_AcroHelper(const std::string &progId, std::string &command) override
    {
        calls.push_back("AcroHelper " + progId);
        const auto it = openCommands.find(progId);
        return answer(it == openCommands.end() ? std::nullopt : std::optional<std::string>(it->second), command);
    }
    int registry_get_AcrobatReaderExe(std::string &path) override
    {
        calls.push_back("AcrobatReaderExe");
        return answer(reader, path);
    }
    int registry_get_AcrobatExe(std::string &path) override
    {
        calls.push_back("AcrobatExe");
        return answer(acrobat, path);
    }
    int registry_get_JavaPath(JavaKey key, std::string &home) override
    {
        // Only two labels are recorded: any key other than CurrentVersion shows as "JavaPath 1.4".
        calls.push_back(key == JavaKey::CurrentVersion ? "JavaPath current" : "JavaPath 1.4");
        const auto it = javaHomes.find(key);
        return answer(it == javaHomes.end() ? std::nullopt : std::optional<std::string>(it->second), home);
    }
    bool findFile(const std::string &path) override
    {
        calls.push_back("findFile " + path);
        if (bRealFiles) {
            std::error_code ec;
            // An empty path counts as missing; the error_code overload keeps exists from throwing,
            // and a file-system error also reads as missing.
            return !path.empty() && std::filesystem::exists(path, ec);
        }
        return files.count(path) != 0;
    }
    // Answered from cwd and, unlike the other lookups, not recorded in calls.
    std::string currentFolder() override { return cwd; }
};

// Writes an executable shell script.
inline void writeScript(const std::filesystem::path &path, const std::string &body)
{
    // Creates missing parent folders, so a script can be placed under a folder that does not exist
    // yet.
    std::filesystem::create_directories(path.parent_path());
    {
        // The inner scope closes the stream, flushing the script, before its permissions change
        // and before anything runs it.
        std::ofstream out(path, std::ios::trunc);
        out << "#!/bin/sh\n" << body;
    }
    // Owner may read, write and run it; group may read and run it; others get nothing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
}

inline void touchFile(const std::filesystem::path &path, const std::string &text = std::string())
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::trunc);
    out << text;
}

inline std::vector<std::string> readLines(const std::filesystem::path &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A fake program that writes its arguments, one a line, into argsFile.
inline std::string recordArgsScript(const std::filesystem::path &argsFile)
{
    // printf '%s\n' writes each argument unchanged on its own line. The single quotes keep a file
    // path with spaces whole, and ">" replaces the file on each run.
    return "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile.string() + "'\n";
}

// Waits until the condition holds; false when it does not within the limit.
template <typename Condition> bool waitUntil(Condition condition, std::chrono::seconds limit = std::chrono::seconds(20))
{
    // A steady clock keeps changes to the wall clock from moving the deadline. The condition is
    // polled every 5 ms, and true is returned as soon as it holds.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a program to its end with its output streams caught in files of dir.
inline RunResult runProgram(const std::vector<std::string> &args, const std::filesystem::path &dir)
{
    const std::filesystem::path outFile = dir / "stdout.txt";
    const std::filesystem::path errFile = dir / "stderr.txt";
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Standard input comes from /dev/null, so a program that reads it gets end of file at once
    // instead of waiting.
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    rol::SpawnOptions options;
    options.iStdin = in;
    options.iStdout = out;
    options.iStderr = err;
    const pid_t pid = rol::spawnProgram(args, options);
    // The parent closes its copies of the three descriptors as soon as the program has been
    // started.
    close(in);
    close(out);
    close(err);
    RunResult result;
    const int status = rol::waitForProgram(pid);
    // exitCode stays -1 when waiting fails or the program did not end through exit.
    if (status >= 0 && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = readText(outFile);
    result.err = readText(errFile);
    return result;
}

} // namespace rol::test
