// One remote controller link: a TCP client that connects to a remote
// controller and runs the conversation on its own worker thread until the
// controller ends it, the connection is lost or the link is disconnected.
// Two links run at once, one per controller number (1 and 2).
//
// The protocol has no authentication: the controller is trusted for where it
// sits in the network. The link only ever connects out, to the host and port
// the user chose; the default host is this computer's loopback name.
//
// The mapping, the adaptor and the championship must outlive the link.
// connect and disconnect of one link never run at once: the main window runs
// connect on a thread of its own (it waits for the controller) and
// disconnect on its own thread only after that thread has ended; log lines
// and state changes are reported from the worker thread through the given
// functions, which must be safe to call from any thread (cRemoteLogQueue is).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class _Championship;
class _Competition;
class ICompetitionData;
class ModelRemoteMgmr;

// Set while any link is connected; the main window refuses to close then.
bool ModelRemoteCtrl();

using RemoteLinkLog = std::function<void(int iController, const std::string &line)>;
using RemoteLinkState = std::function<void(int iController, bool bConnected)>;

// Log lines of the links, collected from the worker threads for whoever
// shows them (the window's timer, the command-line tool).
class cRemoteLogQueue
{
public:
    struct Entry {
        int iController;
        std::string line;
    };

    void push(int iController, const std::string &line);
    // Everything collected so far, oldest first; the queue is emptied.
    std::vector<Entry> take();
    // Waits up to timeout for at least one entry, then takes them all.
    std::vector<Entry> waitTake(std::chrono::milliseconds timeout);
    // A log function that appends to this queue.
    RemoteLinkLog sink();

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Entry> m_entries;
};

class cRemoteLink
{
public:
    // How long connect waits for the controller to accept the connection.
    static constexpr std::chrono::milliseconds ConnectTimeout{5000};

    cRemoteLink(int iController, ModelRemoteMgmr &mgmr, ICompetitionData &data, _Championship &championship,
                RemoteLinkLog log, RemoteLinkState state = {});
    // Disconnects.
    ~cRemoteLink();
    cRemoteLink(const cRemoteLink &) = delete;
    cRemoteLink &operator=(const cRemoteLink &) = delete;

    int controllerNo() const { return m_iController; }

    // Binds the competition's events to this link's controller number,
    // connects to host:port and starts the worker. False (with a reason in
    // *pError when given) when the link is connected already, the port is
    // not 1..65535 or no connection can be made; the link then stays
    // disconnected and binds nothing.
    bool connect(_Competition *pComp, const std::string &host, int iPort, std::string *pError = nullptr);
    // Unbinds the events, stops the worker and closes the connection.
    void disconnect();

    bool isConnected() const { return m_bConnected.load(); }
    // Waits until the worker has ended (or no worker runs); true when it has.
    bool waitUntilEnded(std::chrono::milliseconds timeout);

private:
    class SocketChannel;

    void worker(std::string peer);
    void markDisconnected();
    void log(const std::string &line) const;
    void joinWorker();

    const int m_iController;
    ModelRemoteMgmr &m_mgmr;
    ICompetitionData &m_data;
    _Championship &m_championship;
    RemoteLinkLog m_log;
    RemoteLinkState m_state;

    int m_fd = -1;
    bool m_bBound = false; // this link has bound events to its controller number
    std::thread m_thread;
    std::atomic<bool> m_bConnected{false};
    std::mutex m_endMutex;
    std::condition_variable m_endCv;
    bool m_bWorkerRunning = false;
};
