// Runs a child program with its standard output and error going into a pipe
// and reads that pipe on a thread of its own, handing every chunk to
// WriteStdOut. Closing stops the reader but leaves the child running.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace rol {

class CRedirector
{
public:
    CRedirector() = default;
    virtual ~CRedirector();
    CRedirector(const CRedirector &) = delete;
    CRedirector &operator=(const CRedirector &) = delete;

    // Starts args[0] with args (never through a shell). False when the pipes,
    // the child or the reader thread cannot be made; the reason went to
    // WriteStdError.
    bool Open(const std::vector<std::string> &args);

    // Called on the reader thread with every chunk of output, and from any
    // thread with the redirector's own messages. The base class drops them.
    virtual void WriteStdOut(const char *pszText);
    virtual void WriteStdError(const char *pszText);

    // Stops the reader thread (when called from another thread) and closes
    // every handle. The child is not ended.
    virtual void Close();

    // What the last reader thread ended with: 0 the child ended, 1 stopped,
    // -1 read error, -2 ended forcibly; 1 as long as none has ended.
    int readerResult() const;
    pid_t childProcess() const;

protected:
    std::chrono::milliseconds m_dwWaitTime{100};
    // How long Close waits for the reader thread before ending it.
    std::chrono::milliseconds m_dwStopWait{5000};

private:
    void ReaderThread();
    int ReadAvailable();
    void CloseHandlesLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_cvDone;
    std::thread m_hThread;
    std::thread::id m_dwThreadId;
    bool m_bReaderDone = true;
    bool m_bJoinPending = false;
    int m_iReaderResult = 1;
    int m_hEvtStop = -1;
    int m_hStdinWrite = -1;
    int m_hStdoutRead = -1;
    pid_t m_hChildProcess = 0;
};

} // namespace rol
