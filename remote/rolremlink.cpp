/*
 * Connects a link to the remote controller over TCP with a bounded connect, binds the
 * championship's mapped events to the chosen competition and controller, and runs a conversation
 * on a worker thread over a line-framed socket channel. Trace lines go to a log callback;
 * cRemoteLogQueue collects them from the workers for another thread to take. A process-wide count
 * of connected links answers ModelRemoteCtrl. connect binds before connecting and unbinds on
 * failure; disconnect unbinds, shuts the socket down to wake the worker, joins it and closes the
 * descriptor, while the worker itself marks the link disconnected and signals waitUntilEnded.
 */
#include "remote/rolremlink.h"

#include "model/competition/rolchampionship.h"
#include "remote/rolcompdata.h"
#include "remote/rolmodremctrl.h"
#include "remote/rolremproto.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Links connected now, over all cRemoteLink objects; connect raises it and only markDisconnected
// lowers it, once per connection.
std::atomic<int> g_cntConnected{0};

// A send that the controller does not take for this long counts as a lost
// connection, so a stalled peer cannot hold the worker for ever.
constexpr int SendTimeoutSeconds = 30;

// Sets or clears O_NONBLOCK and keeps the other status flags; false if either fcntl call fails.
bool setBlocking(int fd, bool bBlocking)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    return ::fcntl(fd, F_SETFL, bBlocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK)) == 0;
}

// Connects to the first address of host that accepts within the timeout.
int connectTo(const std::string &host, int iPort, std::chrono::milliseconds timeout, std::string &error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo *pList = nullptr;
    const std::string port = std::to_string(iPort);
    const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &pList);
    if (rc != 0) {
        error = std::string("cannot resolve ") + host + ": " + ::gai_strerror(rc);
        return -1;
    }
    // One deadline serves all addresses, so a slow first address leaves less time for the next;
    // once it has passed, poll gets 0 and returns at once.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int fd = -1;
    // Reported only if the loop tries no address; each failed address overwrites it with its own
    // reason.
    error = "no address of " + host;
    for (addrinfo *p = pList; p != nullptr; p = p->ai_next) {
        fd = ::socket(p->ai_family, p->ai_socktype | SOCK_CLOEXEC, p->ai_protocol);
        if (fd < 0) {
            error = std::strerror(errno);
            continue;
        }
        bool bConnected = false;
        // A non-blocking connect lets poll bound the wait; if the flag cannot be set, the socket
        // is closed and the next address tried.
        if (setBlocking(fd, false)) {
            if (::connect(fd, p->ai_addr, p->ai_addrlen) == 0) {
                bConnected = true;
            } else if (errno == EINPROGRESS) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                pollfd pfd{fd, POLLOUT, 0};
                int ready;
                do {
                    // The remaining time is worked out once per address; a negative remainder
                    // polls with 0.
                    ready = ::poll(&pfd, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
                } while (ready < 0 && errno == EINTR);
                int soError = 0;
                socklen_t len = sizeof soError;
                // Writability alone does not mean success: SO_ERROR holds the connect result.
                // ready 0 means the time ran out.
                if (ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0)
                    bConnected = true;
                else
                    error = ready == 0 ? std::string("connection timed out") : std::strerror(soError ? soError : errno);
            } else {
                error = std::strerror(errno);
            }
        }
        // Back to blocking so the worker's recv and send block; a socket that cannot be switched
        // back is dropped like a failed one.
        if (bConnected && setBlocking(fd, true))
            break;
        ::close(fd);
        fd = -1;
    }
    ::freeaddrinfo(pList);
    if (fd >= 0) {
        // Answers are short lines: send each at once.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // With this, a send the peer does not take fails with an error, which writeLine reports as
        // false.
        timeval tv{SendTimeoutSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    }
    return fd;
}

} // namespace

// True while at least one link is connected.
bool ModelRemoteCtrl()
{
    return g_cntConnected.load() > 0;
}

// ---- cRemoteLogQueue -------------------------------------------------------------------------------

void cRemoteLogQueue::push(int iController, const std::string &line)
{
    {
        // The lock ends before the notify, so a woken waiter does not block on the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back({iController, line});
    }
    m_cv.notify_all();
}

std::vector<cRemoteLogQueue::Entry> cRemoteLogQueue::take()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Moves every pending entry out and empties the queue; gives an empty vector at once when
    // nothing is pending.
    std::vector<Entry> out(std::make_move_iterator(m_entries.begin()), std::make_move_iterator(m_entries.end()));
    m_entries.clear();
    return out;
}

std::vector<cRemoteLogQueue::Entry> cRemoteLogQueue::waitTake(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // On timeout with nothing queued, an empty vector is returned; the predicate also guards
    // against spurious wakeups.
    m_cv.wait_for(lock, timeout, [this] { return !m_entries.empty(); });
    std::vector<Entry> out(std::make_move_iterator(m_entries.begin()), std::make_move_iterator(m_entries.end()));
    m_entries.clear();
    return out;
}

RemoteLinkLog cRemoteLogQueue::sink()
{
    // The callback captures this, so the queue must outlive every link that logs through it.
    return [this](int iController, const std::string &line) { push(iController, line); };
}

// ---- the socket side of a link --------------------------------------------------------------------

class cRemoteLink::SocketChannel : public IRemoteLineChannel
{
public:
    explicit SocketChannel(int fd)
        : m_fd(fd)
    {
    }

