// The live results server with the largest competition (96 competitors, 9
// judges, every result calculated):
//  - building the result JSON of one result, and of the whole competition;
//  - the time of a mark entry (put, commit and save, recalculation) without
//    the server, and with the server answering 200 readers that poll once a
//    second as the pages do (20 of them reading the full JSON as scoreboards);
//  - the process's memory with the server and its readers;
//  - 1,000 phones (ten per loopback address) holding a request for the page
//    each: the time from a mark until every phone has the new page, the
//    bytes each receives, and the memory; then 300 phones behind one
//    address polling once a second.
// Prints its figures; run from a Release build.
#include "bench/largestcompetition.h"

#include "live/rollivedata.h"
#include "live/rolliveserver.h"
#include "model/competition/rolchampionship.h"
#include "model/entry/rolmarkop.h"
#include "reports/rolreportresult.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so the figure is unaffected by changes to the wall clock; the result is
// in milliseconds with a fraction.
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Reads /proc/self/status one word at a time and returns the number after "VmRSS:", which the
// kernel gives in KiB. Returns 0 when the file cannot be opened or has no such line, as on a
// system without /proc.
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
        // Skips the rest of the line, so that only the first word of each line is compared as a
        // key.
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
        // Cycles through competitors 1 to TMaxTene: with 96 competitors, entry 96 is skater 1
        // again.
        const int skater = e % TMaxTene + 1;
        // A new round for every entry gives mark() a new argument for each entry, including the
        // warm-up ones, since round is passed by reference.
        ++round;
        for (int j = 0; j < MaxJudges; ++j) {
            a[j] = LargestCompetition::mark(skater, j, 4, round);
            b[j] = LargestCompetition::mark(skater, j, 5, round);
        }
        // The timer starts after the marks are made, so it covers only the puts, the commit and
        // the recalculation; the sleep below lies outside it.
        const auto start = Clock::now();
        int place = 0;
        // The puts and the commit run under the competition's lock; the recalculation runs after
        // unlock.
        comp.lock();
        comp.putShortAMarks(skater, MaxJudges, a);
        comp.putShortBMarks(skater, MaxJudges, b);
        comp.commitShort(skater);
        comp.unlock();
        // The place is written by recalcShort but not used here.
        comp.recalcShort(skater, &place);
        total += msSince(start);
        // Marks come in one performance at a time.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // cntEntries must be above zero: with zero this is 0.0 / 0 and gives NaN.
    return total / cntEntries;
}

// Readers: each polls its path once a second on a kept-alive connection.
struct Readers {
    // bStop is set by stop() and read by every reader thread; the counters are added to from all
    // threads and read by main after stop().
    std::atomic<bool> bStop{false};
    // Counts every answered request, including one cut short by a failed recv.
    std::atomic<long> cntAnswers{0};
    std::atomic<long> cntFull{0};
    std::atomic<long> cntFailed{0};
    std::vector<std::thread> threads;

