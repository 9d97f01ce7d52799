// forms: the judges' forms of a competition: the list of form types that fit
// it, and the order file rurada.sod for the forms generator.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace rol::cli {

// forms FILE [TYPE] [-o PATH]
int runFormsCommand(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace rol::cli
