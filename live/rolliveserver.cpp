/*
 * A single-threaded Qt HTTP server for the LiveStore's pages, sections and JSON documents.
 * onNewConnection admits sockets under per-address rate limits and total and per-address caps;
 * onReadyRead buffers bytes, parses requests with ParseHttpRequest, and answer() routes each to a
 * document, sending 200, 304 or 404, or holding it for long polling. Two timers drive the rest:
 * onStoreTick refreshes the store and releases held requests when its generation changes, and
 * sweep enforces the close, write, wait, request and idle timeouts. Connections live in
 * m_connections keyed by socket, with m_perClient counting them per address; outside stop(),
 * removal goes through onDisconnected so both stay in step.
 */
#include "live/rolliveserver.h"

#include "live/rollivetext.h"

#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace rol::live {

namespace {

// Ends in CRLF so it can be appended straight into a header block; only routes marked bPage, and
// every released long poll, get it.
constexpr const char *kPageSecurity =
    "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'\r\n";

constexpr const char *kHtml = "text/html; charset=utf-8";
constexpr const char *kJson = "application/json; charset=utf-8";
constexpr const char *kText = "text/plain; charset=utf-8";

// A competition number in a path: 1 to 3 digits, no leading zero.
bool parseNumber(const std::string &text, int &number)
{
    // Accepts 1 to 999: "0", "01", "1000" and "1a" fail, and three digits cannot overflow atoi.
    if (text.empty() || text.size() > 3 || text[0] == '0')
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    number = std::atoi(text.c_str());
    return true;
}

bool hasPrefix(const std::string &s, const char *prefix, std::string &rest)
{
    const std::string p(prefix);
    // A shorter s compares unequal, and rest is only set on a match.
    if (s.compare(0, p.size(), p) != 0)
        return false;
    rest = s.substr(p.size());
    return true;
}

// Whether If-None-Match names the entity tag (a list, weak tags, or "*").
bool etagMatches(const std::string &ifNoneMatch, const std::string &etag)
{
    // Each comma-separated item is trimmed and loses a "W/" prefix, so W/"x" matches "x"; "*"
    // matches any tag. pos may equal the size, so a last empty item is still checked before pos
    // passes the end.
    if (ifNoneMatch.empty())
        return false;
    std::size_t pos = 0;
    while (pos <= ifNoneMatch.size()) {
        std::size_t comma = ifNoneMatch.find(',', pos);
        if (comma == std::string::npos)
            comma = ifNoneMatch.size();
        std::string tag = ifNoneMatch.substr(pos, comma - pos);
        tag.erase(0, tag.find_first_not_of(" \t"));
        tag.erase(tag.find_last_not_of(" \t") + 1);
        if (tag.compare(0, 2, "W/") == 0)
            tag.erase(0, 2);
        if (tag == "*" || tag == etag)
            return true;
        pos = comma + 1;
    }
    return false;
}

// A small page for a visitor refused for load: it asks again by itself.
std::string refusalPage(int status)
{
    // The three-second refresh matches the Retry-After of 3 that refuse() sends.
    return std::string("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                       "<meta http-equiv=\"refresh\" content=\"3\"><title>") +
           std::to_string(status) + " " + HttpReason(status) +
           "</title></head><body><p>Zu viele Besucher gerade &ndash; die Seite l&auml;dt in 3 Sekunden neu.</p>"
           "<p>Too many visitors right now &ndash; this page reloads in 3 seconds.</p></body></html>\n";
}

// Whether Accept-Encoding names gzip without refusing it by "q=0".
bool acceptsGzip(const HttpRequest &request)
{
    std::string accept = request.header("accept-encoding");
    for (char &c : accept)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    accept.erase(std::remove_if(accept.begin(), accept.end(), [](char c) { return c == ' ' || c == '\t'; }),
                 accept.end());
    std::size_t pos = 0;
    while (pos <= accept.size()) {
        std::size_t comma = accept.find(',', pos);
        if (comma == std::string::npos)
            comma = accept.size();
        const std::string item = accept.substr(pos, comma - pos);
        pos = comma + 1;
        const std::size_t semi = item.find(';');
        if (item.substr(0, semi) != "gzip")
            continue;
        if (semi == std::string::npos)
            return true;
        const std::string param = item.substr(semi + 1);
        return !(param.compare(0, 2, "q=") == 0 && param.find_first_not_of("0.", 2) == std::string::npos);
    }
    return false;
}

// Lets the process hold a descriptor for every connection allowed.
void raiseDescriptorLimit(int maxConnections)
{
    rlimit rl{};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0)
        return;
    // Two descriptors per connection plus 256 to spare: 1000 connections ask for 2256. Only the
    // soft limit is raised, never past the hard limit, and a failure is ignored.
    const rlim_t wanted = static_cast<rlim_t>(maxConnections) * 2 + 256;
    if (rl.rlim_cur == RLIM_INFINITY || rl.rlim_cur >= wanted)
        return;
    rl.rlim_cur = rl.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, rl.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &rl);
}

} // namespace

