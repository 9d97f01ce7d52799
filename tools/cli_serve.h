// serve: the live results of a championship folder over HTTP.
#pragma once

#include "tools/cli.h"

namespace rol::cli {

int cmdServe(const Args &args, std::ostream &out, std::ostream &err);

} // namespace rol::cli
