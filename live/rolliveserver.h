// The live results server: answers GET and HEAD for the pages and the JSON
// API of one championship folder, reading it through LiveStore. It runs on
// the thread that creates it (the GUI thread in the main program), which is
// also the thread that opens and closes competitions, so the lock of an open
// competition is always taken on a competition that exists.
//
// Qt HttpServer 6.4 offers no bound on the size or number of header lines,
// no timeout for a request that is sent slowly or never finished, and no
// limit of connections; this server therefore reads requests itself
// (ParseHttpRequest) on a QTcpServer and keeps every bound below.
#pragma once

#include "live/rollivehttp.h"
#include "live/rollivestore.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTcpServer;
class _Championship;
class QTcpSocket;
class QTimer;

namespace rol::live {

struct LiveLimits {
    HttpLimits http;
    int maxConnections = 200;         // open connections in all
    int maxConnectionsPerClient = 16; // per client address
    double requestsPerSecond = 10.0;  // per client address, on average ...
    double requestBurst = 40.0;       // ... with this many at once
    int requestTimeoutMs = 10000;     // from the first byte of a request to its end
    int idleTimeoutMs = 30000;        // a kept-alive connection without requests
    int maxRequestsPerConnection = 1000;
    qint64 maxPendingWriteBytes = 4 * 1024 * 1024; // a client that does not read is dropped
};

class LiveServer : public QObject
{
    Q_OBJECT
public:
    // Competitions that pChampionship (default: the program's one) has open
    // are read under their lock.
    explicit LiveServer(const QString &folder, QObject *parent = nullptr, _Championship *pChampionship = nullptr);
    ~LiveServer() override;

    void setLimits(const LiveLimits &limits) { m_limits = limits; }
    const LiveLimits &limits() const { return m_limits; }

    // Listens on 127.0.0.1, or on every IPv4 address of the computer with
    // bLan; port 0 takes a free one. False with the reason in *pError.
    bool start(bool bLan, quint16 port, QString *pError = nullptr);
    void stop();
    bool isRunning() const;
    quint16 port() const;
    bool isLan() const { return m_bLan; }
    // The address to open: http://127.0.0.1:P/ or, on the local network,
    // with the computer's first network address.
    QString address() const;
    // The computer's IPv4 addresses on running, non-loopback interfaces.
    static QStringList networkAddresses();

    LiveStore &store() { return m_store; }
    int connectionCount() const { return m_connections.size(); }

private:
    struct Connection;
    struct Bucket {
        double tokens = 0;
        qint64 lastMs = 0;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void onDisconnected(QTcpSocket *socket);
    void sweep();
    void refuse(QTcpSocket *socket, int status);
    bool takeToken(const QString &client);
    // Answers one request; false when the connection is to be closed.
    bool answer(Connection &conn, const HttpRequest &request);
    void sendError(Connection &conn, int status);
    void send(QTcpSocket *socket, int status, const char *contentType, const std::string &body, bool bHead,
              const QByteArray &extraHeaders, bool bClose);

    LiveStore m_store;
    LiveLimits m_limits;
    std::unique_ptr<QTcpServer> m_server;
    QTimer *m_sweepTimer = nullptr;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_connections;
    QHash<QString, int> m_perClient;
    QHash<QString, Bucket> m_buckets;
    QElapsedTimer m_clock;
    bool m_bLan = false;
};

} // namespace rol::live
