// Diagnostics shared by the configuration and text modules (not part of the
// public interface of the library).
#pragma once

#include "platform/rolplatform.h"

#include <cstddef>

namespace rol::config {

// Writes the text that explains why the program ends and then ends it with
// exitCode. The text goes to the debug console when it is open; otherwise to
// standard error, so that a run without -d still tells why it stopped.
[[noreturn]] void fatalText(int exitCode, const char *pszFormat, ...) ROL_PRINTF_FORMAT(2, 3);

// Shows a "Fatal Error" message box with the text and ends the program with
// exit code 1.
[[noreturn]] void fatalBox(const char *pszText);

// Writes len bytes to the debug console in pieces that fit its buffer. NUL
// bytes in the text are written as blanks.
void debugWrite(const char *pText, std::size_t len);

// Writes count blanks to the debug console.
void debugBlanks(std::size_t count);

} // namespace rol::config