// Held through shared_ptr so that loops over a copy of m_connections keep each one alive while
// onDisconnected erases it from the map.
struct LiveServer::Connection {
    QTcpSocket *socket = nullptr;
    QString client;
    QByteArray buffer;
    qint64 requestStartMs = -1; // first byte of the request being read
    qint64 lastActivityMs = 0;
    qint64 stallSinceMs = -1; // unsent data waiting since
    qint64 closeSinceMs = -1; // asked to close at
    // Counts parsed requests; answer() closes once it reaches maxRequestsPerConnection.
    int cntRequests = 0;
    // Set by closeGracefully; from then on input is discarded and nothing more is answered.
    bool bClosing = false;
    // A held request (long polling): answered when the document at waitPath
    // no longer has the entity tag waitEtag, or with 304 when the time is up.
    std::string waitPath;
    std::string waitEtag;
    qint64 waitSinceMs = -1;
    bool bWaitGzip = false;
    bool bWaitClose = false;
    bool waiting() const { return waitSinceMs >= 0; }
};

LiveServer::LiveServer(const QString &folder, QObject *parent, _Championship *pChampionship)
    : QObject(parent)
    , m_store(folder.toStdString(), pChampionship)
{
    // Every millisecond timestamp in Connection and the buckets is elapsed time on this clock.
    m_clock.start();
}

LiveServer::~LiveServer()
{
    stop();
}

bool LiveServer::start(bool bLan, quint16 port, QString *pError)
{
    // A restart first closes the old listener and aborts every connection.
    stop();
    raiseDescriptorLimit(m_limits.maxConnections);
    m_server = std::make_unique<QTcpServer>();
    m_server->setMaxPendingConnections(256);
    // A crowd of phones connecting at once must not overflow the kernel's
    // queue: connections beyond it hang in the handshake for seconds.
    m_server->setListenBacklogSize(4096);
    connect(m_server.get(), &QTcpServer::newConnection, this, &LiveServer::onNewConnection);
    // QTcpServer stops accepting after an accept error (no descriptors left,
    // for one); take up accepting again shortly instead of going deaf.
    connect(m_server.get(), &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError error) {
        qWarning("live results: accept failed (%d)", int(error));
        QTimer::singleShot(200, this, [this] {
            if (m_server)
                m_server->resumeAccepting();
        });
    });
    // With bLan, all IPv4 interfaces; otherwise only the loopback address.
    const QHostAddress address = bLan ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::LocalHost);
    if (!m_server->listen(address, port)) {
        if (pError)
            *pError = m_server->errorString();
        m_server.reset();
        return false;
    }
    m_bLan = bLan;
    m_store.refresh(std::chrono::milliseconds(0));
    // Taken after this refresh so that onStoreTick reacts only to later changes.
    m_generation = m_store.generation();
    // Both timers are created once, parented to this, and reused by each later start().
    if (!m_sweepTimer) {
        m_sweepTimer = new QTimer(this);
        m_sweepTimer->setInterval(250);
        connect(m_sweepTimer, &QTimer::timeout, this, &LiveServer::sweep);
        // The folder is looked at even when no request comes, so that held
        // requests learn of a change at once.
        m_storeTimer = new QTimer(this);
        m_storeTimer->setInterval(200);
        connect(m_storeTimer, &QTimer::timeout, this, &LiveServer::onStoreTick);
    }
    m_sweepTimer->start();
    m_storeTimer->start();
    return true;
}

