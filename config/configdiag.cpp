/*
 * Ends the program with a diagnostic text or a message box, and writes raw text or padding blanks
 * to the debug console. The two debug writers do nothing unless debug mode is on. They split long
 * output into pieces of at most 512 bytes before passing it to debugPrint.
 */
#include "config/configdiag.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace rol::config {

void fatalText(int exitCode, const char *pszFormat, ...)
{
    // A formatted text longer than DEBUG_PRINT_BUFFER is cut by vsnprintf and still ends with a
    // NUL.
    char buffer[DEBUG_PRINT_BUFFER];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    va_end(args);
    if (debugMode())
        debugPrint("%s", buffer);
    else
        errorPrint("%s", buffer);
    fatalExit(exitCode);
}

void fatalBox(const char *pszText)
{
    messageBox(pszText, "Fatal Error", MsgButtons::Ok, MsgIcon::Error);
    fatalExit(1);
}

void debugWrite(const char *pText, std::size_t len)
{
    if (!debugMode())
        return;
    constexpr std::size_t piece = 512;
    std::string chunk;
    for (std::size_t pos = 0; pos < len; pos += piece) {
        const std::size_t n = std::min(piece, len - pos);
        chunk.assign(pText + pos, n);
        // NULs become blanks so that the %s print does not stop early inside a piece.
        std::replace(chunk.begin(), chunk.end(), '\0', ' ');
        debugPrint("%s", chunk.c_str());
    }
}

void debugBlanks(std::size_t count)
{
    if (!debugMode())
        return;
    // The blank text is capped at 512 and printed repeatedly: a count of 1200 prints 512, 512 and
    // then 176 blanks.
    const std::string blanks(std::min<std::size_t>(count, 512), ' ');
    while (count > 0) {
        const std::size_t n = std::min(count, blanks.size());
        debugPrint("%.*s", static_cast<int>(n), blanks.c_str());
        count -= n;
    }
}

} // namespace rol::config