    // Readers are dealt out round-robin: reader i runs on thread i % cntThreads. With 200 readers
    // on 4 threads, thread 0 holds readers 0, 4, ..., 196 (50 of them), and readers 0 to 19 fetch
    // the full JSON, five per thread.
    void start(quint16 port, int cntReaders, int cntThreads, int cntFullReaders)
    {
        for (int t = 0; t < cntThreads; ++t) {
            // [=] also copies this, so the threads use this object's counters; the Readers object
            // must outlive them, which stop() ensures by joining.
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
                    // A 5-second receive timeout makes a stalled answer end in a failed recv
                    // instead of blocking the thread for good.
                    timeval tv{5, 0};
                    ::setsockopt(r.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
                    sockaddr_in addr{};
                    addr.sin_family = AF_INET;
                    addr.sin_port = htons(port);
                    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    // A failed connect is counted, but the reader stays in the list; its sends
                    // then fail and are counted again each round.
                    if (::connect(r.fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
                        ++cntFailed;
                    r.bFull = i < cntFullReaders;
                    readers.push_back(r);
                }
                // One 1 MiB receive buffer per thread, shared by all of its readers in turn.
                std::vector<char> buf(1 << 20);
                while (!bStop) {
                    // The next round is timed from this round's start, so each reader polls once a
                    // second however long the answers took; a round longer than a second starts
                    // the next at once.
                    const auto round = Clock::now();
                    for (Reader &r : readers) {
                        std::string req = std::string("GET ") + (r.bFull ? "/api/competition/1" : "/live/c/1") +
                                          " HTTP/1.1\r\nHost: bench\r\n";
                        // Only page readers send their ETag, so the scoreboard readers always get
                        // the full body.
                        if (!r.bFull && !r.etag.empty())
                            req += "If-None-Match: " + r.etag + "\r\n";
                        req += "\r\n";
                        if (::send(r.fd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size())) {
                            ++cntFailed;
                            continue;
                        }
                        // Read the head, then the body by its length.
                        std::string data;
                        // need stays npos until the head is complete; after that it is the head,
                        // its blank line and the body's length together.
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
                                // Content-Length counts only if it lies inside the head; without
                                // it the body is taken as empty. stoul reads the digits at the
                                // start of the substring.
                                const std::size_t cl = data.find("Content-Length: ");
                                const std::size_t len =
                                    cl != std::string::npos && cl < end ? std::stoul(data.substr(cl + 16)) : 0;
                                // Offset 9 is the status code in "HTTP/1.1 200". A 304 has no
                                // body, so need is just the head: a head ending at 120 needs 124
                                // bytes.
                                need = end + 4 + (data.compare(9, 3, "304") == 0 ? 0 : len);
                            }
                        }
                        ++cntAnswers;
                        // Each 200 counts as a full body; its ETag is kept up to the end of its
                        // line for the next If-None-Match.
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
    // The threads see bStop only at the top of a round, so the join can wait for the rest of a
    // round, up to a second, plus any pending receive timeout.
    void stop()
    {
        bStop = true;
        for (std::thread &t : threads)
            t.join();
    }
};

// A phone: a kept-alive connection from a loopback address of its own
// (127.0.x.y), non-blocking, driven by one poll loop.
struct Phone {
    // -1 when connectPhone failed; sends on it then fail, and the phone counts as failed.
    int fd = -1;
    std::string etag;
    // The head and body accumulate here across recv calls until the length from the head is
    // reached.
    std::string data; // what came in for the request out
    bool bAnswered = false;
    // The HTTP status of the last complete answer; 0 when there was none.
    int status = 0;
};

// Binds the phone's own source address (port 0, so the kernel picks one) before connecting, so the
// server sees a separate client per address. Returns -1 when the socket, the bind or the start of
// the non-blocking connect fails.
int connectPhone(const std::string &from, quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 && errno != EINPROGRESS)) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    // Waits up to 5 seconds for the connection to become writable; the poll result is not checked,
    // and the descriptor is returned either way.
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, 5000);
    return fd;
}

// Sends each phone's request; bWait holds it at the server until the page changes.
void sendRequests(std::vector<Phone> &phones, bool bWait)
{
    for (Phone &ph : phones) {
        // With wait=1 the server keeps the request until the page changes. Accept-Encoding lets
        // the server send the page compressed, and the bytes counted later are the ones on the
        // wire.
        std::string req = std::string("GET /live/c/1") + (bWait ? "?wait=1" : "") +
                          " HTTP/1.1\r\nHost: bench\r\nAccept-Encoding: gzip\r\n";
        // The ETag of the last 200 lets the server answer 304 or, with wait, hold until the page
        // differs from that version.
        if (!ph.etag.empty())
            req += "If-None-Match: " + ph.etag + "\r\n";
        req += "\r\n";
        // Clears the previous answer, so that collectAnswers sees only the answer to this request.
        ph.data.clear();
        ph.bAnswered = false;
        ph.status = 0;
        // A failed send marks the phone as answered with status 0, so collectAnswers does not wait
        // for it.
        if (::send(ph.fd, req.data(), req.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(req.size()))
            ph.bAnswered = true; // counted as failed (status 0)
    }
}

// Reads answers until every phone has one or the deadline passes; returns
// the bytes read.
long collectAnswers(std::vector<Phone> &phones, Clock::time_point deadline)
{
    long bytes = 0;
    std::vector<char> buf(1 << 16);
    for (;;) {
        // The poll set is rebuilt on every pass from the phones still open; open[i] maps pfds[i]
        // back to its phone.
        std::vector<pollfd> pfds;
        std::vector<Phone *> open;
        for (Phone &ph : phones) {
            if (!ph.bAnswered) {
                pfds.push_back({ph.fd, POLLIN, 0});
                open.push_back(&ph);
            }
        }
        const auto now = Clock::now();
        // Returns when every phone has an answer or the deadline has passed, whichever comes
        // first.
        if (pfds.empty() || now >= deadline)
            return bytes;
        const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
        // At least 1 ms, so that a deadline under a millisecond away does not turn the poll into a
        // busy spin. A timeout or an interrupted poll loops back to the deadline check.
        if (::poll(pfds.data(), pfds.size(), std::max(ms, 1)) <= 0)
            continue;
        for (std::size_t i = 0; i < pfds.size(); ++i) {
            // revents also carries POLLHUP and POLLERR; recv then returns 0 or -1, and the phone
            // is closed with status 0.
            if (pfds[i].revents == 0)
                continue;
            Phone &ph = *open[i];
            const ssize_t n = ::recv(ph.fd, buf.data(), buf.size(), 0);
            if (n <= 0) {
                ph.bAnswered = true;
                continue;
            }
            // Counts head and body bytes of every phone together; main divides by the number of
            // phones.
            bytes += n;
            ph.data.append(buf.data(), static_cast<std::size_t>(n));
            const std::size_t end = ph.data.find("\r\n\r\n");
            if (end == std::string::npos)
                continue;
            const std::size_t cl = ph.data.find("Content-Length: ");
            const std::size_t len = cl != std::string::npos && cl < end ? std::stoul(ph.data.substr(cl + 16)) : 0;
            // atoi reads the three-digit status code that starts at offset 9 of the status line.
            const int status = std::atoi(ph.data.c_str() + 9);
            // Complete once the head and its body have arrived: a head ending at 150 with
            // Content-Length 2000 needs 2154 bytes.
            if (ph.data.size() >= end + 4 + (status == 304 ? 0 : len)) {
                ph.bAnswered = true;
                ph.status = status;
                const std::size_t e = ph.data.find("ETag: ");
                // Only an ETag inside the head of a 200 replaces the stored one.
                if (status == 200 && e != std::string::npos && e < end)
                    ph.etag = ph.data.substr(e + 6, ph.data.find("\r\n", e) - e - 6);
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    LargestCompetition largest;
    if (!largest.ready()) {
        std::fprintf(stderr, "bench_live: cannot set up the competition's data file\n");
        return 1;
    }
    // The competition's data file in the benchmark folder; it is opened twice below through the
    // championship.
    const std::string file = (largest.folder() / "DATA001B.ROL").string();
    std::printf("live results, %d competitors, %d judges\n", TMaxTene, MaxJudges);

    // ---- building the JSON ----
    {
        // The result is loaded once, so the loop measures only the JSON; the size is summed and
        // then averaged over the runs.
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
        // size is overwritten on each run, so the printed figure is the size from the last build.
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
    // Five unmeasured entries warm the caches; round keeps counting, so the measured entries get
    // fresh marks.
    markEntries(*pComp, 5, round); // warm the caches
    const long rssBefore = rssKiB();
    const double msAlone = markEntries(*pComp, cntEntries, round);

    // The server lives on its own thread: the lambdas run on it through context, and
    // BlockingQueuedConnection holds main until each has finished. The server is thus created and
    // deleted on that thread, and port is set before the readers start.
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
            // Read after start, so the readers connect to the port the server actually uses.
            port = server->port();
        },
        Qt::BlockingQueuedConnection);
    Readers readers;
    readers.start(port, 200, 4, 20);
    // Two seconds let every reader connect and finish its first rounds before the measured
    // entries.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double msServed = markEntries(*pComp, cntEntries, round);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long rssServing = rssKiB();
    // The readers stop before the server is deleted, so their last requests do not count as
    // failures.
    readers.stop();
    QMetaObject::invokeMethod(
        &context, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    champ.close(pComp);

    std::printf("  mark entry (short programme) alone:        %8.2f ms\n", msAlone);
    // The change in percent: 20 ms alone and 21 ms served gives +5.0 %.
    std::printf("  mark entry with 200 readers once a second: %8.2f ms  (%+.1f %%; goal within 10 %%)\n", msServed,
                (msServed / msAlone - 1.0) * 100.0);
    std::printf("  answers %ld (full bodies %ld), failed %ld\n", readers.cntAnswers.load(), readers.cntFull.load(),
                readers.cntFailed.load());
    std::printf("  memory: process %ld KiB before the server, %ld KiB serving (server and readers %+ld KiB; "
                "goal < 50 MB)\n",
                rssBefore, rssServing, rssServing - rssBefore);

    // ---- 1,000 phones holding a request each, one mark ----
    {
        _Competition *pMarked = champ.get(champ.open(file.c_str()));
        const long rssIdle = rssKiB();
        QThread thread;
        QObject ctx;
        ctx.moveToThread(&thread);
        thread.start();
        rol::live::LiveServer *phoneServer = nullptr;
        quint16 phonePort = 0;
        QMetaObject::invokeMethod(
            &ctx,
            [&] {
                // The limits as shipped.
                phoneServer = new rol::live::LiveServer(QString::fromStdString(largest.folder().string()));
                phoneServer->start(false, 0);
                phonePort = phoneServer->port();
            },
            Qt::BlockingQueuedConnection);
        // The server's share is taken against rssIdle, measured before this server existed.
        const long rssServer = rssKiB();
        const int cntPhones = 1000;
        std::vector<Phone> phones(cntPhones);
        int cntConnected = 0;
        for (int i = 0; i < cntPhones; ++i) {
            // Ten phones per address.
            const std::string from = "127.0." + std::to_string(1 + i / 2500) + "." + std::to_string(2 + (i / 10) % 250);
            phones[static_cast<std::size_t>(i)].fd = connectPhone(from, phonePort);
            cntConnected += phones[static_cast<std::size_t>(i)].fd >= 0 ? 1 : 0;
        }
        // A first look at the page, then every phone waits for its change.
        sendRequests(phones, false);
        collectAnswers(phones, Clock::now() + std::chrono::seconds(30));
        int cntFirst = 0;
        for (const Phone &ph : phones)
            cntFirst += ph.status == 200 ? 1 : 0;
        sendRequests(phones, true);
        // Two seconds let the server take up all the held requests before memory is read.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long rssWaiting = rssKiB();
        std::printf("  1,000 phones (10 per address): %d connected, %d got the page\n", cntConnected, cntFirst);
        std::printf("  memory: %ld KiB before the server, %ld KiB with it, %ld KiB with 1,000 phones waiting "
                    "(server %+ld KiB; goal < 100 MB)\n",
                    rssIdle, rssServer, rssWaiting, rssWaiting - rssIdle);
        for (int mark = 0; mark < 3; ++mark) {
            // One mark entry as the mark input makes it: one operation, one save.
            rol::MarkEntry entry;
            entry.iPart = PART_SHORT;
            // Skaters 10, 11 and 12, one per mark.
            entry.iSkater = 10 + mark;
            ++round;
            for (int j = 0; j < MaxJudges; ++j) {
                entry.a.push_back(LargestCompetition::mark(entry.iSkater, j, 4, round));
                entry.b.push_back(LargestCompetition::mark(entry.iSkater, j, 5, round));
            }
            const auto start = Clock::now();
            const bool bStored = rol::enterMarks(*pMarked, entry).bStored;
            const double msEntry = msSince(start);
            // msAll is timed from the start of the entry, so it includes the entry and its save.
            const long bytes = collectAnswers(phones, Clock::now() + std::chrono::seconds(10));
            const double msAll = msSince(start);
            if (!bStored)
                std::printf("  the mark was not stored\n");
            int cntNew = 0;
            for (const Phone &ph : phones)
                cntNew += ph.status == 200 ? 1 : 0;
            std::printf("  mark %d: entry %.0f ms; every phone has the new page %.0f ms after the mark began "
                        "(%d of %d; goal < 1000 ms); %ld bytes per phone\n",
                        mark + 1, msEntry, msAll, cntNew, cntPhones, bytes / cntPhones);
            // Each phone now holds the ETag of the new page, so the next held request waits for
            // the next mark.
            sendRequests(phones, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        for (Phone &ph : phones)
            ::close(ph.fd);

        // ---- 300 phones behind one address, polling once a second ----
        std::vector<Phone> nat(300);
        for (Phone &ph : nat)
            ph.fd = connectPhone("127.0.77.77", phonePort);
        int cntRounds = 10, cntServedAll = 0;
        long cntServed = 0, cntRefused = 0;
        for (int r = 0; r < cntRounds; ++r) {
            const auto round0 = Clock::now();
            sendRequests(nat, false);
            // The deadline is the end of this second, so slow answers count as not served.
            collectAnswers(nat, round0 + std::chrono::seconds(1));
            int cntOk = 0;
            for (Phone &ph : nat) {
                // Anything other than 200 or 304, including status 0 for no answer or a closed
                // connection, counts as refused, and the phone reconnects.
                if (ph.status == 200 || ph.status == 304) {
                    ++cntOk;
                } else {
                    ++cntRefused;
                    // A refused phone comes back on a new connection.
                    ::close(ph.fd);
                    ph.fd = connectPhone("127.0.77.77", phonePort);
                }
            }
            cntServed += cntOk;
            // Counts the seconds in which all 300 phones were served.
            cntServedAll += cntOk == static_cast<int>(nat.size()) ? 1 : 0;
            std::this_thread::sleep_until(round0 + std::chrono::seconds(1));
        }
        std::printf("  300 phones behind one address, once a second for %d s: %.0f answers a second, %ld refused, "
                    "every phone served in %d of %d seconds\n",
                    cntRounds, cntServed / double(cntRounds), cntRefused, cntServedAll, cntRounds);
        for (Phone &ph : nat)
            ::close(ph.fd);
        QMetaObject::invokeMethod(
            &ctx, [&] { delete phoneServer; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        champ.close(pMarked);
    }
    return 0;
}