void LiveServer::stop()
{
    if (m_sweepTimer)
        m_sweepTimer->stop();
    if (m_storeTimer)
        m_storeTimer->stop();
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
    // The map and the per-address counts are cleared here because, once disconnect(this) has run,
    // no onDisconnected comes for these sockets; the copy keeps each Connection alive through the
    // loop.
    const auto connections = m_connections;
    m_connections.clear();
    m_perClient.clear();
    for (auto it = connections.begin(); it != connections.end(); ++it) {
        QTcpSocket *socket = it.key();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

bool LiveServer::isRunning() const
{
    return m_server && m_server->isListening();
}

quint16 LiveServer::port() const
{
    return isRunning() ? m_server->serverPort() : 0;
}

int LiveServer::waitingCount() const
{
    int n = 0;
    for (const auto &conn : m_connections)
        n += conn->waiting() ? 1 : 0;
    return n;
}

QStringList LiveServer::networkAddresses()
{
    QStringList list;
    // Only interfaces that are up, running and not loopback; their IPv4 addresses in interface
    // order.
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        const auto flags = iface.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                list << ip.toString();
        }
    }
    return list;
}

QString LiveServer::address() const
{
    if (!isRunning())
        return QString();
    // The first LAN address, or loopback when there is none or the server listens only locally.
    QString host = QStringLiteral("127.0.0.1");
    if (m_bLan) {
        const QStringList lan = networkAddresses();
        if (!lan.isEmpty())
            host = lan.first();
    }
    return QStringLiteral("http://%1:%2/").arg(host).arg(port());
}

void LiveServer::refuse(QTcpSocket *socket, int status)
{
    // A refused socket is never in m_connections, so it deletes itself on disconnect instead of
    // going through onDisconnected.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // Whatever the peer sends is not kept.
    socket->setReadBufferSize(1024);
    send(socket, status, kHtml, refusalPage(status), false, QByteArrayLiteral("Retry-After: 3\r\n"), true);
    socket->disconnectFromHost();
    // A peer that neither reads nor closes is not waited for.
    QTimer::singleShot(m_limits.closeTimeoutMs, socket, [socket] { socket->abort(); });
}

bool LiveServer::evictForNewcomer(const QString &client)
{
    QString heaviest;
    int most = 0;
    for (auto it = m_perClient.constBegin(); it != m_perClient.constEnd(); ++it) {
        if (it.value() > most) {
            most = it.value();
            heaviest = it.key();
        }
    }
    // Only when the heaviest address has at least two more connections than the newcomer: newcomer
    // 0 and heaviest 1 gives no eviction, heaviest 2 gives one, after which the newcomer still has
    // no more than the heaviest.
    if (most <= m_perClient.value(client) + 1)
        return false;
    // A connection of the address with most: one that only waits, if any.
    QTcpSocket *victim = nullptr;
    for (auto it = m_connections.constBegin(); it != m_connections.constEnd(); ++it) {
        if (it.value()->client != heaviest)
            continue;
        victim = it.key();
        // Prefers a connection with no partly read request; otherwise the last of that address
        // found.
        if (it.value()->requestStartMs < 0)
            break;
    }
    if (!victim)
        return false;
    // drop removes the victim at once, so the count the caller compared falls by one.
    drop(victim);
    return true;
}

void LiveServer::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        // Owned by the server, so that none outlives it.
        socket->setParent(this);
        const QString client = socket->peerAddress().toString();
        // The connection rate is checked first (429), then the capacity (503).
        if (!takeToken(m_connBuckets, client, m_limits.connectionsPerSecond, m_limits.connectionBurst)) {
            refuse(socket, 429);
            continue;
        }
        // A full server makes room for an address with fewer connections
        // than the one with most, so that no address can lock others out.
        if ((m_connections.size() >= m_limits.maxConnections && !evictForNewcomer(client)) ||
            m_perClient.value(client) >= m_limits.maxConnectionsPerClient) {
            refuse(socket, 503);
            continue;
        }
        // A request is never longer than this; what a client sends beyond it
        // stays with the kernel until the request before is answered.
        socket->setReadBufferSize(static_cast<qint64>(m_limits.http.maxRequestBytes) * 2);
        auto conn = std::make_shared<Connection>();
        conn->socket = socket;
        conn->client = client;
        conn->lastActivityMs = m_clock.elapsed();
        m_connections.insert(socket, conn);
        m_perClient[client] += 1;
        // Each handler looks the socket up in m_connections first, so a signal for a removed
        // socket does nothing.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { onBytesWritten(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        // Bytes that arrived before readyRead was connected would give no signal, so they are read
        // now.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void LiveServer::onDisconnected(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it != m_connections.end()) {
        const QString client = it.value()->client;
        m_connections.erase(it);
        // The address is forgotten when its count reaches zero, so m_perClient only holds
        // addresses with live connections.
        if (--m_perClient[client] <= 0)
            m_perClient.remove(client);
    }
    socket->deleteLater();
}

