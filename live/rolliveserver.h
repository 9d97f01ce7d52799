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

// Bounds that keep any one client from holding the server. The per-address
// bounds are set for a crowd behind one address (a guest network's NAT):
// 300 phones that each poll once a second fit in them.
struct LiveLimits {
    HttpLimits http;
    int maxConnections = 3000;           // open connections in all
    int maxConnectionsPerClient = 700;   // per client address
    double connectionsPerSecond = 400.0; // new connections per client address, on average ...
    double connectionBurst = 700.0;      // ... with this many at once
    double requestsPerSecond = 450.0;    // requests per client address, on average ...
    double requestBurst = 900.0;         // ... with this many at once
    int requestTimeoutMs = 10000;        // from the first byte of a request to its end
    int idleTimeoutMs = 30000;           // a kept-alive connection without requests
    int writeTimeoutMs = 15000;          // unsent data not taken by the client for this long
    int closeTimeoutMs = 2000;           // a connection being closed is cut off after this
    int waitTimeoutMs = 25000;           // a held request is answered 304 after this
    int maxRequestsPerConnection = 1000;
    qint64 pauseWriteBytes = 64 * 1024;        // no further request is read while more is unsent
    qint64 maxPendingWriteBytes = 1024 * 1024; // a client that does not read is dropped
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
    // Requests held until their document changes.
    int waitingCount() const;

private:
    struct Connection;
    struct Bucket {
        double tokens = 0;
        qint64 lastMs = 0;
    };
    using Buckets = QHash<QString, Bucket>;

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void onBytesWritten(QTcpSocket *socket);
    void onDisconnected(QTcpSocket *socket);
    void onStoreTick();
    void sweep();
    void refuse(QTcpSocket *socket, int status);
    bool takeToken(Buckets &buckets, const QString &client, double rate, double burst);
    static void dropFullBuckets(Buckets &buckets, qint64 now, double rate, double burst);
    // Makes room for a client with fewer connections than the one with most.
    bool evictForNewcomer(const QString &client);
    // Answers one request; false when the connection is to be closed or waits.
    bool answer(Connection &conn, const HttpRequest &request);
    // Answers a held request when its document changed or its time is up.
    void finishWait(Connection &conn, bool bTimeUp);
    void sendError(Connection &conn, int status);
    // Asks the peer to close; the connection is cut off closeTimeoutMs later.
    void closeGracefully(Connection &conn);
    // Forgets the connection and cuts it off at once.
    void drop(QTcpSocket *socket);
    void send(QTcpSocket *socket, int status, const char *contentType, const std::string &body, bool bHead,
              const QByteArray &extraHeaders, bool bClose);

    LiveStore m_store;
    LiveLimits m_limits;
    std::unique_ptr<QTcpServer> m_server;
    QTimer *m_sweepTimer = nullptr;
    QHash<QTcpSocket *, std::shared_ptr<Connection>> m_connections;
    QHash<QString, int> m_perClient;
    Buckets m_buckets;     // requests
    Buckets m_connBuckets; // new connections
    QTimer *m_storeTimer = nullptr;
    uint64_t m_generation = 0;
    QElapsedTimer m_clock;
    bool m_bLan = false;
};

} // namespace rol::live
