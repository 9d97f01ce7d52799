// The live results server through real sockets on 127.0.0.1: its pages and
// JSON, the results against rinkscore-cli show, a mark entry reaching a
// reader, and requests it must refuse while it goes on serving.
#include "livetesthelp.h"

#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "model/entry/rolmarkop.h"
#include "support/damagedresult.h"
#include "tools/cli.h"
#include "tools/cli_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>
#include <zlib.h>

#include <fcntl.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

using namespace rol::test;
using rol::live::LiveLimits;

namespace {

// Parses the body as JSON and records a parse failure as a non-fatal expectation that shows the
// first 200 bytes of the body. The test then goes on with doc.object(), which is empty when the
// body is not an object, so later lookups give 0 or empty strings and fail their own checks
// instead of crashing.
QJsonObject jsonOf(const HttpReply &reply)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(reply.body), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << reply.body.substr(0, 200);
    return doc.object();
}

// The rows of each result as rinkscore-cli show prints them.
std::map<int, std::vector<std::string>> showRows(const std::string &text)
{
    // Works as a small state machine over the lines. A line starting "Result N" opens section N.
    // Any following non-empty line that is not the "Pl." header is a row of that section. An empty
    // line closes the section, and lines outside any section are ignored. Example: "Result 2",
    // "Pl. ...", "  1   12  Anna", "" gives {2: ["  1   12  Anna"]}.
    std::map<int, std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    int current = 0;
    while (std::getline(in, line)) {
        if (line.compare(0, 7, "Result ") == 0) {
            // Reads the number after "Result "; stoi stops at the first non-digit, so text after
            // the number does not matter.
            current = std::stoi(line.substr(7));
            // Creates the entry even if no row follows, so a result with no rows still takes part
            // in the map comparison.
            rows[current];
        } else if (current != 0 && !line.empty() && line.compare(0, 3, "Pl.") != 0) {
            rows[current].push_back(line);
        } else if (line.empty()) {
            // An empty line ends the section, so any text printed after a result's block is not
            // taken as its rows.
            current = 0;
        }
    }
    return rows;
}

// The same rows printed from the result JSON.
std::map<int, std::vector<std::string>> jsonRows(const QJsonObject &competition)
{
    using rol::cli::padLeft;
    using rol::cli::padRight;
    // Rebuilds show's fixed-width columns from the JSON: place 3 wide, competitor 4, two blanks,
    // name 40, nation 8, points 10, majority 7, decidedBy 5, then 4 per placement. The two maps
    // are then compared directly with operator==.
    std::map<int, std::vector<std::string>> rows;
    for (const QJsonValue &v : competition["results"].toArray()) {
        const QJsonObject result = v.toObject();
        // Keyed by the result number, the same key showRows takes from the "Result N" line, so a
        // result missing on either side makes the maps differ.
        std::vector<std::string> &lines = rows[result["result"].toInt()];
        for (const QJsonValue &r : result["rows"].toArray()) {
            const QJsonObject row = r.toObject();
            // For example, place 1 and competitor 12 give "  1   12  ", followed by the name
            // padded to 40.
            std::string line = padLeft(std::to_string(row["place"].toInt()), 3) + " " +
                               padLeft(std::to_string(row["competitor"].toInt()), 4) + "  " +
                               padRight(row["name"].toString().toStdString(), 40) +
                               padRight(row["nation"].toString().toStdString(), 8) +
                               padLeft(row["points"].toString().toStdString(), 10) +
                               padLeft(row["majority"].toString().toStdString(), 7) +
                               padLeft(std::to_string(row["decidedBy"].toInt()), 5) + " ";
            for (const QJsonValue &p : row["placements"].toArray())
                line += padLeft(std::to_string(p.toInt()), 4);
            // Trailing padding is cut, so a row whose last columns are short or empty leaves no
            // blanks at the end of the compared line.
            lines.push_back(rol::cli::trimRight(line));
        }
        // A withdrawn row has "*" where the place goes. Its 17 blanks fill the points (10) and
        // majority (7) columns, and the withdrawal code sits in the 5-wide decidedBy column,
        // followed by two blanks and the reason.
        for (const QJsonValue &w : result["withdrawn"].toArray()) {
            const QJsonObject row = w.toObject();
            const std::string line = padLeft("*", 3) + " " + padLeft(std::to_string(row["competitor"].toInt()), 4) +
                                     "  " + padRight(row["name"].toString().toStdString(), 40) +
                                     padRight(row["nation"].toString().toStdString(), 8) + padLeft("", 17) +
                                     padLeft(std::to_string(row["code"].toInt()), 5) + "  " +
                                     row["reason"].toString().toStdString();
            lines.push_back(rol::cli::trimRight(line));
        }
    }
    return rows;
}

// A singles competition with three competitors in the short programme; the
// first one's marks are entered.
std::string makeSmallCompetition(const TempDir &dir, const std::string &name = "Jugend")
{
    // Builds competition file DATA001B.ROL in the temporary folder through the command-line tool.
    // Each step needs the earlier ones: the jury before the marks, the competitors before the
    // order. Each "marks" row carries six values, two for each of the three judges. Because
    // competitor 1 is marked in order 1 2 3, competitor 2 is on the floor and 3 is next.
    const std::string folder = dir.path().string();
    const std::string file = dir.file("DATA001B.ROL");
    // The championship name holds <, &, and double quotes so that the escaping test can look for
    // it in both the HTML and the JSON.
    const std::vector<rol::cli::Args> steps = {
        {"create", folder, "--kind", "singles", "--rules", "german", "--name", name, "--championship",
         "Cup <x> & \"y\"", "--venue", "Halle", "--date", "1.1.2025"},
        {"parts", file, "--short"},
        {"jury", file, "--judges", "3", "--judge", "A", "GER", "--judge", "B", "GER", "--judge", "C", "GER"},
        {"add", file, "Anna", "GER"},
        {"add", file, "Berta", "AUT"},
        {"add", file, "Cleo", "SUI"},
        {"order", file, "short", "1", "2", "3"},
        {"marks", file, "short", "1", "5.0", "5.1", "5.2", "5.0", "5.1", "5.2"},
    };
    // A failing step is only an expectation, so the remaining steps still run and report their own
    // errors too.
    for (const rol::cli::Args &args : steps) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.rc, 0) << args[0] << ": " << run.err;
    }
    return file;
}

} // namespace