void LiveServer::drop(QTcpSocket *socket)
{
    // Disconnected first, so abort's disconnected signal does not run onDisconnected a second
    // time.
    socket->disconnect(this);
    onDisconnected(socket);
    socket->abort();
}

void LiveServer::closeGracefully(Connection &conn)
{
    // Only the first request to close sets the time, so sweep's close timeout is not restarted.
    if (conn.closeSinceMs < 0)
        conn.closeSinceMs = m_clock.elapsed();
    conn.bClosing = true;
    conn.buffer.clear();
    // Clearing the buffer and the wait stops any further parsing or release for this connection.
    conn.waitSinceMs = -1;
    // May report the disconnection (and forget conn) right away.
    conn.socket->disconnectFromHost();
}

// A token bucket per address: a new address starts full at burst, refills at rate per second up to
// burst, and each admission takes one token. With rate 2 and an empty bucket, 1500 ms later it
// holds 3.
bool LiveServer::takeToken(Buckets &buckets, const QString &client, double rate, double burst)
{
    const qint64 now = m_clock.elapsed();
    auto it = buckets.find(client);
    if (it == buckets.end())
        it = buckets.insert(client, Bucket{burst, now});
    Bucket &b = it.value();
    b.tokens = std::min(burst, b.tokens + (now - b.lastMs) * rate / 1000.0);
    b.lastMs = now;
    if (b.tokens < 1.0)
        return false;
    b.tokens -= 1.0;
    return true;
}

void LiveServer::dropFullBuckets(Buckets &buckets, qint64 now, double rate, double burst)
{
    // Buckets that are full again carry no information.
    for (auto it = buckets.begin(); it != buckets.end();) {
        // A bucket that would be full by now behaves exactly like a new one, so erasing it changes
        // nothing.
        if ((now - it.value().lastMs) * rate / 1000.0 + it.value().tokens >= burst)
            it = buckets.erase(it);
        else
            ++it;
    }
}

void LiveServer::onReadyRead(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    std::shared_ptr<Connection> conn = it.value();
    if (conn->bClosing) {
        // The bytes are read and dropped so that they neither pile up nor are answered.
        socket->readAll(); // what follows a refused request is not read
        return;
    }
    // A held request is answered first; a client that does not take its
    // answers gets no further ones read.
    if (conn->waiting() || socket->bytesToWrite() > m_limits.pauseWriteBytes)
        return;
    const qint64 now = m_clock.elapsed();
    conn->lastActivityMs = now;
    // Never hold more than one request's worth (and a little) in memory.
    const qint64 room = static_cast<qint64>(m_limits.http.maxRequestBytes) + 1 - conn->buffer.size();
    if (room > 0)
        conn->buffer += socket->read(room);
    // The request timeout counts from the first buffered byte of a request.
    if (conn->requestStartMs < 0 && !conn->buffer.isEmpty())
        conn->requestStartMs = now;

    while (!conn->bClosing && !conn->waiting() && !conn->buffer.isEmpty()) {
        HttpRequest request;
        const HttpParseResult r =
            ParseHttpRequest(std::string_view(conn->buffer.constData(), static_cast<std::size_t>(conn->buffer.size())),
                             m_limits.http, request);
        if (r.state == HttpParse::Incomplete)
            break;
        if (r.state == HttpParse::Bad) {
            sendError(*conn, r.status);
            return;
        }
        conn->buffer.remove(0, static_cast<qsizetype>(r.consumed));
        // Bytes left after a request start the next one's timer now.
        conn->requestStartMs = conn->buffer.isEmpty() ? -1 : now;
        ++conn->cntRequests;
        // The rate applies to parsed requests: one over it gets 429 and the connection closes.
        if (!takeToken(m_buckets, conn->client, m_limits.requestsPerSecond, m_limits.requestBurst)) {
            sendError(*conn, 429);
            return;
        }
        // false means the request is held or the connection is closing, and no further request is
        // parsed.
        if (!answer(*conn, request))
            break;
        if (socket->bytesToWrite() > m_limits.pauseWriteBytes)
            break; // read on once the client has taken it (onBytesWritten)
    }
    // Sending and closing can report the disconnection at once and remove the connection.
    if (!m_connections.contains(socket))
        return;
    if (socket->bytesToWrite() > m_limits.maxPendingWriteBytes) {
        drop(socket);
        return;
    }
    // Pipelined requests beyond the buffer are read once this one is answered.
    if (!conn->bClosing && !conn->waiting() && socket->bytesAvailable() > 0 &&
        socket->bytesToWrite() <= m_limits.pauseWriteBytes &&
        conn->buffer.size() < qsizetype(m_limits.http.maxRequestBytes))
        QTimer::singleShot(0, this, [this, socket] { onReadyRead(socket); });
}

