#include "live/rolliveserver.h"

#include "live/rollivetext.h"

#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace rol::live {

namespace {

constexpr const char *kPageSecurity =
    "Content-Security-Policy: default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'\r\n";

constexpr const char *kHtml = "text/html; charset=utf-8";
constexpr const char *kJson = "application/json; charset=utf-8";
constexpr const char *kText = "text/plain; charset=utf-8";

// A competition number in a path: 1 to 3 digits, no leading zero.
bool parseNumber(const std::string &text, int &number)
{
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
    if (s.compare(0, p.size(), p) != 0)
        return false;
    rest = s.substr(p.size());
    return true;
}

// Whether If-None-Match names the entity tag (a list, weak tags, or "*").
bool etagMatches(const std::string &ifNoneMatch, const std::string &etag)
{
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

} // namespace

struct LiveServer::Connection {
    QTcpSocket *socket = nullptr;
    QString client;
    QByteArray buffer;
    qint64 requestStartMs = -1; // first byte of the request being read
    qint64 lastActivityMs = 0;
    int cntRequests = 0;
    bool bClosing = false;
};

LiveServer::LiveServer(const QString &folder, QObject *parent, _Championship *pChampionship)
    : QObject(parent)
    , m_store(folder.toStdString(), pChampionship)
{
    m_clock.start();
}

LiveServer::~LiveServer()
{
    stop();
}

bool LiveServer::start(bool bLan, quint16 port, QString *pError)
{
    stop();
    m_server = std::make_unique<QTcpServer>();
    m_server->setMaxPendingConnections(64);
    // A crowd of phones connecting at once must not overflow the kernel's
    // queue: connections beyond it hang in the handshake for seconds.
    m_server->setListenBacklogSize(1024);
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
    const QHostAddress address = bLan ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(QHostAddress::LocalHost);
    if (!m_server->listen(address, port)) {
        if (pError)
            *pError = m_server->errorString();
        m_server.reset();
        return false;
    }
    m_bLan = bLan;
    m_store.refresh(std::chrono::milliseconds(0));
    if (!m_sweepTimer) {
        m_sweepTimer = new QTimer(this);
        m_sweepTimer->setInterval(500);
        connect(m_sweepTimer, &QTimer::timeout, this, &LiveServer::sweep);
    }
    m_sweepTimer->start();
    return true;
}

void LiveServer::stop()
{
    if (m_sweepTimer)
        m_sweepTimer->stop();
    if (m_server) {
        m_server->close();
        m_server.reset();
    }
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

QStringList LiveServer::networkAddresses()
{
    QStringList list;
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
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    const std::string body = std::to_string(status) + " " + HttpReason(status) + "\n";
    send(socket, status, kText, body, false, QByteArrayLiteral("Retry-After: 2\r\n"), true);
    socket->disconnectFromHost();
    // A peer that neither reads nor closes is not waited for.
    QTimer::singleShot(2000, socket, [socket] { socket->abort(); });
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
        if (m_connections.size() >= m_limits.maxConnections ||
            m_perClient.value(client) >= m_limits.maxConnectionsPerClient) {
            refuse(socket, 503);
            continue;
        }
        auto conn = std::make_shared<Connection>();
        conn->socket = socket;
        conn->client = client;
        conn->lastActivityMs = m_clock.elapsed();
        m_connections.insert(socket, conn);
        m_perClient[client] += 1;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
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
        if (--m_perClient[client] <= 0)
            m_perClient.remove(client);
    }
    socket->deleteLater();
}

bool LiveServer::takeToken(const QString &client)
{
    const qint64 now = m_clock.elapsed();
    auto it = m_buckets.find(client);
    if (it == m_buckets.end())
        it = m_buckets.insert(client, Bucket{m_limits.requestBurst, now});
    Bucket &b = it.value();
    b.tokens = std::min(m_limits.requestBurst, b.tokens + (now - b.lastMs) * m_limits.requestsPerSecond / 1000.0);
    b.lastMs = now;
    if (b.tokens < 1.0)
        return false;
    b.tokens -= 1.0;
    return true;
}

void LiveServer::onReadyRead(QTcpSocket *socket)
{
    const auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    std::shared_ptr<Connection> conn = it.value();
    if (conn->bClosing) {
        socket->readAll(); // what follows a refused request is not read
        return;
    }
    const qint64 now = m_clock.elapsed();
    conn->lastActivityMs = now;
    // Never hold more than one request's worth (and a little) in memory.
    const qint64 room = static_cast<qint64>(m_limits.http.maxRequestBytes) + 1 - conn->buffer.size();
    if (room > 0)
        conn->buffer += socket->read(room);
    if (conn->requestStartMs < 0 && !conn->buffer.isEmpty())
        conn->requestStartMs = now;

    while (!conn->bClosing && !conn->buffer.isEmpty()) {
        HttpRequest request;
        const HttpParseResult r =
            ParseHttpRequest(std::string_view(conn->buffer.constData(), static_cast<std::size_t>(conn->buffer.size())),
                             m_limits.http, request);
        if (r.state == HttpParse::Incomplete)
            break;
        if (r.state == HttpParse::Bad) {
            sendError(*conn, r.status);
            break;
        }
        conn->buffer.remove(0, static_cast<qsizetype>(r.consumed));
        conn->requestStartMs = conn->buffer.isEmpty() ? -1 : now;
        ++conn->cntRequests;
        if (!takeToken(conn->client)) {
            sendError(*conn, 429);
            break;
        }
        if (!answer(*conn, request))
            break;
        if (socket->bytesToWrite() > m_limits.maxPendingWriteBytes) {
            conn->bClosing = true;
            socket->abort();
            return;
        }
    }
    // Pipelined requests beyond the buffer are read once this one is answered.
    if (!conn->bClosing && socket->bytesAvailable() > 0 &&
        conn->buffer.size() < qsizetype(m_limits.http.maxRequestBytes))
        QTimer::singleShot(0, this, [this, socket] { onReadyRead(socket); });
}

void LiveServer::sweep()
{
    const qint64 now = m_clock.elapsed();
    const auto connections = m_connections;
    for (const std::shared_ptr<Connection> &conn : connections) {
        if (conn->bClosing)
            continue;
        if (conn->requestStartMs >= 0 && now - conn->requestStartMs > m_limits.requestTimeoutMs)
            sendError(*conn, 408);
        else if (conn->requestStartMs < 0 && now - conn->lastActivityMs > m_limits.idleTimeoutMs)
            conn->socket->disconnectFromHost();
    }
    // Buckets that are full again carry no information.
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
        if ((now - it.value().lastMs) * m_limits.requestsPerSecond / 1000.0 + it.value().tokens >=
            m_limits.requestBurst)
            it = m_buckets.erase(it);
        else
            ++it;
    }
}