    // Lines already framed are returned before reading more; recv giving 0 (peer closed) or an
    // error ends with Closed.
    Read readLine(std::string &line) override
    {
        for (;;) {
            switch (m_framer.next(line)) {
            case cLineFramer::Result::Line:
                return Read::Line;
            case cLineFramer::Result::Overlong:
                return Read::Overlong;
            case cLineFramer::Result::None:
                break;
            }
            char buffer[4096];
            ssize_t n;
            do {
                n = ::recv(m_fd, buffer, sizeof buffer, 0);
            } while (n < 0 && errno == EINTR);
            if (n <= 0)
                return Read::Closed;
            m_framer.feed(buffer, static_cast<std::size_t>(n));
        }
    }

    bool writeLine(const std::string &line) override
    {
        // Sends until every byte is out, since send may take part; MSG_NOSIGNAL turns a closed
        // peer into an error instead of SIGPIPE.
        const std::string bytes = line + "\r\n";
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Only a shutdown: the descriptor stays with cRemoteLink, which closes it in joinWorker after
    // the join.
    void close() override { ::shutdown(m_fd, SHUT_RDWR); }

private:
    int m_fd;
    cLineFramer m_framer;
};

// ---- cRemoteLink -----------------------------------------------------------------------------------

cRemoteLink::cRemoteLink(int iController, ModelRemoteMgmr &mgmr, ICompetitionData &data, _Championship &championship,
                         RemoteLinkLog log, RemoteLinkState state)
    : m_iController(iController)
    , m_mgmr(mgmr)
    , m_data(data)
    , m_championship(championship)
    , m_log(std::move(log))
    , m_state(std::move(state))
{
}

cRemoteLink::~cRemoteLink()
{
    // Joins the worker before the members it uses are destroyed.
    disconnect();
}

void cRemoteLink::log(const std::string &line) const
{
    if (m_log)
        m_log(m_iController, line);
}

// Must run only when the worker has ended or is about to (socket shut down), or the join blocks.
void cRemoteLink::joinWorker()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Refuses while connected or while a worker still runs, checks the port, joins an ended worker to
// reclaim its descriptor, binds the events, then connects; on failure the reason goes to *pError
// when given.
bool cRemoteLink::connect(_Competition *pComp, const std::string &host, int iPort, std::string *pError)
{
    auto fail = [pError](const std::string &reason) {
        if (pError != nullptr)
            *pError = reason;
        return false;
    };
    if (pComp == nullptr)
        return fail("no competition chosen");
    {
        std::lock_guard<std::mutex> lock(m_endMutex);
        if (m_bConnected.load() || m_bWorkerRunning)
            return fail("the link is connected");
    }
    if (iPort < 1 || iPort > 65535)
        return fail("port " + std::to_string(iPort) + " is not 1..65535");
    joinWorker();

    // Bindings left behind by a lost connection would point at a competition
    // that may be closed by now.
    m_mgmr.clrCompetitionByControllerNo(m_iController);
    // Bound before the worker starts, so its first answers already see the events.
    m_mgmr.activateEvents(pComp, m_iController);
    m_bBound = true;
    std::string error;
    const int fd = connectTo(host, iPort, ConnectTimeout, error);
    if (fd < 0) {
        // A failed connect undoes the binding, so no event stays tied to this controller.
        m_mgmr.clrCompetitionByControllerNo(m_iController);
        m_bBound = false;
        return fail("cannot connect to " + host + ":" + std::to_string(iPort) + ": " + error);
    }
    m_fd = fd;
    {
        std::lock_guard<std::mutex> lock(m_endMutex);
        // Set under m_endMutex before the thread starts, so a concurrent connect or waitUntilEnded
        // sees it running.
        m_bWorkerRunning = true;
    }
    m_bConnected.store(true);
    ++g_cntConnected;
    if (m_state)
        m_state(m_iController, true);
    const std::string peer = host + ":" + std::to_string(iPort);
    log("Connected to " + peer);
    m_thread = std::thread(&cRemoteLink::worker, this, peer);
    return true;
}

void cRemoteLink::worker(std::string peer)
{
    SocketChannel channel(m_fd);
    cRemoteConversation conversation(
        m_iController, m_data, &m_championship, [this](const std::string &line) { log(line); }, std::move(peer));
    // Exceptions are logged, not let out, since one escaping a std::thread calls std::terminate.
    try {
        conversation.run(channel);
    } catch (const std::exception &e) {
        log(std::string("EXCEPTION: ") + e.what());
    } catch (...) {
        log("EXCEPTION: unknown");
    }
    // Whatever ended the conversation, the controller sees the connection end.
    channel.close();
    // Done here too so the count and the state callback follow a lost connection even if
    // disconnect is never called.
    markDisconnected();
    log("Worker Thread ended!");
    {
        std::lock_guard<std::mutex> lock(m_endMutex);
        // Cleared under the mutex and notified after, so waitUntilEnded and connect see the end.
        m_bWorkerRunning = false;
    }
    m_endCv.notify_all();
}

void cRemoteLink::markDisconnected()
{
    // The exchange lets only the first of the worker and disconnect lower the count and report the
    // state.
    if (m_bConnected.exchange(false)) {
        --g_cntConnected;
        if (m_state)
            m_state(m_iController, false);
    }
}

void cRemoteLink::disconnect()
{
    // A second call finds nothing bound and m_fd at -1, so repeating disconnect is harmless.
    if (m_bBound) {
        m_mgmr.clrCompetitionByControllerNo(m_iController);
        m_bBound = false;
    }
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR); // wakes the worker from its read
    joinWorker();
    markDisconnected();
}

bool cRemoteLink::waitUntilEnded(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_endMutex);
    // True if no worker runs or it ended within the timeout; it does not join the thread.
    return m_endCv.wait_for(lock, timeout, [this] { return !m_bWorkerRunning; });
}