void LiveServer::onBytesWritten(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    Connection &conn = *it.value();
    // A trickle does not count: the answers must be taken whole in time.
    if (socket->bytesToWrite() == 0) {
        conn.stallSinceMs = -1;
        conn.lastActivityMs = m_clock.elapsed();
    }
    // Resumes reading that onReadyRead paused for a full output queue.
    if (!conn.bClosing && !conn.waiting() && socket->bytesToWrite() <= m_limits.pauseWriteBytes &&
        (socket->bytesAvailable() > 0 || !conn.buffer.isEmpty()))
        QTimer::singleShot(0, this, [this, socket] { onReadyRead(socket); });
}

void LiveServer::onStoreTick()
{
    // Runs every 200 ms; finishWait compares the tags itself, so a held request whose document did
    // not change stays held.
    m_store.refresh(std::chrono::milliseconds(0));
    if (m_store.generation() == m_generation)
        return;
    m_generation = m_store.generation();
    // A copy, since finishWait may close a connection and remove it from the map.
    const auto connections = m_connections;
    for (const std::shared_ptr<Connection> &conn : connections) {
        if (conn->waiting() && m_connections.contains(conn->socket))
            finishWait(*conn, false);
    }
}

void LiveServer::sweep()
{
    // Runs every 250 ms, so each timeout is only as fine as that.
    const qint64 now = m_clock.elapsed();
    const auto connections = m_connections;
    for (const std::shared_ptr<Connection> &conn : connections) {
        QTcpSocket *socket = conn->socket;
        if (!m_connections.contains(socket))
            continue;
        // Every close has a bound: a peer that neither reads the rest nor closes is cut off.
        if (conn->bClosing) {
            if (conn->closeSinceMs < 0)
                conn->closeSinceMs = now;
            else if (now - conn->closeSinceMs > m_limits.closeTimeoutMs)
                drop(socket);
            continue;
        }
        // A client that does not take what is sent loses its connection.
        if (socket->bytesToWrite() > 0) {
            if (conn->stallSinceMs < 0)
                conn->stallSinceMs = now;
            if (socket->bytesToWrite() > m_limits.maxPendingWriteBytes ||
                now - conn->stallSinceMs > m_limits.writeTimeoutMs) {
                drop(socket);
                continue;
            }
        } else {
            conn->stallSinceMs = -1;
        }
        // A held request is exempt from the request and idle timeouts; at waitTimeoutMs it gets
        // 304.
        if (conn->waiting()) {
            if (now - conn->waitSinceMs > m_limits.waitTimeoutMs)
                finishWait(*conn, true);
        } else if (conn->requestStartMs >= 0 && now - conn->requestStartMs > m_limits.requestTimeoutMs) {
            sendError(*conn, 408);
        } else if (conn->requestStartMs < 0 && now - conn->lastActivityMs > m_limits.idleTimeoutMs) {
            closeGracefully(*conn);
        }
    }
    // Each sweep drops buckets that have refilled.
    dropFullBuckets(m_buckets, now, m_limits.requestsPerSecond, m_limits.requestBurst);
    dropFullBuckets(m_connBuckets, now, m_limits.connectionsPerSecond, m_limits.connectionBurst);
}