TEST(LiveServer, IndexAndCompetitionPagesOfTheDemoChampionship)
{
    TempDir dir;
    // The server reads a copy in a fresh folder, so a test that changes files never touches the
    // demo itself.
    copyDemo(dir);
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());

    const HttpReply index = httpGet(server.port(), "/");
    ASSERT_EQ(index.status, 200);
    EXPECT_EQ(index.headers.at("content-type"), "text/html; charset=utf-8");
    // The Content-Security-Policy must start from default-src 'none', so the page may load only
    // what the rest of the policy names.
    EXPECT_NE(index.headers.at("content-security-policy").find("default-src 'none'"), std::string::npos);
    for (const char *text : {"Nordwind-Pokal 2024", "href=\"/c/1\"", "Damen Meisterklasse", "href=\"/c/2\"", "Paarlauf",
                             "href=\"/c/3\"", "Paartanz Junioren",
                             "14 / 14 &middot; 2 zur\xC3\xBC"
                             "ckgezogen",
                             "<script src=\"/live.js\">"})
        EXPECT_NE(index.body.find(text), std::string::npos) << text;
    // Nothing is loaded from outside the program.
    EXPECT_EQ(index.body.find("http://"), std::string::npos);
    EXPECT_EQ(index.body.find("https://"), std::string::npos);

    const HttpReply page = httpGet(server.port(), "/c/2");
    ASSERT_EQ(page.status, 200);
    // Pairs: both names of a couple, the list's columns in the report
    // language (an international competition: second language first).
    // A finished competition opens with its overall result; the other
    // results and the orders are sections loaded on demand.
    for (const char *text : {"Giulia Ferrante", "Luca Bellandi", "Chlo\xC3\xA9 Vernier", "ITA", "<table class=\"res\">",
                             "Toutes les comp\xC3\xA9titions", "data-src=\"/live/c/2\"", "data-src=\"/live/s/2-o",
                             "data-src=\"/live/s/2-r"})
        EXPECT_NE(page.body.find(text), std::string::npos) << text;
    // The page itself holds no order table; the orders come only through the sections named by
    // data-src.
    EXPECT_EQ(page.body.find("<table class=\"order\">"), std::string::npos);
    EXPECT_EQ(page.body.find("Sur la piste</span> <b>"), std::string::npos)
        << "a finished competition has nobody on the floor";
    const std::size_t order = page.body.find("data-src=\"/live/s/2-o");
    // Cuts out the data-src value: order + 10 skips the 10 characters data-src=", and the value
    // runs up to the next double quote, giving a path such as /live/s/2-o….
    const std::string orderPath = page.body.substr(order + 10, page.body.find('"', order + 10) - order - 10);
    const HttpReply section = httpGet(server.port(), orderPath);
    ASSERT_EQ(section.status, 200) << orderPath;
    for (const char *text : {"<table class=\"order\">", "Giulia Ferrante", "ITA"})
        EXPECT_NE(section.body.find(text), std::string::npos) << text;

    // HEAD must announce the same Content-Length as the GET of the same page while sending no
    // body. parseReply then finds nothing after the blank line.
    const HttpReply head = httpGet(server.port(), "/c/2", "", "HEAD");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.headers.at("content-length"), page.headers.at("content-length"));
    EXPECT_TRUE(head.body.empty());

    for (const char *path : {"/live.css", "/live.js", "/live/index", "/live/c/1", "/api/championship"}) {
        const HttpReply r = httpGet(server.port(), path);
        EXPECT_EQ(r.status, 200) << path;
        EXPECT_FALSE(r.body.empty()) << path;
    }
    // The championship JSON lists the three demo competitions in file order, each with the API
    // path of its own document.
    const QJsonObject champ = jsonOf(httpGet(server.port(), "/api/championship"));
    const QJsonArray comps = champ["competitions"].toArray();
    ASSERT_EQ(comps.size(), 3);
    EXPECT_EQ(comps[2].toObject()["name"].toString(), QStringLiteral("Paartanz Junioren"));
    EXPECT_EQ(comps[2].toObject()["api"].toString(), QStringLiteral("/api/competition/3"));
}

TEST(LiveServer, ResultJsonEqualsWhatShowPrints)
{
    TempDir dir;
    copyDemo(dir);
    // A competitor removed from the results (injured), so that the rows after
    // the rated ones are compared too.
    {
        // Loads DATA002B.ROL straight through the model, outside the server, to change a
        // competitor before the server starts.
        _Competition comp;
        comp.setCompFileName(dir.file("DATA002B.ROL").c_str());
        ASSERT_EQ(comp.load(), 0);
        Teilnehmer *pTene = comp.competitors();
        // Marks the competitor at index 3 as retired for each of the three results; RemovedCode is
        // indexed by result number minus one.
        for (const int r : {RES_SHORT, RES_LONG, RES_SHORT_LONG})
            pTene[3].RemovedCode[r - 1] = RC_RETIRED_INJURED;
        ASSERT_EQ(comp.save(), 0);
    }
    // calc recomputes the stored results, so the withdrawal is already in them when both show and
    // the server read the file.
    ASSERT_EQ(cli({"calc", dir.file("DATA002B.ROL")}).rc, 0);
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());

    bool bSawWithdrawn = false;
    for (int n = 1; n <= 3; ++n) {
        char name[16];
        // Builds DATA001B.ROL, DATA002B.ROL and DATA003B.ROL; the 16-byte buffer holds the 12
        // characters and the terminating NUL.
        std::snprintf(name, sizeof name, "DATA%03dB.ROL", n);
        const CliRun show = cli({"show", dir.file(name)});
        ASSERT_EQ(show.rc, 0) << show.err;
        const QJsonObject comp = jsonOf(httpGet(server.port(), "/api/competition/" + std::to_string(n)));
        EXPECT_EQ(comp["number"].toInt(), n);
        const auto expected = showRows(show.out);
        const auto actual = jsonRows(comp);
        // Without this check, an empty show output and an empty JSON would compare equal and the
        // test would pass without comparing anything.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(actual, expected) << show.out;
        // Withdrawn rows start with "  *" because padLeft puts the star at the right of its 3-wide
        // column. At least one such row must appear across the three competitions.
        for (const auto &[result, lines] : actual) {
            for (const std::string &line : lines)
                bSawWithdrawn = bSawWithdrawn || line.compare(0, 3, "  *") == 0;
        }
    }
    EXPECT_TRUE(bSawWithdrawn);
    // The HTML section of competition 2, result 2, must show the withdrawn competitor as a row of
    // its own class.
    const HttpReply section = httpGet(server.port(), "/live/s/2-r2");
    EXPECT_NE(section.body.find("<tr class=\"withdrawn\">"), std::string::npos);
}

// A result that cannot be read is listed and marked, not left out.
TEST(LiveServer, AResultThatCannotBeReadIsMarkedAsUnreadable)
{
    TempDir dir;
    copyDemo(dir);
    // Damages only the stored short-programme result of competition 1; the other results stay
    // readable.
    damageStoredResult(dir.file("DATA001B.ROL"), RES_SHORT);
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());

    const QJsonObject comp = jsonOf(httpGet(server.port(), "/api/competition/1"));
    const QJsonArray results = comp["results"].toArray();
    // All six results are still listed, including the damaged one.
    ASSERT_EQ(results.size(), 6);
    for (const QJsonValue &v : results) {
        const QJsonObject result = v.toObject();
        // Exactly the damaged result carries an error instead of rows. Every other result has rows
        // and no error key.
        if (result["result"].toInt() == RES_SHORT) {
            EXPECT_TRUE(result["error"].toString().startsWith(QStringLiteral("result 2 cannot be read: ")))
                << result["error"].toString().toStdString();
            EXPECT_FALSE(result.contains(QStringLiteral("rows")));
        } else {
            EXPECT_FALSE(result.contains(QStringLiteral("error")));
            EXPECT_FALSE(result["rows"].toArray().isEmpty());
        }
    }
    // The HTML section of that result shows the unreadable message in place of a table.
    const HttpReply section = httpGet(server.port(), "/live/s/1-r2");
    ASSERT_EQ(section.status, 200);
    EXPECT_NE(section.body.find("<p class=\"err\">Dieses Ergebnis kann nicht gelesen werden</p>"), std::string::npos);
}