void LiveServer::sendError(Connection &conn, int status)
{
    conn.bClosing = true;
    conn.buffer.clear();
    const std::string body = std::to_string(status) + " " + HttpReason(status) + "\n";
    QByteArray extra;
    if (status == 405)
        extra = "Allow: GET, HEAD\r\n";
    else if (status == 429 || status == 503)
        extra = "Retry-After: 1\r\n";
    send(conn.socket, status, kText, body, false, extra, true);
    conn.socket->disconnectFromHost();
    QTcpSocket *socket = conn.socket;
    QTimer::singleShot(2000, socket, [socket] { socket->abort(); });
}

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
    socket->write(head);
    if (!bHead && status != 304 && !body.empty())
        socket->write(body.data(), static_cast<qint64>(body.size()));
}

bool LiveServer::answer(Connection &conn, const HttpRequest &request)
{
    const bool bHead = request.method == "HEAD";
    const bool bClose = !request.keepAlive() || conn.cntRequests >= m_limits.maxRequestsPerConnection;
    const std::string &path = request.path;
    const std::string ifNoneMatch = request.header("if-none-match");

    auto sendDoc = [&](const LiveDoc &doc, const char *type, const QByteArray &extra) {
        QByteArray headers = "ETag: " + QByteArray::fromStdString(doc.etag) + "\r\nCache-Control: no-cache\r\n" + extra;
        const int status = etagMatches(ifNoneMatch, doc.etag) ? 304 : 200;
        send(conn.socket, status, type, doc.body, bHead, headers, bClose);
    };
    auto sendPage = [&](const std::string &html) {
        send(conn.socket, 200, kHtml, html, bHead, QByteArray("Cache-Control: no-cache\r\n") + kPageSecurity, bClose);
    };
    const QByteArray api = "Access-Control-Allow-Origin: *\r\n";

    std::string rest;
    int number = 0;
    bool bFound = true;
    if (path == "/live.css") {
        send(conn.socket, 200, "text/css; charset=utf-8", StyleSheet(), bHead, "Cache-Control: max-age=300\r\n",
             bClose);
    } else if (path == "/live.js") {
        send(conn.socket, 200, "text/javascript; charset=utf-8", PollScript(), bHead, "Cache-Control: max-age=300\r\n",
             bClose);
    } else {
        m_store.refresh();
        if (path == "/" || path == "/index.html") {
            sendPage(PageHtml(m_store.indexTitle(), m_store.indexBody().body, "/live/index", m_store.indexBody().etag,
                              false));
        } else if (path == "/live/index") {
            sendDoc(m_store.indexBody(), kHtml, kPageSecurity);
        } else if (path == "/api/championship") {
            sendDoc(m_store.indexJson(), kJson, api);
        } else if (hasPrefix(path, "/c/", rest) && parseNumber(rest, number) && m_store.competition(number)) {
            const LiveCompetitionDocs &docs = *m_store.competition(number);
            sendPage(PageHtml(docs.title, docs.body.body, "/live/c/" + rest, docs.body.etag, docs.bSecondLanguage));
        } else if (hasPrefix(path, "/live/c/", rest) && parseNumber(rest, number) && m_store.competition(number)) {
            sendDoc(m_store.competition(number)->body, kHtml, kPageSecurity);
        } else if (hasPrefix(path, "/api/competition/", rest) && parseNumber(rest, number) &&
                   m_store.competition(number)) {
            sendDoc(m_store.competition(number)->json, kJson, api);
        } else {
            bFound = false;
        }
    }
    if (!bFound) {
        const std::string body = "404 Not Found\n";
        send(conn.socket, 404, kText, body, bHead, QByteArray(), bClose);
    }
    if (bClose) {
        conn.bClosing = true;
        conn.socket->disconnectFromHost();
        return false;
    }
    return true;
}

} // namespace rol::live