void LiveServer::sendError(Connection &conn, int status)
{
    // Load refusals get the HTML page that reloads itself; other errors a plain "NNN Reason" line.
    // Every error closes the connection.
    const bool bLoad = status == 429 || status == 503;
    const std::string body = bLoad ? refusalPage(status) : std::to_string(status) + " " + HttpReason(status) + "\n";
    QByteArray extra;
    if (status == 405)
        extra = "Allow: GET, HEAD\r\n";
    else if (bLoad)
        extra = "Retry-After: 1\r\n";
    send(conn.socket, status, bLoad ? kHtml : kText, body, false, extra, true);
    closeGracefully(conn);
}

// Builds the whole response in one buffer and writes it once. A 304 has no Content-Type,
// Content-Length or body; a HEAD answer has the length of the body it would carry but no body.
// Each line of extraHeaders must end in CRLF.
void LiveServer::send(QTcpSocket *socket, int status, const char *contentType, const std::string &body, bool bHead,
                      const QByteArray &extraHeaders, bool bClose)
{
    QByteArray head;
    head.reserve(512);
    head += "HTTP/1.1 " + QByteArray::number(status) + " " + HttpReason(status) + "\r\n";
    head += "Server: rinkscore-live\r\n";
    if (status != 304) {
        head += QByteArray("Content-Type: ") + contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(static_cast<qulonglong>(body.size())) + "\r\n";
    }
    head += "X-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer\r\nX-Frame-Options: DENY\r\n";
    head += extraHeaders;
    head += bClose ? "Connection: close\r\n\r\n" : "\r\n";
    if (!bHead && status != 304 && !body.empty())
        head.append(body.data(), static_cast<qsizetype>(body.size()));
    socket->write(head);
}

namespace {

struct Route {
    // A null doc means no route, and the caller answers 404.
    const LiveDoc *doc = nullptr;
    const char *type = nullptr;
    bool bPage = false;     // a whole page: its security policy
    bool bApi = false;      // readable from other origins
    bool bStatic = false;   // style sheet and script: cached a while
    bool bWaitable = false; // may be held until it changes
};

// Examples: "/c/12" is competition 12's page, "/live/s/3-final" its section "final" (the key is
// everything after the first dash), "/c/012" matches nothing.
Route route(LiveStore &store, const std::string &path)
{
    Route r;
    std::string rest;
    int number = 0;
    if (path == "/live.css") {
        r = {&StyleSheetDoc(), "text/css; charset=utf-8", false, false, true, false};
    } else if (path == "/live.js") {
        r = {&ScriptDoc(), "text/javascript; charset=utf-8", false, false, true, false};
    } else if (path == "/" || path == "/index.html") {
        r = {&store.indexPage(), kHtml, true, false, false, false};
    } else if (path == "/live/index") {
        r = {&store.indexBody(), kHtml, true, false, false, true};
    } else if (path == "/api/championship") {
        r = {&store.indexJson(), kJson, false, true, false, false};
    } else if (hasPrefix(path, "/c/", rest) && parseNumber(rest, number) && store.competition(number)) {
        r = {&store.competition(number)->page, kHtml, true, false, false, false};
    } else if (hasPrefix(path, "/live/c/", rest) && parseNumber(rest, number) && store.competition(number)) {
        r = {&store.competition(number)->body, kHtml, true, false, false, true};
    } else if (hasPrefix(path, "/live/s/", rest)) {
        // A section: /live/s/N-KEY
        const std::size_t dash = rest.find('-');
        if (dash != std::string::npos && parseNumber(rest.substr(0, dash), number) && store.competition(number)) {
            const auto &sections = store.competition(number)->sections;
            const auto it = sections.find(rest.substr(dash + 1));
            if (it != sections.end())
                r = {&it->second, kHtml, true, false, false, true};
        }
    } else if (hasPrefix(path, "/api/competition/", rest) && parseNumber(rest, number) && store.competition(number)) {
        r = {&store.competition(number)->json, kJson, false, true, false, false};
    }
    return r;
}

bool wantsToWait(const HttpRequest &request)
{
    const std::string &q = request.query;
    // Matches "wait", "wait=..." or any "&wait" further on, so "&waiting" counts too.
    return q == "wait" || q.compare(0, 5, "wait=") == 0 || q.find("&wait") != std::string::npos;
}

} // namespace