TEST(LiveServer, MarkEntryReachesTheReaderWithinTwoSeconds)
{
    TempDir dir;
    const std::string file = makeSmallCompetition(dir);
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());

    // Before the mark, competitor 1 is done, 2 is on the floor and 3 is next, as set up by
    // makeSmallCompetition.
    QJsonObject comp = jsonOf(httpGet(server.port(), "/api/competition/1"));
    QJsonObject part = comp["parts"].toArray()[0].toObject();
    EXPECT_EQ(part["done"].toInt(), 1);
    EXPECT_EQ(part["onFloor"].toObject()["competitor"].toInt(), 2);
    EXPECT_EQ(part["next"].toObject()["competitor"].toInt(), 3);
    EXPECT_EQ(part["order"].toArray()[0].toObject()["state"].toString(), QStringLiteral("done"));
    EXPECT_EQ(part["order"].toArray()[1].toObject()["state"].toString(), QStringLiteral("on-floor"));
    EXPECT_EQ(part["order"].toArray()[2].toObject()["state"].toString(), QStringLiteral("next"));

    const HttpReply before = httpGet(server.port(), "/live/c/1");
    ASSERT_EQ(before.status, 200);
    // The ETag of the live part is kept, so that later requests can ask only for a changed
    // version.
    const std::string etag = before.headers.at("etag");
    EXPECT_NE(before.body.find("<span class=\"tag onfloor\">Auf der Fl\xC3\xA4"
                               "che</span> <b>Berta</b>"),
              std::string::npos);
    EXPECT_NE(httpGet(server.port(), "/live/s/1-o2").body.find("<tr class=\"on-floor\">"), std::string::npos);
    // The same ETag in If-None-Match gives 304 while nothing has changed.
    EXPECT_EQ(httpGet(server.port(), "/live/c/1", "If-None-Match: " + etag + "\r\n").status, 304);

    // The mark input's way: the competition is open in this program, the
    // marks go in under its lock, then the part is recalculated.
    _Championship &champ = _Championship::instance();
    // Opens the file in this process's championship singleton, the way the program's own mark
    // input has it open while the server reads it.
    const int index = champ.open(file.c_str());
    _Competition *pComp = champ.get(index);
    // One value per judge, handed over with the count 3. They must rank competitor 2 above
    // competitor 1, whose marks are lower.
    const int32_t a[3] = {55, 56, 57};
    const int32_t b[3] = {54, 55, 56};
    const auto start = std::chrono::steady_clock::now();
    // The marks go in under the competition's lock. commitShort's result is checked only after
    // unlock, so a failed commit cannot leave the lock held when ASSERT leaves the test.
    pComp->lock();
    pComp->putShortAMarks(2, 3, a);
    pComp->putShortBMarks(2, 3, b);
    const bool bSaved = pComp->commitShort(2);
    pComp->unlock();
    ASSERT_TRUE(bSaved);
    // The recalculation runs after unlock, as the comment above describes the mark input's way.
    pComp->recalcShort(2, nullptr);

    // Polls every 100 ms for up to 3 seconds. 304 means no change yet; a 200 with a new ETag ends
    // the loop. The 3-second bound is longer than the 2-second expectation, so a late update shows
    // up as a failed time check rather than as a missing page.
    HttpReply after;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
        after = httpGet(server.port(), "/live/c/1", "If-None-Match: " + etag + "\r\n");
        if (after.status == 200 && after.headers.at("etag") != etag)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The competition is closed before the assertions, so a failing ASSERT does not leave it open
    // in the singleton.
    champ.close(pComp);
    ASSERT_EQ(after.status, 200);
    EXPECT_LT(elapsed, std::chrono::seconds(2));

    comp = jsonOf(httpGet(server.port(), "/api/competition/1"));
    part = comp["parts"].toArray()[0].toObject();
    // After competitor 2's marks, two are done, 3 is on the floor, and next is null because nobody
    // follows 3.
    EXPECT_EQ(part["done"].toInt(), 2);
    EXPECT_EQ(part["onFloor"].toObject()["competitor"].toInt(), 3);
    EXPECT_TRUE(part["next"].isNull());
    const QJsonArray rows = comp["results"].toArray()[0].toObject()["rows"].toArray();
    ASSERT_EQ(rows.size(), 2);
    // The rows are in place order; competitor 2 comes first with the higher marks.
    EXPECT_EQ(rows[0].toObject()["competitor"].toInt(), 2) << "the new marks are higher";

    // A mark entered by another program (rinkscore-cli) is seen the same way.
    const std::string etag2 = after.headers.at("etag");
    // The command-line tool writes the file from another process. The 300 ms pause gives the
    // server time to take in the change before it is asked.
    ASSERT_EQ(cli({"marks", file, "short", "3", "5.9", "5.9", "5.9", "5.9", "5.9", "5.9"}).rc, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const HttpReply third = httpGet(server.port(), "/live/c/1", "If-None-Match: " + etag2 + "\r\n");
    EXPECT_EQ(third.status, 200);
    // With all three marked, nobody is on the floor, so the tag and the on-floor order row both
    // disappear.
    EXPECT_EQ(third.body.find("tag onfloor"), std::string::npos);
    EXPECT_EQ(httpGet(server.port(), "/live/s/1-o2").body.find("<tr class=\"on-floor\">"), std::string::npos);
}

