/*
 * Keeps the process-wide hooks for the debug trace, the error stream, message boxes, the beep,
 * fatal exit and failed assertions, all guarded by one mutex. Each setter swaps in the new hook
 * and returns the old one, so a caller can put it back later. Each service copies its hook under
 * the mutex and calls the copy outside it. When the hook is empty, the service falls back to the
 * standard streams or std::exit. Debug and error text is formatted into a fixed buffer first, so a
 * sink receives at most DEBUG_PRINT_BUFFER - 1 bytes.
 */
#include "platform/rolplatform.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Hooks are installed at start-up or by tests; calls come from any thread.
std::mutex g_hookMutex;
// Read and written only under g_hookMutex, like every hook slot below.
bool g_debugMode = false;
rol::TextSink g_debugSink;
rol::TextSink g_errorSink;
rol::MessageHandler g_messageHandler;
rol::BeepHandler g_beepHandler;
rol::FatalExitHandler g_fatalHandler;
rol::AssertHandler g_assertHandler;

template <typename T> T exchangeHook(T &slot, T value)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    T old = std::move(slot);
    slot = std::move(value);
    return old;
}

// Because the hook runs from this copy with the mutex released, a hook that calls a setter or
// another service does not deadlock on the non-recursive std::mutex.
template <typename T> T copyHook(const T &slot)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return slot;
}

int formatInto(char (&buffer)[DEBUG_PRINT_BUFFER], const char *pszFormat, va_list args)
{
    // Example: a 1500-character text in the 1024-byte buffer makes vsnprintf return 1500, and the
    // function returns 1023, the bytes actually held; a negative result (an encoding error) leaves
    // an empty string and length 0.
    const int n = std::vsnprintf(buffer, sizeof buffer, pszFormat, args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf tells how long the text would have been; what we hold is cut.
    return n < static_cast<int>(sizeof buffer) ? n : static_cast<int>(sizeof buffer) - 1;
}

void writeTo(const rol::TextSink &sink, FILE *stream, const char *text, std::size_t len)
{
    // An installed sink takes the text instead of the stream, not as well as it; the stream is
    // flushed after each write so trace lines appear at once even when output is buffered.
    if (sink) {
        sink(text, len);
        return;
    }
    std::fwrite(text, 1, len, stream);
    std::fflush(stream);
}

} // namespace

int debugPrintV(const char *pszFormat, va_list args)
{
    // Checked before formatting, so while debug mode is off the arguments are never read and the
    // cost is one mutex lock.
    if (!rol::debugMode() || pszFormat == nullptr)
        return 0;
    char buffer[DEBUG_PRINT_BUFFER];
    const int len = formatInto(buffer, pszFormat, args);
    writeTo(copyHook(g_debugSink), stdout, buffer, static_cast<std::size_t>(len));
    return len;
}

int debugPrint(const char *pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    const int len = debugPrintV(pszFormat, args);
    va_end(args);
    return len;
}

namespace rol {

void setDebugMode(bool bOn)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_debugMode = bOn;
}

bool debugMode()
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    return g_debugMode;
}

TextSink setDebugSink(TextSink sink)
{
    return exchangeHook(g_debugSink, std::move(sink));
}
TextSink setErrorSink(TextSink sink)
{
    return exchangeHook(g_errorSink, std::move(sink));
}

// Unlike debugPrint it ignores debug mode: it always formats and writes.
int errorPrint(const char *pszFormat, ...)
{
    char buffer[DEBUG_PRINT_BUFFER];
    va_list args;
    va_start(args, pszFormat);
    const int len = formatInto(buffer, pszFormat, args);
    va_end(args);
    writeTo(copyHook(g_errorSink), stderr, buffer, static_cast<std::size_t>(len));
    return len;
}

MsgAnswer messageBox(const std::string &text, const std::string &caption, MsgButtons buttons, MsgIcon icon)
{
    if (const MessageHandler handler = copyHook(g_messageHandler))
        return handler(text, caption, buttons, icon);
    // Without a handler the answer is the default button: Yes for YesNo and YesNoCancel, No for
    // the DefaultNo sets, Ok for Ok and OkCancel.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::YesNoDefaultNo:
    case MsgButtons::YesNoCancelDefaultNo:
        return MsgAnswer::No;
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        break;
    }
    return MsgAnswer::Ok;
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    return exchangeHook(g_messageHandler, std::move(handler));
}

void beep()
{
    if (const BeepHandler handler = copyHook(g_beepHandler))
        handler();
    else
        std::fputc('\a', stderr);
}

BeepHandler setBeepHandler(BeepHandler handler)
{
    return exchangeHook(g_beepHandler, std::move(handler));
}

void fatalExit(int exitCode)
{
    // A handler that throws leaves from here; one that returns falls through to flushing every C
    // stream and std::exit, which keeps the noreturn promise.
    if (const FatalExitHandler handler = copyHook(g_fatalHandler))
        handler(exitCode);
    std::fflush(nullptr);
    std::exit(exitCode);
}

FatalExitHandler setFatalExitHandler(FatalExitHandler handler)
{
    return exchangeHook(g_fatalHandler, std::move(handler));
}

void assertFailed(const char *pszCondition, const char *pszModule, int iLine)
{
    // If the handler returns, the default message is still written and the process ends with code
    // 3 through fatalExit, so an installed fatal-exit handler sees that exit too.
    if (const AssertHandler handler = copyHook(g_assertHandler))
        handler(pszCondition, pszModule, iLine);
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", pszCondition, pszModule, iLine);
    fatalExit(3);
}

AssertHandler setAssertHandler(AssertHandler handler)
{
    return exchangeHook(g_assertHandler, std::move(handler));
}

} // namespace rol
