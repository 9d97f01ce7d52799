// Services that the rest of the program takes from the operating system or the
// GUI toolkit: the debug trace, assertions, message boxes, the beep and ending
// the process. Each of them is a hook, so that the GUI can install its own
// implementation and tests can record what happened instead of stopping.
//
// This header has no Qt in it: the libraries below the GUI use it as they are.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>

#if defined(__GNUC__)
#define ROL_PRINTF_FORMAT(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))
#else
#define ROL_PRINTF_FORMAT(fmtIndex, firstArg)
#endif

// Size of the formatting buffer of debugPrint, terminating NUL included.
constexpr std::size_t DEBUG_PRINT_BUFFER = 1024;

// Formats like printf into a buffer of DEBUG_PRINT_BUFFER characters and
// writes the text to the debug console. Returns the length of the formatted
// text (cut to the buffer, the NUL not counted). While debug mode is off it
// formats nothing, writes nothing and returns 0.
int debugPrint(const char *pszFormat, ...) ROL_PRINTF_FORMAT(1, 2);
int debugPrintV(const char *pszFormat, va_list args);

namespace rol {

// Debug mode: switched on by -d / -D on the command line of the main program.
void setDebugMode(bool bOn);
bool debugMode();

// Where the debug console text goes; an empty sink means standard output.
using TextSink = std::function<void(const char *pText, std::size_t len)>;
TextSink setDebugSink(TextSink sink);

// Diagnostics that the program writes to the standard error stream (for
// example the data file's CRC messages). Always written; the sink is for tests.
int errorPrint(const char *pszFormat, ...) ROL_PRINTF_FORMAT(1, 2);
TextSink setErrorSink(TextSink sink);

// ---- message boxes ----------------------------------------------------------

// The ...DefaultNo sets are the destructive questions (delete, clear): No is
// the default button, so Enter alone never destroys anything.
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo, YesNoCancelDefaultNo };
enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No };

// Text and caption are Windows-1252 bytes; "\r" separates lines in the text.
using MessageHandler =
    std::function<MsgAnswer(const std::string &text, const std::string &caption, MsgButtons, MsgIcon)>;

// Shows a message box through the installed handler. Without a handler the
// text goes to standard error and the default button's answer is returned.
MsgAnswer messageBox(const std::string &text, const std::string &caption, MsgButtons buttons = MsgButtons::Ok,
                     MsgIcon icon = MsgIcon::None);
MessageHandler setMessageHandler(MessageHandler handler);

// ---- beep --------------------------------------------------------------------

using BeepHandler = std::function<void()>;
void beep();
BeepHandler setBeepHandler(BeepHandler handler);

// ---- ending the program ------------------------------------------------------

// Called with the exit code. A handler may throw (tests do) but must not
// return normally for a real run: if it returns, the process exits.
using FatalExitHandler = std::function<void(int exitCode)>;
[[noreturn]] void fatalExit(int exitCode);
FatalExitHandler setFatalExitHandler(FatalExitHandler handler);

// ---- assertions ----------------------------------------------------------------

// A failed assertion is a programming error. The default handler writes
// "Assertion failed: <condition>, file <module>, line <n>" to standard error
// and ends the program with exit code 3.
using AssertHandler = std::function<void(const char *pszCondition, const char *pszModule, int iLine)>;
[[noreturn]] void assertFailed(const char *pszCondition, const char *pszModule, int iLine);
AssertHandler setAssertHandler(AssertHandler handler);

} // namespace rol

// Every source file that asserts defines ROL_MODULE before it uses the macro,
// naming itself by its path without the extension ("model/calc/roldrv").
#define ROL_ASSERT(cond) ((cond) ? (void)0 : ::rol::assertFailed(#cond, ROL_MODULE, __LINE__))