TEST(LiveServer, ACompetitionOpenHereIsReadUnderItsLock)
{
    TempDir dir;
    const std::string file = makeSmallCompetition(dir);
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());
    // A first answer proves the server has read the file before the test takes the lock.
    ASSERT_EQ(httpGet(server.port(), "/api/competition/1").status, 200);

    _Championship &champ = _Championship::instance();
    _Competition *pComp = champ.get(champ.open(file.c_str()));
    ASSERT_NE(pComp, nullptr);
    // While this program's mark entry holds the lock, the file changes (as
    // the half of a mark entry that has been saved already) ...
    pComp->lock();
    // While this process holds the lock, the command-line tool still changes the file, which the
    // test requires to succeed (rc 0).
    ASSERT_EQ(cli({"marks", file, "short", "2", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"}).rc, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The request runs on its own thread, so this thread can release the lock while the server
    // waits.
    auto reply = std::async(std::launch::async, [&] { return httpGet(server.port(), "/api/competition/1"); });
    // ... and the server waits for the entry to finish before it reads.
    const bool bAnsweredWhileLocked = reply.wait_for(std::chrono::milliseconds(700)) == std::future_status::ready;
    // Releasing the lock must let the waiting request finish within 3 seconds.
    pComp->unlock();
    ASSERT_EQ(reply.wait_for(std::chrono::seconds(3)), std::future_status::ready);
    const HttpReply r = reply.get();
    // Closed before the remaining checks, so a failed expectation leaves no open competition
    // behind.
    champ.close(pComp);
    // The request must not have been answered during the 700 ms the lock was held.
    EXPECT_FALSE(bAnsweredWhileLocked);
    ASSERT_EQ(r.status, 200);
    // Read after the lock is released, the answer includes the tool's marks for competitor 2, so
    // two are done.
    EXPECT_EQ(jsonOf(r)["parts"].toArray()[0].toObject()["done"].toInt(), 2);
}

TEST(LiveServer, TextsFromTheFileAreEscaped)
{
    TempDir dir;
    // The competition name mixes a tag, both quote kinds and &, so every HTML special character is
    // exercised.
    makeSmallCompetition(dir, "<img src=x onerror=alert(1)> \"A\" & 'B'");
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());
    for (const char *path : {"/", "/c/1", "/live/c/1", "/live/index"}) {
        const HttpReply r = httpGet(server.port(), path);
        ASSERT_EQ(r.status, 200) << path;
        // No raw tag from either the competition name (<img) or the championship name (<x>) may
        // appear in any page.
        EXPECT_EQ(r.body.find("<img"), std::string::npos) << path;
        EXPECT_EQ(r.body.find("<x>"), std::string::npos) << path;
        // Each special character appears in its escaped form: < > " & ' as &lt; &gt; &quot; &amp;
        // &#39;.
        EXPECT_NE(r.body.find("&lt;img src=x onerror=alert(1)&gt; &quot;A&quot; &amp; &#39;B&#39;"), std::string::npos)
            << path;
    }
    const QJsonObject comp = jsonOf(httpGet(server.port(), "/api/competition/1"));
    // The JSON carries the names unchanged; HTML escaping applies only to the pages.
    EXPECT_EQ(comp["name"].toString(), QStringLiteral("<img src=x onerror=alert(1)> \"A\" & 'B'"));
    EXPECT_EQ(comp["championship"].toString(), QStringLiteral("Cup <x> & \"y\""));
}

// ---- requests the server refuses ----------------------------------------------------------------

struct BadRequest {
    // Names the row in failure messages.
    const char *label;
    // Sent verbatim on a fresh connection, so malformed framing reaches the server exactly as
    // written.
    std::string bytes;
    // The status the server must answer with before closing.
    int status;
};

TEST(LiveServer, BadRequestsAreRefusedAndTheServerGoesOn)
{
    TempDir dir;
    copyDemo(dir);
    std::filesystem::create_directory(dir.path() / "sub");
    LiveLimits limits = LiveServerThread::testLimits();
    // The rate limits are raised because each row makes two requests (the bad one and the check
    // after it). Otherwise the limit could answer 429 instead of the expected status.
    limits.requestsPerSecond = 10000;
    limits.requestBurst = 10000;
    LiveServerThread server(dir.path().string(), limits);
    ASSERT_TRUE(server.started());

    // Every row asks to close, so that a 404 is not followed by a kept-alive wait.
    const std::string host = "Host: 127.0.0.1\r\nConnection: close\r\n";
    const std::vector<BadRequest> table = {
        {"traversal", "GET /../../etc/passwd HTTP/1.1\r\n" + host + "\r\n", 404},
        {"traversal in a number", "GET /c/../DATA001B.ROL HTTP/1.1\r\n" + host + "\r\n", 404},
        {"encoded traversal", "GET /c/%2e%2e%2fDATA001B.ROL HTTP/1.1\r\n" + host + "\r\n", 404},
        {"data file", "GET /DATA001B.ROL HTTP/1.1\r\n" + host + "\r\n", 404},
        {"time log", "GET /rurada.tlg HTTP/1.1\r\n" + host + "\r\n", 404},
        {"unknown number", "GET /c/999 HTTP/1.1\r\n" + host + "\r\n", 404},
        {"number zero", "GET /c/0 HTTP/1.1\r\n" + host + "\r\n", 404},
        {"leading zero", "GET /api/competition/01 HTTP/1.1\r\n" + host + "\r\n", 404},
        {"four digits", "GET /api/competition/1000 HTTP/1.1\r\n" + host + "\r\n", 404},
        {"negative", "GET /c/-1 HTTP/1.1\r\n" + host + "\r\n", 404},
        {"number and more", "GET /live/c/1/x HTTP/1.1\r\n" + host + "\r\n", 404},
        {"POST", "POST /api/championship HTTP/1.1\r\n" + host + "Content-Length: 2\r\n\r\n{}", 405},
        {"PUT", "PUT /c/1 HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n", 405},
        {"DELETE", "DELETE /c/1 HTTP/1.1\r\n" + host + "\r\n", 405},
        {"unknown method", "BREW / HTTP/1.1\r\n" + host + "\r\n", 501},
        {"lower-case method", "get / HTTP/1.1\r\n" + host + "\r\n", 501},
        {"HTTP/2", "GET / HTTP/2.0\r\n" + host + "\r\n", 505},
        {"no version", "GET /\r\n" + host + "\r\n", 400},
        {"absolute target", "GET http://evil.example/ HTTP/1.1\r\n" + host + "\r\n", 400},
        {"no Host", "GET / HTTP/1.1\r\nConnection: close\r\n\r\n", 400},
        {"two Hosts", "GET / HTTP/1.1\r\n" + host + "Host: b\r\n\r\n", 400},
        {"body on GET", "GET / HTTP/1.1\r\n" + host + "Content-Length: 3\r\n\r\nabc", 400},
        {"chunked body", "GET / HTTP/1.1\r\n" + host + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"empty Transfer-Encoding", "GET / HTTP/1.1\r\n" + host + "Transfer-Encoding:\r\n\r\n", 400},
        {"identity Transfer-Encoding", "GET / HTTP/1.1\r\n" + host + "Transfer-Encoding: identity\r\n\r\n", 400},
        {"two Content-Lengths", "GET / HTTP/1.1\r\n" + host + "Content-Length: 0\r\nContent-Length: 0\r\n\r\n", 400},
        {"smuggled request",
         "GET / HTTP/1.1\r\n" + host +
             "Content-Length: 0\r\nContent-Length: 44\r\n\r\n"
             "GET /api/championship HTTP/1.1\r\nHost: a\r\n\r\n",
         400},
        {"header without colon", "GET / HTTP/1.1\r\n" + host + "Broken\r\n\r\n", 400},
        {"folded header", "GET / HTTP/1.1\r\n" + host + "X-A: 1\r\n  2\r\n\r\n", 400},
        {"bare LF", "GET / HTTP/1.1\n" + host + "\n", 400},
        {"NUL in target", std::string("GET /c/1\0 HTTP/1.1\r\n", 21) + host + "\r\n", 400},
        {"control in header", "GET / HTTP/1.1\r\n" + host + "X-A: a\x01" + "b\r\n\r\n", 400},
        {"long target", "GET /" + std::string(600, 'a') + " HTTP/1.1\r\n" + host + "\r\n", 414},
        {"oversized header", "GET / HTTP/1.1\r\n" + host + "X-Big: " + std::string(20000, 'b') + "\r\n\r\n", 431},
        {"too many headers",
         [&] {
             // Forty X-H headers on top of Host and Connection, to push the count past the
             // server's header bound (431).
             std::string r = "GET / HTTP/1.1\r\n" + host;
             for (int i = 0; i < 40; ++i)
                 r += "X-H" + std::to_string(i) + ": v\r\n";
             return r + "\r\n";
         }(),
         431},
        {"binary garbage", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15), 400},
    };
    for (const BadRequest &row : table) {
        // Each row uses its own connection, so no refusal can affect the next row's framing.
        const HttpReply r = rawExchange(server.port(), row.bytes);
        EXPECT_EQ(r.status, row.status) << row.label;
        // Every refusal ends with the server closing the connection.
        EXPECT_TRUE(r.bClosed) << row.label;
        // One answer only: nothing after the refused request is read as another.
        EXPECT_EQ(r.body.find("HTTP/1."), std::string::npos) << row.label;
        // A 405 must name the allowed methods in exactly one Allow header.
        if (row.status == 405) {
            ASSERT_EQ(r.headers.count("allow"), 1u) << row.label;
            EXPECT_EQ(r.headers.at("allow"), "GET, HEAD") << row.label;
        }
        // Nothing of the data file ever comes back.
        EXPECT_EQ(r.body.find("Nordwind"), std::string::npos) << row.label;
        // A normal request after each row shows the server still serves.
        EXPECT_EQ(httpGet(server.port(), "/").status, 200) << "after " << row.label;
    }
}

