// What every fuzz target shares: the outside input is written to a file the
// way a user or another program would leave it, and the program's fatal
// exits (a named, deliberate end for some damaged configuration files)
// become exceptions the target catches.
#pragma once

#include "platform/rolplatform.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace rol::fuzz {

struct FatalExit : std::runtime_error {
    FatalExit()
        : std::runtime_error("fatal exit")
    {
    }
};

// Quiet hooks: message boxes answered at once, fatal exits thrown.
inline void installHooks()
{
    static const bool bDone = [] {
        setMessageHandler([](const std::string &, const std::string &, MsgButtons, MsgIcon) { return MsgAnswer::Ok; });
        setErrorSink([](const char *, std::size_t) {});
        setFatalExitHandler([](int) { throw FatalExit(); });
        return true;
    }();
    (void)bDone;
}

// A folder of this process for the input files.
inline const std::filesystem::path &workFolder()
{
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("rinkscore-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

inline std::string writeInput(const char *pszName, const uint8_t *pData, std::size_t size)
{
    const std::string path = (workFolder() / pszName).string();
    FILE *f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(pData, 1, size, f);
        std::fclose(f);
    }
    return path;
}

} // namespace rol::fuzz