// Returns true when the next pipelined request may be read now, false when this one is held or the
// connection is closing.
bool LiveServer::answer(Connection &conn, const HttpRequest &request)
{
    const bool bHead = request.method == "HEAD";
    const bool bClose = !request.keepAlive() || conn.cntRequests >= m_limits.maxRequestsPerConnection;
    const std::string ifNoneMatch = request.header("if-none-match");
    const bool bGzip = acceptsGzip(request);

    // The style sheet and script do not come from the store, so it is not refreshed for them.
    if (request.path != "/live.css" && request.path != "/live.js")
        m_store.refresh();
    const Route r = route(m_store, request.path);
    if (!r.doc) {
        send(conn.socket, 404, kText, "404 Not Found\n", bHead, QByteArray(), bClose);
    } else if (r.bWaitable && !bHead && wantsToWait(request) && etagMatches(ifNoneMatch, r.doc->etag)) {
        // Long polling: the answer goes out when the document changes.
        conn.waitPath = request.path;
        conn.waitEtag = r.doc->etag;
        conn.waitSinceMs = m_clock.elapsed();
        conn.bWaitGzip = bGzip;
        conn.bWaitClose = bClose;
        return false;
    } else {
        QByteArray headers = "ETag: " + QByteArray::fromStdString(r.doc->etag) + "\r\n";
        headers += r.bStatic ? "Cache-Control: max-age=300\r\n" : "Cache-Control: no-cache\r\n";
        if (r.bPage)
            headers += kPageSecurity;
        if (r.bApi)
            headers += "Access-Control-Allow-Origin: *\r\n";
        headers += "Vary: Accept-Encoding\r\n";
        // A matching tag takes precedence over gzip; the 304 carries no body.
        if (etagMatches(ifNoneMatch, r.doc->etag)) {
            send(conn.socket, 304, r.type, std::string(), bHead, headers, bClose);
        } else if (bGzip && !r.doc->gz.empty()) {
            send(conn.socket, 200, r.type, r.doc->gz, bHead, headers + "Content-Encoding: gzip\r\n", bClose);
        } else {
            send(conn.socket, 200, r.type, r.doc->body, bHead, headers, bClose);
        }
    }
    if (bClose) {
        closeGracefully(conn);
        return false;
    }
    return true;
}

void LiveServer::finishWait(Connection &conn, bool bTimeUp)
{
    // The path is routed again because the document may have gone (404) or changed.
    const Route r = route(m_store, conn.waitPath);
    // A store tick with an unchanged tag leaves the request held.
    if (!bTimeUp && r.doc && r.doc->etag == conn.waitEtag)
        return;
    conn.waitSinceMs = -1;
    conn.lastActivityMs = m_clock.elapsed();
    const bool bClose = conn.bWaitClose;
    if (!r.doc) {
        send(conn.socket, 404, kText, "404 Not Found\n", false, QByteArray(), bClose);
    } else {
        // kPageSecurity always fits: every route that can be held is a page.
        QByteArray headers = "ETag: " + QByteArray::fromStdString(r.doc->etag) +
                             "\r\nCache-Control: no-cache\r\nVary: Accept-Encoding\r\n" + kPageSecurity;
        if (r.doc->etag == conn.waitEtag)
            send(conn.socket, 304, r.type, std::string(), false, headers, bClose);
        else if (conn.bWaitGzip && !r.doc->gz.empty())
            send(conn.socket, 200, r.type, r.doc->gz, false, headers + "Content-Encoding: gzip\r\n", bClose);
        else
            send(conn.socket, 200, r.type, r.doc->body, false, headers, bClose);
    }
    if (bClose) {
        closeGracefully(conn);
        return;
    }
    // Requests the client sent behind the held one.
    QTcpSocket *socket = conn.socket;
    // onReadyRead read nothing further while the request was held, so what came behind it is read
    // now.
    if (socket->bytesAvailable() > 0 || !conn.buffer.isEmpty())
        QTimer::singleShot(0, this, [this, socket] { onReadyRead(socket); });
}

} // namespace rol::live