TEST(LiveServer, SlowAndHalfSentRequestsAreClosed)
{
    TempDir dir;
    copyDemo(dir);
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());

    // A request that stops half-way is answered 408 once the request time is up.
    {
        const auto start = std::chrono::steady_clock::now();
        // The headers never end with a blank line. With requestTimeoutMs at 1000, 408 must come
        // well within 3 seconds.
        const HttpReply r = rawExchange(server.port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
        EXPECT_EQ(r.status, 408);
        EXPECT_TRUE(r.bClosed);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    }
    // One byte at a time does not keep the connection: the time counts from the first byte.
    {
        // Sends one byte every 100 ms; 40 bytes would take 4 seconds, far past the 1-second
        // request time. The index wraps around the request text. The loop stops when a send fails
        // or when MSG_PEEK shows an answer has arrived, without consuming it.
        const int fd = connectTo(server.port());
        ASSERT_GE(fd, 0);
        const auto start = std::chrono::steady_clock::now();
        const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        bool bRefused = false;
        for (int i = 0; i < 40 && !bRefused; ++i) {
            bRefused = !sendAll(fd, std::string(1, request[static_cast<std::size_t>(i) % request.size()]));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            char c;
            if (::recv(fd, &c, 1, MSG_DONTWAIT | MSG_PEEK) == 1)
                break;
        }
        bool bClosed = false;
        // Reads the answer the peek found, plus anything after it, until the server closes.
        const HttpReply r = parseReply(readUntilClosed(fd, &bClosed));
        ::close(fd);
        EXPECT_EQ(r.status, 408);
        // Under 2.5 seconds shows the time counts from the first byte and is not renewed by each
        // new byte.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    }
    // Half a request and the client's side shut: the server closes without an answer.
    {
        const int fd = connectTo(server.port());
        ASSERT_GE(fd, 0);
        // Half a request, then the write side is shut down. The server can only close, either
        // silently (status 0) or after a 408.
        sendAll(fd, "GET /c/1 HTTP/1.1\r\nHo");
        ::shutdown(fd, SHUT_WR);
        bool bClosed = false;
        const HttpReply r = parseReply(readUntilClosed(fd, &bClosed));
        ::close(fd);
        EXPECT_TRUE(bClosed);
        EXPECT_TRUE(r.status == 0 || r.status == 408) << r.status;
    }
    // An idle kept-alive connection is closed after the idle time.
    {
        // A 6-second receive timeout outlasts the 3-second idle time of testLimits. If the server
        // never closed, recv would time out and bClosed would stay false.
        const int fd = connectTo(server.port(), 6000);
        ASSERT_GE(fd, 0);
        // No Connection: close, so the connection stays open after the 200 until the idle time
        // ends it.
        sendAll(fd, "GET /live.js HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        bool bClosed = false;
        const std::string raw = readUntilClosed(fd, &bClosed);
        ::close(fd);
        EXPECT_EQ(parseReply(raw).status, 200);
        EXPECT_TRUE(bClosed) << "the idle connection was kept open";
    }
    EXPECT_EQ(httpGet(server.port(), "/").status, 200);
    // Every earlier connection has been closed on the server's side too.
    EXPECT_EQ(server.connectionCount(), 0);
}

TEST(LiveServer, KeepAliveAndPipelinedRequestsAreAnsweredInOrder)
{
    TempDir dir;
    copyDemo(dir);
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());
    const int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    // Three requests in one send. The first two keep the connection alive, and the last asks to
    // close, so readUntilClosed returns after the third answer.
    sendAll(fd, "GET /api/competition/3 HTTP/1.1\r\nHost: a\r\n\r\nHEAD /c/1 HTTP/1.1\r\nHost: a\r\n\r\n"
                "GET /nothing HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    bool bClosed = false;
    const std::string raw = readUntilClosed(fd, &bClosed);
    ::close(fd);
    EXPECT_TRUE(bClosed);
    // The first 200 answers the JSON request and the second answers the HEAD. Because HEAD has no
    // body, the 404 of the third request must come after both.
    const std::size_t first = raw.find("HTTP/1.1 200");
    const std::size_t second = raw.find("HTTP/1.1 200", first + 1);
    const std::size_t third = raw.find("HTTP/1.1 404");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(third, std::string::npos);
    EXPECT_LT(second, third);
    // The JSON of competition 3, the first request, is in the stream.
    EXPECT_NE(raw.find("Paartanz Junioren"), std::string::npos);
}

TEST(LiveServer, AThousandConnectionsAtOnce)
{
    TempDir dir;
    copyDemo(dir);
    LiveLimits limits = LiveServerThread::testLimits();
    // The idle time is raised to 60 seconds, so held connections are not closed for idleness
    // during the checks, which can take up to about 15 seconds.
    limits.idleTimeoutMs = 60000;
    LiveServerThread server(dir.path().string(), limits);
    ASSERT_TRUE(server.started());

    // All connects are started before any is waited for.
    std::vector<int> fds;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(server.port());
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Non-blocking connects, so all thousand are under way at once instead of one after another.
    for (int i = 0; i < 1000; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        fds.push_back(fd);
    }
    // Wait until every connect has finished one way or the other.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<int> connected;
    std::vector<int> pending = fds;
    // Polls for POLLOUT in rounds of 200 ms until every connect has finished or 20 seconds pass.
    // SO_ERROR 0 marks a success; failed sockets drop out of both lists.
    while (!pending.empty() && std::chrono::steady_clock::now() < deadline) {
        std::vector<pollfd> pfds;
        for (const int fd : pending)
            pfds.push_back({fd, POLLOUT, 0});
        ::poll(pfds.data(), pfds.size(), 200);
        std::vector<int> still;
        for (const pollfd &p : pfds) {
            if (p.revents == 0) {
                still.push_back(p.fd);
                continue;
            }
            int error = 0;
            socklen_t len = sizeof error;
            ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &len);
            if (error == 0)
                connected.push_back(p.fd);
        }
        pending.swap(still);
    }
    EXPECT_TRUE(pending.empty()) << pending.size() << " connects did not finish";
    EXPECT_GT(connected.size(), 900u) << "connections the kernel refused before the server saw them";
    // Gives the server 1.5 seconds to accept the connections and answer the ones it refuses.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // all keeps every descriptor, failed ones included, so they are all closed at the end.
    const std::vector<int> all = fds;
    fds = connected;

    // Each connection is either held (at most the per-client bound) or was
    // answered 503 and closed; the server may need a moment for all of them.
    int cntHeld = 0, cntRefused = 0;
    std::vector<int> held;
    std::vector<bool> answered(fds.size(), false);
    const auto answerDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cntHeld = 0;
        held.clear();
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (answered[i])
                continue;
            char buf[512];
            const ssize_t n = ::recv(fds[i], buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0) {
                const std::string status(buf, 12);
                EXPECT_TRUE(status == "HTTP/1.1 503" || status == "HTTP/1.1 429") << status;
                answered[i] = true;
                ++cntRefused;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                ++cntHeld;
                held.push_back(fds[i]);
            } else {
                answered[i] = true;
                ++cntRefused; // closed
            }
        }
    } while (cntHeld > limits.maxConnectionsPerClient && std::chrono::steady_clock::now() < answerDeadline);
    EXPECT_LE(cntHeld, limits.maxConnectionsPerClient)
        << "server holds " << server.connectionCount() << ", refused " << cntRefused;
    // Every connected socket is counted once, as held or as refused.
    EXPECT_EQ(cntHeld + cntRefused, static_cast<int>(fds.size()));
    // The held ones are served.
    ASSERT_FALSE(held.empty());
    // One held socket is made blocking with a 5-second receive timeout, so one request can be sent
    // and its full answer read.
    const int flags = ::fcntl(held.front(), F_GETFL);
    ::fcntl(held.front(), F_SETFL, flags & ~O_NONBLOCK);
    timeval tv{5, 0};
    ::setsockopt(held.front(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sendAll(held.front(), "GET /api/championship HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(parseReply(readUntilClosed(held.front())).status, 200);
    // Closes every socket from the start, including the ones that never connected.
    for (const int fd : all)
        ::close(fd);

    const auto start = std::chrono::steady_clock::now();
    // The server must notice the closed connections within 3 seconds.
    while (server.connectionCount() > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(3))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.connectionCount(), 0);
    EXPECT_EQ(httpGet(server.port(), "/c/1").status, 200);
}

TEST(LiveServer, RequestRatePerClientIsBounded)
{
    TempDir dir;
    copyDemo(dir);
    LiveLimits limits = LiveServerThread::testLimits();
    // Ten requests a second with a burst of 40: of 80 quick requests, at least the first 40 pass
    // and later ones get 429.
    limits.requestsPerSecond = 10;
    limits.requestBurst = 40;
    LiveServerThread server(dir.path().string(), limits);
    ASSERT_TRUE(server.started());
    int cntOk = 0, cntLimited = 0;
    std::string retryAfter, refusal;
    for (int i = 0; i < 80; ++i) {
        const HttpReply r = httpGet(server.port(), "/live.js");
        if (r.status == 200)
            ++cntOk;
        if (r.status == 429) {
            ++cntLimited;
            // Keeps the header and body of the last 429 for the checks below.
            retryAfter = r.headers.count("retry-after") ? r.headers.at("retry-after") : std::string();
            refusal = r.body;
        }
    }
    EXPECT_GE(cntOk, static_cast<int>(limits.requestBurst));
    EXPECT_GT(cntLimited, 0);
    EXPECT_EQ(retryAfter, "1");
    // A page that asks again by itself, not a bare status line.
    EXPECT_NE(refusal.find("<meta http-equiv=\"refresh\" content=\"3\">"), std::string::npos) << refusal;
    // After 1.2 seconds at 10 a second, about 12 requests' worth has come back, so the next
    // request passes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(httpGet(server.port(), "/").status, 200);
}

TEST(LiveServer, ServeCommandPrintsTheAddressAndServes)
{
    TempDir dir;
    copyDemo(dir);
    QProcess proc;
    // Port 0 lets the kernel choose a free port. --seconds 30 bounds the run should terminate
    // never arrive.
    proc.start(ROL_CLI_PROGRAM,
               {"serve", QString::fromStdString(dir.path().string()), "--port", "0", "--seconds", "30"});
    ASSERT_TRUE(proc.waitForStarted());
    // The first line of output must arrive within 10 seconds; it carries the address.
    ASSERT_TRUE(proc.waitForReadyRead(10000));
    std::string line = proc.readLine().toStdString();
    const std::size_t at = line.find("http://127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    const int port = std::stoi(line.substr(at + 17));
    EXPECT_EQ(httpGet(static_cast<quint16>(port), "/api/championship").status, 200);
    // terminate asks the process to stop. It must exit normally with code 0 and print its closing
    // message.
    proc.terminate();
    ASSERT_TRUE(proc.waitForFinished(10000));
    EXPECT_EQ(proc.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proc.exitCode(), 0);
    EXPECT_NE(proc.readAllStandardOutput().toStdString().find("Live results stopped"), std::string::npos);
}

TEST(LiveServer, ServeCommandArguments)
{
    TempDir dir;
    struct Row {
        rol::cli::Args args;
        int rc;
        const char *message;
    };
    // Bad arguments give EXIT_USAGE. A missing folder gives EXIT_FAILED because the arguments
    // themselves are well formed. Each case must print its message on stderr.
    const std::vector<Row> rows = {
        {{"serve"}, rol::cli::EXIT_USAGE, "usage: rinkscore-cli serve"},
        {{"serve", dir.path().string(), "--port"}, rol::cli::EXIT_USAGE, "--port needs a number"},
        {{"serve", dir.path().string(), "--port", "70000"}, rol::cli::EXIT_USAGE, "from 0 to 65535"},
        {{"serve", dir.path().string(), "--bind", "0.0.0.0"}, rol::cli::EXIT_USAGE, "unknown option '--bind'"},
        {{"serve", dir.file("missing")}, rol::cli::EXIT_FAILED, "no such championship folder"},
    };
    for (const Row &row : rows) {
        const CliRun run = cli(row.args);
        EXPECT_EQ(run.rc, row.rc) << row.message;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
}

namespace {

// A non-blocking socket from the loopback address from (127.x.y.z) to the
// server, connecting; -1 on failure.
int startConnectFrom(const std::string &from, quint16 port, int rcvBuf = 0)
{
    // Binding to another 127.x.y.z address before connecting gives the server a different peer
    // address per test client. A nonzero rcvBuf shrinks the client's receive buffer, so the
    // server's writes back up sooner when the client does not read. EINPROGRESS is the normal
    // result of a non-blocking connect.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (rcvBuf > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvBuf, sizeof rcvBuf);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0 ||
        (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 && errno != EINPROGRESS)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The same, blocking with timeouts, once connected.
int connectFrom(const std::string &from, quint16 port, int rcvBuf = 0)
{
    // Waits up to 5 seconds for the connect to finish and checks SO_ERROR. It then clears
    // O_NONBLOCK and sets 5-second send and receive timeouts, like connectTo.
    const int fd = startConnectFrom(from, port, rcvBuf);
    if (fd < 0)
        return -1;
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t len = sizeof error;
    if (::poll(&p, 1, 5000) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    return fd;
}

// One request with Connection: close from the given address; returns an empty reply (status 0) if
// the connect fails.
HttpReply getFrom(const std::string &from, quint16 port, const std::string &path)
{
    const int fd = connectFrom(from, port);
    if (fd < 0)
        return {};
    sendAll(fd, "GET " + path + " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n");
    bool bClosed = false;
    HttpReply r = parseReply(readUntilClosed(fd, &bClosed));
    r.bClosed = bClosed;
    ::close(fd);
    return r;
}

// Waits (bounded) until pred holds.
template <typename Pred> bool eventually(Pred pred, std::chrono::seconds bound)
{
    // Checks pred first, so a condition that already holds returns true at once. Otherwise it
    // checks again every 50 ms and returns false once the bound has passed.
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string address(int i)
{
    return "127.0." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 2);
}

} // namespace

// Clients that send and never read, that read a trickle, or that only
// connect: none keeps its slots past the bounds, and a newcomer from another
// address is served while they try, even when they fill the server.
TEST(LiveServer, HostileClientsLoseTheirSlotsOnTime)
{
    TempDir dir;
    copyDemo(dir);
    LiveLimits limits = LiveServerThread::testLimits();
    // Forty slots in all and per client, with write, close and idle times of 1 to 2 seconds. The
    // rate limits are set so high that only the time bounds can free the slots.
    limits.maxConnections = 40;
    limits.maxConnectionsPerClient = 40;
    limits.writeTimeoutMs = 1000;
    limits.closeTimeoutMs = 1000;
    limits.idleTimeoutMs = 2000;
    limits.requestBurst = 100000;
    limits.requestsPerSecond = 100000;
    LiveServerThread server(dir.path().string(), limits);
    ASSERT_TRUE(server.started());

    // Eight addresses fill every slot with connections that ask for pages
    // again and again and never read an answer.
    std::string requests;
    // Two hundred pipelined requests in one buffer. The answers soon fill the 4096-byte receive
    // buffer of a client that never reads, and the server's writes stall.
    for (int i = 0; i < 200; ++i)
        requests += "GET /c/1 HTTP/1.1\r\nHost: a\r\n\r\n";
    std::vector<int> hostile;
    // Eight addresses with five connections each: exactly the 40 slots.
    for (int a = 0; a < 8; ++a) {
        for (int c = 0; c < 5; ++c) {
            const int fd = connectFrom(address(a), server.port(), 4096);
            ASSERT_GE(fd, 0);
            ::send(fd, requests.data(), requests.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            hostile.push_back(fd);
        }
    }
    // One more reads a byte now and then.
    const int slow = connectFrom(address(20), server.port(), 4096);
    ASSERT_GE(slow, 0);
    ::send(slow, requests.data(), requests.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    // Waits until the server holds all 40 slots.
    ASSERT_TRUE(
        eventually([&] { return server.connectionCount() >= limits.maxConnections; }, std::chrono::seconds(10)));

    // A visitor from another address gets a place all the same.
    const HttpReply visitor = getFrom(address(30), server.port(), "/api/championship");
    EXPECT_EQ(visitor.status, 200);

    // Every one of them loses its connection within the bounds, the slow
    // reader too, though it keeps reading a byte now and then. (What the
    // kernel still holds for it is no longer the server's.)
    const auto start = std::chrono::steady_clock::now();
    // Reads at most one byte every 20 ms from the slow client, about 50 bytes a second, for up to
    // 20 seconds, until the server holds no connection.
    while (server.connectionCount() > 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        char c;
        (void)::recv(slow, &c, 1, MSG_DONTWAIT);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(server.connectionCount(), 0) << "connections are still held";
    for (const int fd : hostile)
        ::close(fd);
    ::close(slow);
    EXPECT_EQ(getFrom(address(8), server.port(), "/").status, 200);
}

// A thousand phones from many addresses (three hundred of them behind one)
// hold a request for the live part of a page; one mark answers all of them
// with the new part, compressed.
TEST(LiveServer, AThousandWaitingPhonesFollowAMark)
{
    TempDir dir;
    const std::string file = makeSmallCompetition(dir);
    // No held request runs out of time while a slow (sanitized) build sets up.
    LiveLimits limits = LiveServerThread::testLimits();
    // A held request waits up to 120 seconds, so none times out before the mark arrives.
    limits.waitTimeoutMs = 120000;
    LiveServerThread server(dir.path().string(), limits);
    ASSERT_TRUE(server.started());
    const HttpReply first = httpGet(server.port(), "/live/c/1");
    ASSERT_EQ(first.status, 200);
    // This ETag goes into every waiting request, so the server holds each request until the live
    // part changes.
    const std::string etag = first.headers.at("etag");

    // The server raised the descriptor limit of this process (it serves
    // here), so both ends of a thousand connections fit.
    const int cntPhones = 1000;
    std::vector<int> fds;
    for (int i = 0; i < cntPhones; ++i) {
        const std::string from = i < 300 ? std::string("127.0.9.9") : address(i);
        const int fd = startConnectFrom(from, server.port());
        ASSERT_GE(fd, 0) << i << ": " << std::strerror(errno);
        fds.push_back(fd);
    }
    // ?wait=1 together with the current ETag asks the server to hold the request until there is
    // something new; gzip is accepted.
    const std::string request =
        "GET /live/c/1?wait=1 HTTP/1.1\r\nHost: a\r\nAccept-Encoding: gzip\r\nIf-None-Match: " + etag + "\r\n\r\n";
    // A connect that is still in progress makes send fail. Each round retries the unsent sockets,
    // and a socket counts as sent only when the whole request went out at once.
    std::vector<bool> sent(fds.size(), false);
    ASSERT_TRUE(eventually(
        [&] {
            bool bAll = true;
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (!sent[i])
                    sent[i] = ::send(fds[i], request.data(), request.size(), MSG_NOSIGNAL) ==
                              static_cast<ssize_t>(request.size());
                bAll = bAll && sent[i];
            }
            return bAll;
        },
        std::chrono::seconds(30)));
    // All thousand requests must be held before the mark, so one change answers all of them.
    EXPECT_TRUE(eventually([&] { return server.waitingCount() == cntPhones; }, std::chrono::seconds(30)))
        << server.waitingCount() << " of " << cntPhones << " are waiting";
    // Nobody got an answer before the mark.
    int cntEarly = 0;
    // MSG_PEEK with MSG_DONTWAIT checks for a waiting byte without taking it; any byte would be an
    // answer sent before the mark.
    for (const int fd : fds) {
        char c;
        cntEarly += ::recv(fd, &c, 1, MSG_DONTWAIT | MSG_PEEK) > 0 ? 1 : 0;
    }
    EXPECT_EQ(cntEarly, 0);

    // The mark comes from another process, so the server learns of it only through the file.
    ASSERT_EQ(cli({"marks", file, "short", "2", "5.5", "5.5", "5.5", "5.5", "5.5", "5.5"}).rc, 0);
    std::vector<std::string> replies(fds.size());
    // A reply is complete once the blank line after the headers has arrived and at least
    // Content-Length bytes follow it. Without a Content-Length it never counts as complete.
    auto complete = [](const std::string &raw) {
        const std::size_t end = raw.find("\r\n\r\n");
        if (end == std::string::npos)
            return false;
        const HttpReply r = parseReply(raw);
        return r.headers.count("content-length") && raw.size() >= end + 4 + std::stoul(r.headers.at("content-length"));
    };
    EXPECT_TRUE(eventually(
        [&] {
            bool bAll = true;
            for (std::size_t i = 0; i < fds.size(); ++i) {
                char buf[8192];
                ssize_t n;
                // Drains every byte available now without blocking, and keeps gathering across
                // rounds until each reply is complete.
                while ((n = ::recv(fds[i], buf, sizeof buf, MSG_DONTWAIT)) > 0)
                    replies[i].append(buf, static_cast<std::size_t>(n));
                bAll = bAll && complete(replies[i]);
            }
            return bAll;
        },
        std::chrono::seconds(30)));
    int cntNew = 0;
    for (const std::string &raw : replies) {
        const HttpReply r = parseReply(raw);
        // Counts only replies that are 200, carry an ETag different from the old one, and are
        // gzip-encoded; each of the thousand phones must get one.
        if (r.status == 200 && r.headers.count("etag") && r.headers.at("etag") != etag &&
            r.headers.count("content-encoding") && r.headers.at("content-encoding") == "gzip")
            ++cntNew;
    }
    EXPECT_EQ(cntNew, cntPhones);
    // No request asked to close, so all thousand connections stay open after the answer until the
    // test closes them.
    EXPECT_EQ(server.connectionCount(), cntPhones) << "kept-alive connections stay open";
    for (const int fd : fds)
        ::close(fd);
    EXPECT_TRUE(eventually([&] { return server.connectionCount() == 0; }, std::chrono::seconds(10)));
}

// A writer enters one mark after another through the model while the store
// reads the file as fast as it can: every snapshot it publishes is one
// version of the file, so the short programme's result has exactly as many
// rows as performances are marked, and the competitor on the floor is not
// among them.
TEST(LiveStore, SnapshotsAreConsistentUnderAWriterLoop)
{
    TempDir dir;
    const std::string file = makeSmallCompetition(dir);
    // Twelve competitors in all, all placed in the short-programme order, so the writer has eleven
    // marks to enter.
    for (const char *name : {"Dora", "Emma", "Fina", "Gina", "Hana", "Ida", "Jana", "Kim", "Lea"})
        ASSERT_EQ(cli({"add", file, name, "GER"}).rc, 0);
    rol::cli::Args order = {"order", file, "short"};
    for (int c = 1; c <= 12; ++c)
        order.push_back(std::to_string(c));
    ASSERT_EQ(cli(order).rc, 0);

    std::atomic<bool> bDone{false};
    std::string writerError;
    // The writer loads its own model of the file and enters competitors 2 to 12 through
    // enterMarks. It stops at the first entry that is not stored and leaves the error for the
    // checks after join.
    std::thread writer([&] {
        _Competition comp;
        comp.setCompFileName(file.c_str());
        if (comp.load() != RFC_OK) {
            writerError = "cannot load";
            bDone = true;
            return;
        }
        for (int c = 2; c <= 12 && writerError.empty(); ++c) {
            rol::MarkEntry entry;
            entry.iPart = PART_SHORT;
            entry.iSkater = c;
            // Each competitor's marks depend on c, so every entry differs from the one before.
            entry.a = {50 + c, 51, 52};
            entry.b = {50, 51 + c, 52};
            const rol::MarkEntryResult r = rol::enterMarks(comp, entry);
            if (!r.bStored)
                writerError = r.error;
        }
        bDone = true;
    });

    rol::live::LiveStore store(dir.path().string());
    int cntSnapshots = 0;
    uint64_t generation = 0;
    int lastDone = 0;
    while (true) {
        // bDone is read before the refresh, so the pass that ends the loop starts after the writer
        // finished. The last refresh therefore sees the final file.
        const bool bLast = bDone.load();
        // A zero wait makes the store read the file again as often as the loop runs.
        store.refresh(std::chrono::milliseconds(0));
        // A new generation means a new snapshot has been published; each snapshot is checked once.
        if (store.generation() != generation && store.competition(1)) {
            generation = store.generation();
            ++cntSnapshots;
            const QJsonObject comp =
                QJsonDocument::fromJson(QByteArray::fromStdString(store.competition(1)->json.body)).object();
            const QJsonObject part = comp["parts"].toArray()[0].toObject();
            const int done = part["done"].toInt();
            const QJsonArray rows = comp["results"].toArray()[0].toObject()["rows"].toArray();
            // In any published snapshot, the result rows must equal the count of done
            // performances, and no row may be the competitor on the floor. A mixed read of two
            // file versions would break one of these.
            ASSERT_EQ(rows.size(), done) << "snapshot " << cntSnapshots;
            const int onFloor = part["onFloor"].toObject()["competitor"].toInt();
            for (const QJsonValue &row : rows)
                ASSERT_NE(row.toObject()["competitor"].toInt(), onFloor) << "snapshot " << cntSnapshots;
            // done never goes back between snapshots.
            EXPECT_GE(done, lastDone) << "snapshot " << cntSnapshots;
            lastDone = done;
        }
        if (bLast)
            break;
    }
    writer.join();
    EXPECT_EQ(writerError, "");
    // Competitor 1 comes from makeSmallCompetition and the writer adds 2 to 12, so the last
    // snapshot must show 12 done.
    EXPECT_EQ(lastDone, 12);
    EXPECT_GE(cntSnapshots, 2);
}

// One competitor is on the floor in the whole competition: the part being
// skated is the last one with marks until it is over. A competitor called
// back is counted apart, not as done.
TEST(LiveServer, OneCompetitorOnTheFloorAndWithdrawnCountedApart)
{
    TempDir dir;
    const std::string file = makeSmallCompetition(dir);
    // Adds the long programme; its order (3, 2, 1) starts with the competitor who is later
    // withdrawn.
    ASSERT_EQ(cli({"parts", file, "--short", "--long"}).rc, 0);
    ASSERT_EQ(cli({"order", file, "long", "3", "2", "1"}).rc, 0);
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());

    struct Step {
        // An empty change only reads the state again.
        rol::cli::Args change; // empty: none
        int shortDone, shortWithdrawn, shortOnFloor, longDone, longOnFloor;
    };
    // Third step traced: competitor 2's short marks make two done and one withdrawn, so the short
    // programme is over. The long order starts with 3, who is withdrawn, so 2 is on the floor
    // there. After 2's long marks, one is done and 1 is on the floor.
    const std::vector<Step> steps = {
        // The short programme has one mark, the long none yet.
        {{}, 1, 0, 2, 0, 0},
        {{"withdraw", file, "3"}, 1, 1, 2, 0, 0},
        // The short programme is over: the long one's first is on the floor.
        {{"marks", file, "short", "2", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"}, 2, 1, 0, 0, 2},
        {{"marks", file, "long", "2", "5.0", "5.0", "5.0", "5.0", "5.0", "5.0"}, 2, 1, 0, 1, 1},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        if (!step.change.empty()) {
            ASSERT_EQ(cli(step.change).rc, 0) << i;
        }
        // 300 ms for the server to take in the changed file before it is asked.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const QJsonObject comp = jsonOf(httpGet(server.port(), "/api/competition/1"));
        const QJsonArray parts = comp["parts"].toArray();
        ASSERT_EQ(parts.size(), 2) << i;
        const QJsonObject s = parts[0].toObject(), l = parts[1].toObject();
        EXPECT_EQ(s["done"].toInt(), step.shortDone) << i;
        EXPECT_EQ(s["withdrawn"].toInt(), step.shortWithdrawn) << i;
        EXPECT_EQ(s["onFloor"].toObject()["competitor"].toInt(), step.shortOnFloor) << i;
        EXPECT_EQ(l["done"].toInt(), step.longDone) << i;
        EXPECT_EQ(l["onFloor"].toObject()["competitor"].toInt(), step.longOnFloor) << i;
        int cntOnFloor = 0;
        for (const QJsonValue &p : parts) {
            for (const QJsonValue &o : p.toObject()["order"].toArray())
                cntOnFloor += o.toObject()["state"].toString() == QStringLiteral("on-floor") ? 1 : 0;
        }
        // Across both parts, at most one order entry is on the floor, and one only when a step
        // expects someone there.
        EXPECT_EQ(cntOnFloor, step.shortOnFloor || step.longOnFloor ? 1 : 0) << i;
    }
}

namespace {

// The bytes of a gzip document; empty when it is not one.
std::string gunzip(const std::string &gz)
{
    // windowBits 15 + 16 tells zlib to expect a gzip header and trailer. Inflating runs in 16 KiB
    // rounds while inflate returns Z_OK. Only Z_STREAM_END yields the bytes. Cut-off, empty or
    // damaged input ends with another code and gives an empty string, which never equals a
    // non-empty page.
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK)
        return std::string();
    std::string out;
    char buf[16384];
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(gz.data()));
    zs.avail_in = static_cast<uInt>(gz.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buf, sizeof buf - zs.avail_out);
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END ? out : std::string();
}

std::string fileText(const std::filesystem::path &path)
{
    // All bytes of the file unchanged; a missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// A compressed answer is the same document; a client that does not ask for
// it (or refuses it) gets the plain one.
TEST(LiveServer, GzipAnswersInflateToThePlainDocument)
{
    TempDir dir;
    copyDemo(dir);
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());
    // Each path is fetched three times. Plain sends no Accept-Encoding. The second prefers br but
    // allows gzip, and the server must pick gzip. The third forbids gzip with q=0 and must get the
    // plain body.
    for (const char *path : {"/", "/c/1", "/live/c/2", "/live/s/2-r2", "/api/competition/3", "/live.js"}) {
        const HttpReply plain = httpGet(server.port(), path);
        const HttpReply gz = httpGet(server.port(), path, "Accept-Encoding: br, gzip;q=0.8\r\n");
        const HttpReply refused = httpGet(server.port(), path, "Accept-Encoding: gzip;q=0, br\r\n");
        ASSERT_EQ(plain.status, 200) << path;
        ASSERT_EQ(gz.status, 200) << path;
        EXPECT_EQ(plain.headers.count("content-encoding"), 0u) << path;
        EXPECT_EQ(refused.headers.count("content-encoding"), 0u) << path;
        EXPECT_EQ(gz.headers.at("content-encoding"), "gzip") << path;
        // Vary: Accept-Encoding goes with the compressed answer, since the same path answers
        // differently by that header.
        EXPECT_EQ(gz.headers.at("vary"), "Accept-Encoding") << path;
        EXPECT_LT(gz.body.size(), plain.body.size()) << path;
        EXPECT_EQ(gunzip(gz.body), plain.body) << path;
        EXPECT_EQ(refused.body, plain.body) << path;
    }
}

// publish writes what the server answers, under clean file names; a second
// run leaves every file alone, a change replaces only what changed, and a
// base address goes in front of every link.
TEST(LivePublish, StaticFilesEqualTheServersAnswers)
{
    TempDir dir;
    copyDemo(dir);
    TempDir site;
    // Publishes before the server starts; the server's answers are then compared with the files it
    // wrote.
    const CliRun first = cli({"publish", dir.path().string(), "--to", site.path().string()});
    ASSERT_EQ(first.rc, 0) << first.err;
    LiveServerThread server(dir.path().string());
    ASSERT_TRUE(server.started());
    // Maps each server path to its published file: the index becomes index.html, JSON paths gain
    // .json, and pages gain .html.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"/", "index.html"},
        {"/api/championship", "api/championship.json"},
        {"/api/competition/2", "api/competition/2.json"},
        {"/c/2", "c/2.html"},
        {"/live/c/2", "live/c/2.html"},
        {"/live/s/2-r2", "live/s/2-r2.html"},
        {"/live/index", "live/index.html"},
        {"/live.css", "live.css"},
    };
    for (const auto &[path, name] : files) {
        const HttpReply r = httpGet(server.port(), path);
        ASSERT_EQ(r.status, 200) << path;
        EXPECT_EQ(fileText(site.path() / name), r.body) << name;
        // Each file also has a .gz beside it that inflates to the same answer.
        EXPECT_EQ(gunzip(fileText(site.path() / (name + ".gz"))), r.body) << name;
    }
    // Nothing of the championship folder is copied.
    EXPECT_FALSE(std::filesystem::exists(site.path() / "DATA001B.ROL"));

    // The write time of c/2.html is the witness that later runs leave unchanged files alone.
    const auto stamp = std::filesystem::last_write_time(site.path() / "c/2.html");
    const CliRun again = cli({"publish", dir.path().string(), "--to", site.path().string()});
    ASSERT_EQ(again.rc, 0) << again.err;
    // The second run over an unchanged folder reports that it wrote nothing.
    EXPECT_NE(again.out.find(": 0 written,"), std::string::npos) << again.out;
    EXPECT_EQ(std::filesystem::last_write_time(site.path() / "c/2.html"), stamp);

    // A competition that goes away takes its files along; others stay.
    std::filesystem::remove(dir.path() / "DATA003B.ROL");
    // After DATA003B.ROL is removed, publishing deletes competition 3's page and JSON and leaves
    // c/2.html with its old time.
    const CliRun after = cli({"publish", dir.path().string(), "--to", site.path().string()});
    ASSERT_EQ(after.rc, 0) << after.err;
    EXPECT_FALSE(std::filesystem::exists(site.path() / "c/3.html"));
    EXPECT_FALSE(std::filesystem::exists(site.path() / "api/competition/3.json"));
    EXPECT_EQ(std::filesystem::last_write_time(site.path() / "c/2.html"), stamp);

    TempDir based;
    // The base address /nordwind/ prefixes every link, in the pages and in the JSON's page fields,
    // and no bare /c/ link remains.
    ASSERT_EQ(cli({"publish", dir.path().string(), "--to", based.path().string(), "--base-url", "/nordwind/"}).rc, 0);
    const std::string index = fileText(based.path() / "index.html");
    EXPECT_NE(index.find("href=\"/nordwind/c/1\""), std::string::npos);
    EXPECT_NE(index.find("src=\"/nordwind/live.js\""), std::string::npos);
    EXPECT_EQ(index.find("href=\"/c/"), std::string::npos);
    EXPECT_NE(fileText(based.path() / "api/championship.json").find("\"page\":\"/nordwind/c/1\""), std::string::npos);

    struct Row {
        rol::cli::Args args;
        const char *message;
    };
    // Publishing without --to, or with a base address holding a quote, a query or a scheme, is
    // refused with EXIT_USAGE and the shown message.
    const std::vector<Row> rows = {
        {{"publish", dir.path().string()}, "--to DIR is needed"},
        {{"publish", dir.path().string(), "--to", based.path().string(), "--base-url", "/a\"b"}, "--base-url needs"},
        {{"publish", dir.path().string(), "--to", based.path().string(), "--base-url", "/x?y=1"}, "--base-url needs"},
        {{"publish", dir.path().string(), "--to", based.path().string(), "--base-url", "javascript:x"},
         "--base-url needs"},
    };
    for (const Row &row : rows) {
        const CliRun run = cli(row.args);
        EXPECT_EQ(run.rc, rol::cli::EXIT_USAGE) << row.message;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
}
