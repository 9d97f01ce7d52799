// Implements CRedirector. Open makes the pipes, spawns the child in a session of its own with
// stdout and stderr on one pipe, creates an eventfd as the stop signal and starts ReaderThread.
// The reader alternates ReadAvailable, which drains the pipe into WriteStdOut, with a wait on the
// eventfd, and checks between rounds whether the child has ended. Close from another thread
// signals the eventfd and waits on m_cvDone; the reader's own Close marks it done. m_mutex guards
// the handles, flags and result.
#define ROL_MODULE "launcher/rolredirector"

#include "launcher/rolredirector.h"

#include "launcher/rolprocess.h"
#include "platform/rolplatform.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace rol {

namespace {

// The largest chunk handed to WriteStdOut at once.
constexpr std::size_t READ_CHUNK = 255;

void closeFd(int &fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// The reader thread can be ended forcibly only while it is inside
// WriteStdOut, the one place where a derived class may block; everywhere else
// it holds handles or the lock and must run to the end.
class CancelWindow
{
public:
    // ReaderThread disables cancellation for its whole run. This enables it only for the object's
    // lifetime and restores the previous state afterwards, so pthread_cancel from Close can act
    // only while WriteStdOut runs.
    CancelWindow() { pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, &m_old); }
    ~CancelWindow()
    {
        int ignored;
        pthread_setcancelstate(m_old, &ignored);
    }
    CancelWindow(const CancelWindow &) = delete;
    CancelWindow &operator=(const CancelWindow &) = delete;

private:
    int m_old = PTHREAD_CANCEL_DISABLE;
};

} // namespace

CRedirector::~CRedirector()
{
    Close();
}

void CRedirector::WriteStdOut(const char *) {}
void CRedirector::WriteStdError(const char *) {}

int CRedirector::readerResult() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iReaderResult;
}

pid_t CRedirector::childProcess() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hChildProcess;
}

bool CRedirector::Open(const std::vector<std::string> &args)
{
    // Closing first ends any earlier reader, so m_hThread is not joinable when it is assigned
    // below. Assigning to a joinable std::thread would call std::terminate.
    Close();

    int stdoutPipe[2] = {-1, -1};
    int stdinPipe[2] = {-1, -1};
    int evtStop = -1;
    pid_t child = -1;
    int error = 0;

    // Both pipes close on exec: the child gets only the ends it is given as its
    // standard streams, and the launcher keeps only its own ends.
    if (pipe2(stdoutPipe, O_CLOEXEC) != 0 || pipe2(stdinPipe, O_CLOEXEC) != 0) {
        error = errno;
    } else {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_hChildProcess != 0)
            assertFailed("m_hChildProcess == NULL", ROL_MODULE, __LINE__);
        SpawnOptions options;
        options.iStdin = stdinPipe[0];
        options.iStdout = stdoutPipe[1];
        // Output and error share one pipe, so the reader gets both mixed in the order they were
        // written.
        options.iStderr = stdoutPipe[1];
        options.bNewSession = true;
        child = spawnProgram(args, options, &error);
    }
    // The child's ends are closed in the launcher whether or not the spawn worked. While the
    // launcher held the write end, the reader would never see end-of-file.
    closeFd(stdinPipe[0]);
    closeFd(stdoutPipe[1]);

    if (child > 0) {
        evtStop = eventfd(0, EFD_CLOEXEC);
        if (evtStop < 0)
            error = errno;
    }
    if (child > 0 && evtStop >= 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hChildProcess = child;
        m_hStdoutRead = stdoutPipe[0];
        m_hStdinWrite = stdinPipe[1];
        m_hEvtStop = evtStop;
        m_bReaderDone = false;
        m_bJoinPending = false;
        m_iReaderResult = 1;
        try {
            m_hThread = std::thread([this] { ReaderThread(); });
            m_dwThreadId = m_hThread.get_id();
            return true;
        } catch (const std::system_error &e) {
            error = e.code().value();
            // The descriptors are still held in the local variables and are closed below; the
            // child is left running.
            m_hStdoutRead = m_hStdinWrite = m_hEvtStop = -1;
            m_hChildProcess = 0;
            m_bReaderDone = true;
        }
    }

    char message[64];
    // The error is printed in hexadecimal, so ENOENT (2) shows as 2 but EMFILE (24) shows as 18.
    std::snprintf(message, sizeof message, "Redirect console error: %x\r\n", static_cast<unsigned>(error));
    WriteStdError(message);
    closeFd(stdoutPipe[0]);
    closeFd(stdinPipe[1]);
    closeFd(evtStop);
    Close();
    errno = error;
    return false;
}

