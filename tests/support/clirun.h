// Runs rinkscore-cli in-process and keeps what it printed.
#pragma once

#include "tools/cli.h"

#include <sstream>
#include <string>

namespace rol::test {

struct CliRun {
    int rc;
    std::string out;
    std::string err;
};

inline CliRun cli(const rol::cli::Args &args)
{
    std::ostringstream out, err;
    const int rc = rol::cli::runCli(args, out, err);
    return {rc, out.str(), err.str()};
}

} // namespace rol::test
