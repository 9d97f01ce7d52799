// Installs recording hooks for the platform services while a test runs:
// message boxes are recorded and answered from a queue, beeps are counted,
// debug and error text is collected, and assertions and fatal exits throw
// instead of ending the test run.
#pragma once

#include "platform/rolplatform.h"
#include "support/scopedhook.h"

#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace rol::test {

struct AssertionFailed : std::runtime_error {
    AssertionFailed(std::string cond, std::string module, int line);
    std::string condition;
    std::string module;
    int line;
};

struct FatalExit : std::runtime_error {
    explicit FatalExit(int code);
    int exitCode;
};

struct RecordedMessage {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgIcon icon;
};

class HookRecorder
{
public:
    // bDebug switches debug mode on for the test (and off again afterwards).
    explicit HookRecorder(bool bDebug = true);
    ~HookRecorder();
    HookRecorder(const HookRecorder &) = delete;
    HookRecorder &operator=(const HookRecorder &) = delete;

    // Answers for the next message boxes; without one, the first button's answer.
    void queueAnswer(MsgAnswer answer);

    std::vector<RecordedMessage> messages() const;
    std::string debugText() const;
    std::string errorText() const;
    int beeps() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::deque<MsgAnswer> m_answers;
    std::vector<RecordedMessage> m_messages;
    std::string m_debug;
    std::string m_error;
    int m_beeps = 0;
    bool m_oldDebugMode;
    // Last, so that the hooks are put back before what they record goes.
    ScopedHook<TextSink> m_debugSink;
    ScopedHook<TextSink> m_errorSink;
    ScopedHook<MessageHandler> m_message;
    ScopedHook<BeepHandler> m_beep;
    ScopedHook<FatalExitHandler> m_fatal;
    ScopedHook<AssertHandler> m_assert;
};

} // namespace rol::test
