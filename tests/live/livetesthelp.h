// The live results server on a thread of its own, and a plain blocking
// HTTP client over POSIX sockets, so that every test speaks to the server
// exactly as a phone does.
#pragma once

#include "live/rolliveserver.h"
#include "support/clirun.h"
#include "support/tempdir.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <string>

namespace rol::test {

class LiveServerThread
{
public:
    explicit LiveServerThread(const std::string &folder, const rol::live::LiveLimits &limits = testLimits())
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        onServerThread([&] {
            m_server = new rol::live::LiveServer(QString::fromStdString(folder));
            m_server->setLimits(limits);
            m_bStarted = m_server->start(false, 0);
            m_port = m_server->port();
        });
    }
    ~LiveServerThread()
    {
        onServerThread([&] { delete m_server; });
        m_thread.quit();
        m_thread.wait();
    }
    LiveServerThread(const LiveServerThread &) = delete;
    LiveServerThread &operator=(const LiveServerThread &) = delete;

    bool started() const { return m_bStarted; }
    quint16 port() const { return m_port; }
    int connectionCount()
    {
        int n = 0;
        onServerThread([&] { n = m_server->connectionCount(); });
        return n;
    }
    int waitingCount()
    {
        int n = 0;
        onServerThread([&] { n = m_server->waitingCount(); });
        return n;
    }

    // Runs fn on the server's thread and waits for it. The atomic hands the
    // caller's memory over and back in a way ThreadSanitizer sees; Qt's own
    // hand-over runs in its uninstrumented library.
    template <typename Fn> void onServerThread(Fn fn)
    {
        std::atomic<int> handOver{0};
        handOver.store(1, std::memory_order_release);
        QMetaObject::invokeMethod(
            &m_context,
            [&] {
                (void)handOver.load(std::memory_order_acquire);
                fn();
                handOver.store(2, std::memory_order_release);
            },
            Qt::BlockingQueuedConnection);
        (void)handOver.load(std::memory_order_acquire);
    }

    // Short timeouts so that the slow-request rows finish quickly.
    static rol::live::LiveLimits testLimits()
    {
        rol::live::LiveLimits limits;
        limits.requestTimeoutMs = 1000;
        limits.idleTimeoutMs = 3000;
        return limits;
    }

private:
    QThread m_thread;
    QObject m_context;
    rol::live::LiveServer *m_server = nullptr;
    bool m_bStarted = false;
    quint16 m_port = 0;
};

// A connected socket to 127.0.0.1:port with receive and send timeouts; -1 on failure.
inline int connectTo(quint16 port, int timeoutMs = 5000)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline bool sendAll(int fd, const std::string &bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Everything until the peer closes (or the receive timeout passes).
inline std::string readUntilClosed(int fd, bool *pClosed = nullptr)
{
    std::string data;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n == 0) {
            if (pClosed)
                *pClosed = true;
            break;
        }
        if (n < 0) {
            if (pClosed)
                *pClosed = errno == ECONNRESET;
            break;
        }
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

struct HttpReply {
    int status = 0;                             // 0: no answer
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
    bool bClosed = false; // the server closed the connection
};

inline HttpReply parseReply(const std::string &raw)
{
    HttpReply r;
    const std::size_t end = raw.find("\r\n\r\n");
    if (raw.compare(0, 9, "HTTP/1.1 ") != 0 || end == std::string::npos)
        return r;
    r.status = std::stoi(raw.substr(9, 3));
    std::size_t pos = raw.find("\r\n") + 2;
    while (pos < end) {
        const std::size_t eol = raw.find("\r\n", pos);
        const std::string line = raw.substr(pos, eol - pos);
        const std::size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        for (char &c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        r.headers[name] = line.substr(colon + 2);
        pos = eol + 2;
    }
    r.body = raw.substr(end + 4);
    return r;
}

// Sends raw bytes on a new connection and reads the answer until the server closes.
inline HttpReply rawExchange(quint16 port, const std::string &request, int timeoutMs = 5000)
{
    const int fd = connectTo(port, timeoutMs);
    if (fd < 0)
        return {};
    sendAll(fd, request);
    bool bClosed = false;
    const std::string raw = readUntilClosed(fd, &bClosed);
    ::close(fd);
    HttpReply r = parseReply(raw);
    r.bClosed = bClosed;
    return r;
}

inline HttpReply httpGet(quint16 port, const std::string &path, const std::string &extraHeaders = std::string(),
                         const std::string &method = "GET")
{
    return rawExchange(port, method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                                 extraHeaders + "\r\n");
}

// A copy of the demo championship in a temporary folder.
inline void copyDemo(const TempDir &dir)
{
    for (const auto &entry : std::filesystem::directory_iterator(ROL_DEMO_DIR))
        std::filesystem::copy_file(entry.path(), dir.path() / entry.path().filename());
}

} // namespace rol::test
