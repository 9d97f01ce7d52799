// The live results server with the largest competition (96 competitors, 9
// judges, every result calculated):
//  - building the result JSON of one result, and of the whole competition;
//  - the time of a mark entry (put, commit and save, recalculation) without
//    the server, and with the server answering 200 readers that poll once a
//    second as the pages do (20 of them reading the full JSON as scoreboards);
//  - the process's memory with the server and its readers.
// Prints its figures; run from a Release build.
#include "bench/largestcompetition.h"

#include "live/rollivedata.h"
#include "live/rolliveserver.h"
#include "model/competition/rolchampionship.h"
#include "reports/rolreportresult.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long rssKiB()
{
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(1 << 12, '\n');
    }
    return 0;
}

// Mean time of cntEntries short-programme entries through the open competition.
double markEntries(_Competition &comp, int cntEntries, int &round)
{
    int32_t a[MaxJudges];
    int32_t b[MaxJudges];
    double total = 0;
    for (int e = 0; e < cntEntries; ++e) {
        const int skater = e % TMaxTene + 1;
        ++round;
        for (int j = 0; j < MaxJudges; ++j) {
            a[j] = LargestCompetition::mark(skater, j, 4, round);
            b[j] = LargestCompetition::mark(skater, j, 5, round);
        }
        const auto start = Clock::now();
        int place = 0;
        comp.lock();
        comp.putShortAMarks(skater, MaxJudges, a);
        comp.putShortBMarks(skater, MaxJudges, b);
        comp.commitShort(skater);
        comp.unlock();
        comp.recalcShort(skater, &place);
        total += msSince(start);
        // Marks come in one performance at a time.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return total / cntEntries;
}

// Readers: each polls its path once a second on a kept-alive connection.
struct Readers {
    std::atomic<bool> bStop{false};
    std::atomic<long> cntAnswers{0};
    std::atomic<long> cntFull{0};
    std::atomic<long> cntFailed{0};
    std::vector<std::thread> threads;

    void start(quint16 port, int cntReaders, int cntThreads, int cntFullReaders)
    {
        for (int t = 0; t < cntThreads; ++t) {
            threads.emplace_back([=] {
                struct Reader {
                    int fd = -1;
                    bool bFull = false;
                    std::string etag;
                };
                std::vector<Reader> readers;
                for (int i = t; i < cntReaders; i += cntThreads) {
                    Reader r;
                    r.fd = ::socket(AF_INET, SOCK_STREAM, 0);
                    timeval tv{5, 0};
                    ::setsockopt(r.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
                    sockaddr_in addr{};
                    addr.sin_family = AF_INET;
                    addr.sin_port = htons(port);
                    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    if (::connect(r.fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
                        ++cntFailed;
                    r.bFull = i < cntFullReaders;
                    readers.push_back(r);
                }
                std::vector<char> buf(1 << 20);
                while (!bStop) {
                    const auto round = Clock::now();
                    for (Reader &r : readers) {
                        std::string req = std::string("GET ") + (r.bFull ? "/api/competition/1" : "/live/c/1") +
                                          " HTTP/1.1\r\nHost: bench\r\n";
                        if (!r.bFull && !r.etag.empty())
                            req += "If-None-Match: " + r.etag + "\r\n";
                        req += "\r\n";
                        if (::send(r.fd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) {
                            ++cntFailed;
                            continue;
                        }
                        // Read the head, then the body by its length.
                        std::string data;
                        std::size_t need = std::string::npos;
                        while (need == std::string::npos || data.size() < need) {
                            const ssize_t n = ::recv(r.fd, buf.data(), buf.size(), 0);
                            if (n <= 0) {
                                ++cntFailed;
                                break;
                            }
                            data.append(buf.data(), static_cast<std::size_t>(n));
                            const std::size_t end = data.find("\r\n\r\n");
                            if (need == std::string::npos && end != std::string::npos) {
                                const std::size_t cl = data.find("Content-Length: ");
                                const std::size_t len =
                                    cl != std::string::npos && cl < end ? std::stoul(data.substr(cl + 16)) : 0;
                                need = end + 4 + (data.compare(9, 3, "304") == 0 ? 0 : len);
                            }
                        }
                        ++cntAnswers;
                        if (data.compare(9, 3, "200") == 0) {
                            ++cntFull;
                            const std::size_t e = data.find("ETag: ");
                            if (e != std::string::npos)
                                r.etag = data.substr(e + 6, data.find("\r\n", e) - e - 6);
                        }
                    }
                    std::this_thread::sleep_until(round + std::chrono::seconds(1));
                }
                for (Reader &r : readers)
                    ::close(r.fd);
            });
        }
    }
    void stop()
    {
        bStop = true;
        for (std::thread &t : threads)
            t.join();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LargestCompetition largest;
    if (!largest.ready()) {
        std::fprintf(stderr, "bench_live: cannot set up the competition's data file\n");
        return 1;
    }
    const std::string file = (largest.folder() / "DATA001B.ROL").string();
    std::printf("live results, %d competitors, %d judges\n", TMaxTene, MaxJudges);

    // ---- building the JSON ----
    {
        TReportResult result;
        LoadReportResult(&largest.comp, RES_COMBINED, result);
        const int cnt = 2000;
        std::size_t size = 0;
        const auto start = Clock::now();
        for (int i = 0; i < cnt; ++i)
            size += rol::live::ResultJson(largest.comp, result).size();
        std::printf("  result JSON (combination, 96 rows):        %8.3f ms  (%zu bytes; goal < 1 ms)\n",
                    msSince(start) / cnt, size / cnt);
        const int cntWhole = 50;
        const auto startWhole = Clock::now();
        for (int i = 0; i < cntWhole; ++i)
            size = rol::live::BuildLiveCompetition(largest.comp, 1).json.size();
        std::printf("  whole competition (6 results read from the file, orders, JSON and page): %8.3f ms  "
                    "(JSON %zu bytes)\n",
                    msSince(startWhole) / cntWhole, size);
    }

    // ---- mark entry without and with the server ----
    _Championship &champ = _Championship::instance();
    _Competition *pComp = champ.get(champ.open(file.c_str()));
    int round = 0;
    const int cntEntries = 40;
    markEntries(*pComp, 5, round); // warm the caches
    const long rssBefore = rssKiB();
    const double msAlone = markEntries(*pComp, cntEntries, round);

    QThread serverThread;
    QObject context;
    context.moveToThread(&serverThread);
    serverThread.start();
    rol::live::LiveServer *server = nullptr;
    quint16 port = 0;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            server = new rol::live::LiveServer(QString::fromStdString(largest.folder().string()));
            rol::live::LiveLimits limits;
            // Every reader comes from 127.0.0.1 here; on the rink each phone has its own address.
            limits.maxConnections = 400;
            limits.maxConnectionsPerClient = 400;
            limits.requestsPerSecond = 1000;
            limits.requestBurst = 1000;
            server->setLimits(limits);
            server->start(false, 0);
            port = server->port();
        },
        Qt::BlockingQueuedConnection);
    Readers readers;
    readers.start(port, 200, 4, 20);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double msServed = markEntries(*pComp, cntEntries, round);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long rssServing = rssKiB();
    readers.stop();
    QMetaObject::invokeMethod(
        &context, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    champ.close(pComp);

    std::printf("  mark entry (short programme) alone:        %8.2f ms\n", msAlone);
    std::printf("  mark entry with 200 readers once a second: %8.2f ms  (%+.1f %%; goal within 10 %%)\n", msServed,
                (msServed / msAlone - 1.0) * 100.0);
    std::printf("  answers %ld (full bodies %ld), failed %ld\n", readers.cntAnswers.load(), readers.cntFull.load(),
                readers.cntFailed.load());
    std::printf("  memory: process %ld KiB before the server, %ld KiB serving (server and readers %+ld KiB; "
                "goal < 50 MB)\n",
                rssBefore, rssServing, rssServing - rssBefore);
    return 0;
}