// Polls with a zero timeout, so this only drains: it returns 1 as soon as the pipe is empty, 0 on
// end-of-file and -1 on an error.
int CRedirector::ReadAvailable()
{
    if (m_hStdoutRead < 0)
        assertFailed("m_hStdoutRead != NULL", ROL_MODULE, __LINE__);
    char buffer[READ_CHUNK + 1];
    for (;;) {
        pollfd pfd{m_hStdoutRead, POLLIN, 0};
        const int ready = poll(&pfd, 1, 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return 1; // nothing waiting
        // POLLHUP is read as well, so a closed pipe yields the 0 that reports the child's end.
        // POLLERR or POLLNVAL alone falls through to the error below.
        if (ready > 0 && (pfd.revents & (POLLIN | POLLHUP)) != 0) {
            const ssize_t n = read(m_hStdoutRead, buffer, READ_CHUNK);
            if (n > 0) {
                buffer[n] = '\0';
                CancelWindow cancellable;
                WriteStdOut(buffer);
                continue;
            }
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n == 0 || errno == EPIPE) {
                // Every writer has gone: the child and whatever inherited its output.
                WriteStdOut("\r\n<TEST INFO>: Child process ended\r\n");
                return 0;
            }
        }
        WriteStdError("Read stdout pipe error\r\n");
        return -1;
    }
}

void CRedirector::ReaderThread()
{
    int ignored;
    pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &ignored);

    int result;
    for (;;) {
        result = ReadAvailable();
        if (result < 1)
            break;
        pollfd pfd{m_hEvtStop, POLLIN, 0};
        // The wait on the stop event also serves as the pause between drains, at most m_dwWaitTime
        // long.
        const int ready = poll(&pfd, 1, static_cast<int>(m_dwWaitTime.count()));
        // The child's end counts before the stop request.
        int status;
        if (waitpid(m_hChildProcess, &status, WNOHANG) == m_hChildProcess) {
            result = ReadAvailable();
            // A child that has ended counts as ended even if another holder keeps its pipe open,
            // so 1 becomes 0. A -1 from the last drain is kept.
            if (result > 0)
                result = 0;
            break;
        }
        if (ready > 0 && (pfd.revents & POLLIN) != 0) {
            result = 1;
            break;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_iReaderResult = result;
    }
    Close();
}

void CRedirector::CloseHandlesLocked()
{
    closeFd(m_hEvtStop);
    closeFd(m_hStdinWrite);
    closeFd(m_hStdoutRead);
    m_hChildProcess = 0;
    m_dwThreadId = std::thread::id();
}

void CRedirector::Close()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_hThread.joinable()) {
        if (m_hThread.get_id() == std::this_thread::get_id()) {
            // The reader at its own end: it cannot wait for itself. Whoever is
            // waiting for it joins it; without one it runs out on its own.
            m_bReaderDone = true;
            // Detaching leaves m_hThread unjoinable, so a later Open may assign it. When
            // m_bJoinPending is set, the outside Close joins the thread instead.
            if (!m_bJoinPending)
                m_hThread.detach();
            m_cvDone.notify_all();
        } else if (!m_bJoinPending) {
            if (m_hEvtStop < 0)
                assertFailed("m_hEvtStop != NULL", ROL_MODULE, __LINE__);
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(m_hEvtStop, &one, sizeof one);
            // m_bJoinPending tells the reader's own Close not to detach, and it keeps a second
            // outside caller from joining as well.
            m_bJoinPending = true;
            const bool bEnded = m_cvDone.wait_for(lock, m_dwStopWait, [this] { return m_bReaderDone; });
            // The thread is moved out and the lock dropped before joining, because the reader's
            // final Close needs m_mutex.
            std::thread reader = std::move(m_hThread);
            lock.unlock();
            if (!bEnded) {
                WriteStdError("The redir thread is dead\r\n");
                pthread_cancel(reader.native_handle());
            }
            reader.join();
            lock.lock();
            m_bJoinPending = false;
            if (!bEnded) {
                m_bReaderDone = true;
                // A reader cancelled after the time-out ends with -2.
                m_iReaderResult = -2;
            }
        }
    }
    CloseHandlesLocked();
}

} // namespace rol
