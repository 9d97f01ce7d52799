// publish: the live results of a championship folder as static files.
#pragma once

#include "tools/cli.h"

namespace rol::cli {

int cmdPublish(const Args &args, std::ostream &out, std::ostream &err);

} // namespace rol::cli
