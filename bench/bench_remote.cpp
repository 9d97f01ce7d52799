// One remote marks delivery from end to end: the controller (this benchmark,
// on a loopback socket) sends the A marks and the B marks of one competitor
// of the largest competition (96 competitors, 9 judges, two figures, short
// and long programme, every mark entered), and the link answers each after
// storing, saving and recalculating. One iteration is the AMARKS + BMARKS
// pair with both answers.
#include "largestcompetition.h"

#include "config/roltexts.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "remote/roladaptor.h"
#include "remote/rolmodremctrl.h"
#include "remote/rolremlink.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <filesystem>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Marks in tenths from 30 to 89, that is 3.0 to 8.9. salt shifts the pattern per round and between
// A and B marks. Example: n=1, j=0, salt=1 gives 30 + 8 % 60 = 38, sent as "3.8".
int32_t markOf(int n, int j, int salt)
{
    return 30 + (n * 7 + j * 3 + salt) % 60;
}

// Writes tenths with one decimal digit: 38 becomes "3.8" and 5 becomes "0.5". This holds for the
// non-negative values markOf yields.
std::string markText(int tenths)
{
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Plays the controller: it listens on a loopback port of the system's choice, accepts the link's
// one connection and exchanges CR LF terminated lines with it.
class Controller
{
public:
    // The zeroed address asks for port 0, so the system picks a free port. getsockname then reads
    // that port back so the link can be told where to connect. The backlog of 1 suits the single
    // link.
    Controller()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(m_listen, 1);
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    }
    ~Controller()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Waits at most ten seconds for the link to connect and returns false on a timeout.
    // TCP_NODELAY makes each short command leave at once instead of waiting behind the previous
    // segment's acknowledgement, which would add delay to every measured round trip.
    bool accept()
    {
        pollfd pfd{m_listen, POLLIN, 0};
        if (::poll(&pfd, 1, 10000) != 1)
            return false;
        m_fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return m_fd >= 0;
    }
    // Sends a command and reads its one answer line.
    bool ask(const std::string &command, std::string &answer)
    {
        const std::string bytes = command + "\r\n";
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE. A partial send counts as a
        // failure.
        if (::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size()))
            return false;
        // Bytes after the first line stay in m_buffer for the next call. This handles both an
        // answer split over several recv calls and two answers arriving together. A ten-second
        // timeout, an error or a closed peer ends the wait with false.
        for (;;) {
            const std::size_t end = m_buffer.find("\r\n");
            if (end != std::string::npos) {
                answer = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 2);
                return true;
            }
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, 10000) != 1)
                return false;
            char chunk[1024];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            m_buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // Closes only the accepted connection, leaving the listening socket to the destructor. Setting
    // -1 keeps the destructor from closing the same descriptor again.
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_listen = -1;
    // The accepted connection, or -1 when there is none.
    int m_fd = -1;
    int m_port = 0;
    // Received bytes not yet returned as an answer line.
    std::string m_buffer;
};

// Any setup failure skips the benchmark with an error instead of timing anything. The folder name
// carries the process id, so concurrent runs do not share files.
void BM_RemoteMarksPair(benchmark::State &state)
{
    LoadBuiltinTables();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rinkscore-bench-remote-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "DATA001B.ROL").string();
    if (!WriteLargestResultFile(path, CK_Single)) {
        state.SkipWithError("cannot write the competition");
        std::filesystem::remove_all(folder);
        return;
    }

    ModelRemoteMgmr mgmr;
    mgmr.setFolder(folder.string().c_str());
    mgmr.createCompetitionMapping(); // event 2 is the short programme
    AdaptorRinkscoreExt adaptor(mgmr);
    _Championship championship;
    auto comp = std::make_unique<_Competition>();
    comp->setCompFileName(path.c_str());
    comp->load();
    cRemoteLogQueue queue;
    Controller ctl;
    {
        // The link lives in this inner scope, so it is destroyed before comp is reset and the
        // folder removed.
        cRemoteLink link(1, mgmr, adaptor, championship, queue.sink());
        std::string answer;
        // The checks run in order: the link connects, the controller accepts, then the
        // identification question must be answered with "ID-RINKSCORE".
        if (!link.connect(comp.get(), "127.0.0.1", ctl.port()) || !ctl.accept() || !ctl.ask("WHO?", answer) ||
            answer != "ID-RINKSCORE") {
            state.SkipWithError("the link did not connect");
        } else {
            int position = 0;
            int round = 0;
            for (auto _ : state) {
                // position cycles from 1 to TMaxTene, and round grows each time position wraps to
                // 1. With 96 competitors, iterations 1-96 use round 1 and iterations 97-192 use
                // round 2, so every pass sends changed marks.
                position = position % TMaxTene + 1;
                round += position == 1 ? 1 : 0;
                std::string a = "AMARKS,2," + std::to_string(position) + ",1";
                std::string b = "BMARKS,2," + std::to_string(position);
                // Each command carries MaxJudges marks. The B marks use salt round+11 so they
                // differ from the A marks of the same pair.
                for (int j = 0; j < MaxJudges; ++j) {
                    a += "," + markText(markOf(position, j, round));
                    b += "," + markText(markOf(position, j, round + 11));
                }
                std::string answerA, answerB;
                // rfind at position 0 is a prefix test. Any answer that does not begin with
                // ACCEPT_A or ACCEPT_B stops the loop, and both answers go into the error text.
                if (!ctl.ask(a, answerA) || !ctl.ask(b, answerB) || answerA.rfind("ACCEPT_A", 0) != 0 ||
                    answerB.rfind("ACCEPT_B", 0) != 0) {
                    state.SkipWithError(("refused: " + answerA + " / " + answerB).c_str());
                    break;
                }
                queue.take(); // the log is not what is measured, but must not grow
            }
        }
        ctl.close();
        link.disconnect();
    }
    comp.reset();
    // The error_code overload keeps a failed removal from throwing.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
// Wall-clock time is used so that the time spent blocked in poll, waiting for the link's answers,
// is counted.
BENCHMARK(BM_RemoteMarksPair)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
