// Helpers of the remote link tests: competitions made to measure in a
// temporary championship folder, and a remote controller played by the test
// on a loopback socket. Every wait of the controller is bounded.
#pragma once

#include "config/roltexts.h"
#include "model/competition/rolcompetition.h"
#include "model/file/rolfile.h"
#include "platform/fixedstr.h"
#include "remote/rolremlink.h"
#include "support/competitionbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace rol::test {

struct CompSetup {
    std::string name = "Ladies";
    int kind = CK_Single;
    int method = CM_CIPA;
    std::vector<int> parts = {PART_SHORT, PART_LONG};
    int cntSkater = 4;
    int cntJudges = 3;
    int cntFigures = 0;
};

// Creates and saves a competition: competitors "Skater n" of nation "Nnn"
// (pairs get a partner "Partner n"), judges "Judge n" of nation "Gn" with an
// empty name for judge 2, figures 1.. with the variant 'l', and every
// skating order in competitor order except the short one, which is reversed.
inline void makeCompetition(const std::string &path, const CompSetup &setup)
{
    auto has = [&setup](int part) {
        return std::find(setup.parts.begin(), setup.parts.end(), part) != setup.parts.end();
    };
    CompetitionBuilder(setup.kind, setup.method)
        .titles("Cup", "Venue", "Date", setup.name)
        .parts(has(PART_COMP), has(PART_SHORT), has(PART_LONG), setup.cntFigures)
        .judges(setup.cntJudges)
        .competitors(setup.cntSkater)
        .fill([&setup](KDA &kda, Teilnehmer *tene) {
            for (int f = 0; f < setup.cntFigures; ++f) {
                kda.FigureNo[f] = static_cast<int16_t>(f + 1);
                kda.FigureVariant[f] = 'l';
            }
            for (int j = 0; j < setup.cntJudges; ++j) {
                if (j != 1)
                    rol::setField(kda.Judge[j].szName, "Judge Name " + std::to_string(j + 1));
                if (j != 1)
                    rol::setField(kda.Judge[j].szNation, "G" + std::to_string(j + 1));
            }
            rol::setField(kda.szReferee, "Referee");
            rol::setField(kda.szRefereeNat, "REF");
            for (int n = 0; n < setup.cntSkater; ++n) {
                rol::setField(tene[n].szName[0], "Skater " + std::to_string(n + 1));
                rol::setField(tene[n].szName[1], "Partner " + std::to_string(n + 1));
                rol::setField(tene[n].szNation[0], "N" + std::to_string(n + 1));
                for (int k = 0; k < 3; ++k) {
                    const bool bReversed = k == PART_SHORT - 1;
                    kda.SkatingOrder[k][n] = static_cast<int16_t>(bReversed ? setup.cntSkater - n : n + 1);
                }
            }
        })
        .write(path);
}

inline std::vector<std::string> readTextLines(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

using Millis = std::chrono::milliseconds;
constexpr Millis kWait{10000};

// The remote controller, played by the test: listens on 127.0.0.1 (any free
// port) and talks to the link that connects.
class LoopbackController
{
public:
    LoopbackController()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 4) != 0)
            throw std::runtime_error("cannot listen on the loopback address");
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~LoopbackController()
    {
        close();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    LoopbackController(const LoopbackController &) = delete;
    LoopbackController &operator=(const LoopbackController &) = delete;

    int port() const { return m_port; }

    bool accept(Millis timeout = kWait)
    {
        pollfd pfd{m_listen, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(timeout.count())) != 1)
            return false;
        m_fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_fd < 0)
            return false;
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return true;
    }

    bool send(const std::string &bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }
    // A command as the controller sends it: ended by CR (and LF unless told).
    bool sendLine(const std::string &line, bool bLf = true) { return send(line + (bLf ? "\r\n" : "\r")); }

    // The next line the link sent, which must end with CR LF; false on a
    // timeout or a closed connection.
    bool readLine(std::string &line, Millis timeout = kWait)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            const std::size_t end = m_buffer.find("\r\n");
            if (end != std::string::npos) {
                line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 2);
                return true;
            }
            if (!receive(deadline))
                return false;
        }
    }

    // Sends a command and reads cntLines answer lines; fewer when the link
    // does not send them in time.
    std::vector<std::string> ask(const std::string &command, int cntLines)
    {
        std::vector<std::string> lines;
        if (!sendLine(command))
            return lines;
        for (int i = 0; i < cntLines; ++i) {
            std::string line;
            if (!readLine(line))
                break;
            lines.push_back(line);
        }
        return lines;
    }

    // True when the link closes the connection within the timeout without
    // sending anything more.
    bool waitClosed(Millis timeout = kWait)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (m_buffer.empty()) {
            if (!receive(deadline))
                return m_bClosed;
        }
        return false;
    }

    // Bytes received but not yet read as lines.
    const std::string &pending() const { return m_buffer; }

    void close()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    bool receive(std::chrono::steady_clock::time_point deadline)
    {
        const auto left = std::chrono::duration_cast<Millis>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || m_fd < 0)
            return false;
        pollfd pfd{m_fd, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(left)) != 1)
            return false;
        char chunk[4096];
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            m_bClosed = true;
            return false;
        }
        m_buffer.append(chunk, static_cast<std::size_t>(n));
        return true;
    }

    int m_listen = -1;
    int m_fd = -1;
    int m_port = 0;
    std::string m_buffer;
    bool m_bClosed = false;
};

// Collects the log lines of a queue until a line equals `until` (or the
// timeout passes); returns whether it came.
inline bool collectLogUntil(cRemoteLogQueue &queue, std::vector<std::string> &lines, int iController,
                            const std::string &until, Millis timeout = kWait)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (const std::string &l : lines) {
        if (l == until)
            return true;
    }
    while (std::chrono::steady_clock::now() < deadline) {
        bool bFound = false;
        for (cRemoteLogQueue::Entry &e : queue.waitTake(Millis(100))) {
            if (e.iController != iController)
                continue;
            bFound = bFound || e.line == until;
            lines.push_back(std::move(e.line));
        }
        if (bFound)
            return true;
    }
    return false;
}

} // namespace rol::test
