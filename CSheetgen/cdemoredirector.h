// The redirector of the windowed launcher: every chunk of the generator's
// output becomes a new line of the window's text control.
#pragma once

#include "launcher/rolredirector.h"

#include <atomic>

class QPlainTextEdit;

class CDemoRedirector : public rol::CRedirector
{
public:
    CDemoRedirector() = default;
    // Stops the reader while this class's WriteStdOut is still in place.
    ~CDemoRedirector() override;

    void WriteStdOut(const char *pszText) override;
    void WriteStdError(const char *pszText) override;

    // The control that receives the output; none until the window is shown.
    std::atomic<QPlainTextEdit *> m_pMemo{nullptr};

    // For tests: a shorter wait between reads or for the reader to stop.
    void setWaitTimes(std::chrono::milliseconds wait, std::chrono::milliseconds stopWait);
};
