/*
 * Implements the recorder declared in hookrecorder.h. The constructor installs one ScopedHook per
 * platform service, each a lambda that writes into the recorder's own buffers under the one mutex,
 * and then switches debug mode. The destructor restores the mode, and the member hooks put back
 * the earlier handlers as they are destroyed. The assertion and fatal-exit hooks throw
 * AssertionFailed and FatalExit instead of ending the process, so a test can catch them. The
 * accessors return copies taken under the lock, so they can be read while a hook is running on
 * another thread.
 */
#include "hookrecorder.h"

namespace rol::test {

AssertionFailed::AssertionFailed(std::string cond, std::string mod, int ln)
    : std::runtime_error("assertion failed: " + cond + " in " + mod + ":" + std::to_string(ln))
    , condition(std::move(cond))
    , module(std::move(mod))
    , line(ln)
{
}

FatalExit::FatalExit(int code)
    : std::runtime_error("fatal exit " + std::to_string(code))
    , exitCode(code)
{
}

// Members are initialised in declaration order, not in the order of this list, so m_oldDebugMode
// is read before any hook is installed; debug mode itself changes only in the body, once every
// hook is in place.
HookRecorder::HookRecorder(bool bDebug)
    : m_oldDebugMode(debugMode())
    , m_debugSink(setDebugSink,
                  [this](const char *p, std::size_t n) {
                      std::lock_guard<std::mutex> lock(m_mutex);
                      m_debug.append(p, n);
                  })
    , m_errorSink(setErrorSink,
                  [this](const char *p, std::size_t n) {
                      std::lock_guard<std::mutex> lock(m_mutex);
                      m_error.append(p, n);
                  })
    , m_message(setMessageHandler,
                [this](const std::string &text, const std::string &caption, MsgButtons buttons, MsgIcon icon) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_messages.push_back({text, caption, buttons, icon});
                    // Queued answers are used first, one per message box, oldest first. Once the
                    // queue is empty, Ok and OkCancel boxes get Ok and every other button set gets
                    // Yes.
                    if (!m_answers.empty()) {
                        const MsgAnswer a = m_answers.front();
                        m_answers.pop_front();
                        return a;
                    }
                    return (buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel) ? MsgAnswer::Ok
                                                                                          : MsgAnswer::Yes;
                })
    , m_beep(setBeepHandler,
             [this] {
                 std::lock_guard<std::mutex> lock(m_mutex);
                 ++m_beeps;
             })
    , m_fatal(setFatalExitHandler, [](int code) { throw FatalExit(code); })
    , m_assert(setAssertHandler,
               [](const char *cond, const char *mod, int line) { throw AssertionFailed(cond, mod, line); })
{
    setDebugMode(bDebug);
}

HookRecorder::~HookRecorder()
{
    // The destructor body runs before the members are destroyed, so every hook is still installed
    // while debug mode goes back to the value read at construction.
    setDebugMode(m_oldDebugMode);
}

void HookRecorder::queueAnswer(MsgAnswer answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.push_back(answer);
}

std::vector<RecordedMessage> HookRecorder::messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

std::string HookRecorder::debugText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_debug;
}

std::string HookRecorder::errorText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

int HookRecorder::beeps() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_beeps;
}

// Only what was recorded is cleared; queued answers stay, so answers meant for later message boxes
// survive a clear.
void HookRecorder::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.clear();
    m_debug.clear();
    m_error.clear();
    m_beeps = 0;
}

} // namespace rol::test
