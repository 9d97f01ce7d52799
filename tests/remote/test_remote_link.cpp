// The link against a real peer: the test plays the remote controller on a
// loopback socket and checks every answer byte for byte.
#include "remote/rolremlink.h"

#include "model/competition/rolchampionship.h"
#include "remote/roladaptor.h"
#include "remote/rolmodremctrl.h"
#include "remote/rolremproto.h"
#include "remote/rolremsettings.h"
#include "remotetesthelp.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using rol::test::CompSetup;
using rol::test::HookRecorder;
using rol::test::LoopbackController;
using rol::test::TempDir;

namespace {

using Lines = std::vector<std::string>;

// The text a controller writes for a mark in tenths.
std::string markText(int tenths)
{
    // Converts tenths into the text a controller sends, e.g. 61 gives "6" + "." + "1" = "6.1" and
    // 60 gives "6.0".
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Linear search for a line that matches exactly; the tests use it on log lines gathered from the
// queue.
bool contains(const Lines &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each test owns a fresh temporary folder, championship, mapping manager, adaptor and log queue;
// it writes competition files into the folder, builds the mapping from them, then connects links
// to loopback controllers.
class LinkTest : public ::testing::Test
{
protected:
    // The built-in tables are loaded before any competition file is made or loaded.
    void SetUp() override { LoadBuiltinTables(); }

    // Must run after the competition files are written, because the mapping is built from the
    // files found in the folder.
    void makeMapping()
    {
        mgmr.setFolder(dir.path().string().c_str());
        mgmr.createCompetitionMapping();
    }

    // Connects the link to the controller and exchanges WHO? / ID-RINKSCORE.
    void start(cRemoteLink &link, _Competition *pComp, LoopbackController &ctl)
    {
        std::string error;
        // The streamed error text names the reason when connect refuses; the controller accepts
        // only after connect has returned true.
        ASSERT_TRUE(link.connect(pComp, "127.0.0.1", ctl.port(), &error)) << error;
        ASSERT_TRUE(ctl.accept());
        // The controller speaks first; the link's only reply to WHO? is its identification line.
        ASSERT_TRUE(ctl.sendLine("WHO?"));
        std::string line;
        ASSERT_TRUE(ctl.readLine(line));
        ASSERT_EQ(line, "ID-RINKSCORE");
        // Checking that no bytes are left over keeps the answer counts in later ask() calls
        // aligned with their commands.
        ASSERT_EQ(ctl.pending(), "") << "nothing but the identification";
    }

    // Sends each command and expects exactly its answer lines, in order.
    void converse(LoopbackController &ctl, const std::vector<std::pair<std::string, Lines>> &script)
    {
        for (const auto &[command, expected] : script) {
            // Long commands, such as the 20000-byte line, are cut to 60 characters plus "..." so
            // the failure trace stays readable.
            SCOPED_TRACE(command.size() > 60 ? command.substr(0, 60) + "..." : command);
            // An empty expectation means the link must stay silent; any stray answer would become
            // the first line read by the next ask() and fail that comparison.
            if (expected.empty()) {
                // No answer: the next answer must be that of the next command.
                ASSERT_TRUE(ctl.sendLine(command));
                continue;
            }
            // ask() sends the command and reads exactly as many lines as are expected, so a
            // missing or extra line shows up as a mismatch.
            EXPECT_EQ(ctl.ask(command, static_cast<int>(expected.size())), expected);
        }
    }

    HookRecorder hooks{false};
    TempDir dir;
    _Championship championship;
    ModelRemoteMgmr mgmr;
    AdaptorRinkscoreExt adaptor{mgmr};
    // The link writes its log lines through this queue's sink; collectLogUntil moves them into
    // log.
    cRemoteLogQueue queue;
    Lines log;
};

} // namespace

TEST_F(LinkTest, AFullConversationAnswersEveryCommandByteForByte)
{
    CompSetup setup;
    // Figures, short and long parts with three figures give events 1 to 4, with event 1 holding
    // three items.
    setup.parts = {PART_COMP, PART_SHORT, PART_LONG};
    setup.cntFigures = 3;
    rol::test::makeCompetition(dir.file("DATA001B.ROL"), setup);
    makeMapping();
    auto comp = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    // The first argument is the controller number the link binds its events under; the tests
    // compare it with getControllerNo().
    cRemoteLink link(1, mgmr, adaptor, championship, queue.sink());
    LoopbackController ctl;
    start(link, comp.get(), ctl);
    EXPECT_TRUE(link.isConnected());
    // Stays true while any link is connected; the disconnect test shows it holds while link 1
    // remains connected after link 2 is gone.
    EXPECT_TRUE(ModelRemoteCtrl());

    // Item names are built from the figure number, so the EVENTX and ITEM answers can be compared
    // exactly.
    const std::string f1 = _Competition::figureName(1, 'l');
    const std::string f2 = _Competition::figureName(2, 'l');
    const std::string f3 = _Competition::figureName(3, 'l');
    // Out-of-range requests answer ERROR: skater 5 of 4, order of event 4, results never
    // calculated. FOO, control bytes and an oversized line get no answer. Refused marks answer
    // REJECT_A with the parsed position, or 0 when the position overflows. An overflowing event
    // number answers ERROR,0; and -1 answers ERROR,-1;. The last ACCEPT_A field becomes 1 only
    // once figure 3 of 3 is entered. ORDER,2 lists skaters in reverse, so position 1 of event 2 is
    // Skater 4.
    converse(ctl, {
                      {"EVENT,1", {"EVENT,1,Ladies Figures,4,3,1,3,Y,Y,FIGURES"}},
                      {"EVENTX,1",
                       {"EVENT,1,Ladies Figures,4,3,1," + f1 + ",1,2," + f2 + ",3,3," + f3 + ",4,FIGURES",
                        "JUDGES,1,3,G1,J2,G3"}},
                      {"JUDGES,2", {"JUDGES,2,3,G1,J2,G3"}},
                      {"ITEM,1,2", {"ITEM,1,2," + f2 + ",3"}},
                      {"SKATER,2,1", {"SKATER,2,1,Skater 4,N4"}},
                      {"SKATER,2,5", {"ERROR,2,5"}},
                      {"ORDER,2",
                       {"ORDER_START,2", "ORDER_ITEM,2,1,Skater 4,N4", "ORDER_ITEM,2,2,Skater 3,N3",
                        "ORDER_ITEM,2,3,Skater 2,N2", "ORDER_ITEM,2,4,Skater 1,N1", "ORDER_END,2"}},
                      {"ORDER,4", {"ERROR,4"}},
                      {"RESULTS,1", {"ERROR,1"}}, // never calculated
                      {"FOO,1", {}},
                      {"AMARKS,1,3,1,5.4,5.5,5.3", {"ACCEPT_A,1,3,0"}},
                      {"AMARKS,1,3,2,5.4,5.5,5.3", {"ACCEPT_A,1,3,0"}},
                      {"AMARKS,1,3,3,5.4,5.5", {"REJECT_A,1,3,0"}},         // one mark too few
                      {"AMARKS,1,3,3,5.4,5.5,10.1", {"REJECT_A,1,3,0"}},    // above 10.0
                      {"AMARKS,1,3,3,5.4,5.5,5.3,5.2", {"REJECT_A,1,3,0"}}, // one too many
                      {"AMARKS,1,3,x,5.4,5.5,5.3", {"REJECT_A,1,3,0"}},     // no item
                      {"AMARKS,1,99999999999,3,6,6,6", {"REJECT_A,1,0,0"}}, // no position
                      {std::string("\x01\x02\xff,\0,1", 7), {}},
                      {std::string(20000, 'A'), {}},
                      {"EVENT,99999999999999", {"ERROR,0;"}},
                      {"EVENT,-1", {"ERROR,-1;"}},
                      {"AMARKS,1,3,3,6,6,6", {"ACCEPT_A,1,3,1"}}, // the last figure gives the place
                      {"AMARKS,2,1,1,5,5,5", {"ACCEPT_A,2,1,0"}},
                      {"BMARKS,2,1,5,5.5,6", {"ACCEPT_B,2,1,1"}},
                      {"RESULTS,2", {"RESULT_START,2", "RESULT_ITEM,2,1,Skater 4,N4", "RESULT_END,2"}},
                  });
    // A controller ending its lines with CR alone is read as well.
    ASSERT_TRUE(ctl.sendLine("EVENT,4", false));
    std::string line;
    ASSERT_TRUE(ctl.readLine(line));
    // The combined event is described with the trailing-space name "Ladies " and an empty last
    // field.
    EXPECT_EQ(line, "EVENT,4,Ladies ,4,1,0,3,N,Y,");

    _Competition *pShown = nullptr;
    int iShown = 0;
    // The championship's hand-over holds the competition and event of the last EVENT command, here
    // event 4 sent with a CR-only ending.
    ASSERT_TRUE(championship.takeHandOver(&pShown, &iShown, true));
    EXPECT_EQ(pShown, comp.get());
    EXPECT_EQ(iShown, 4);

    // Closing the controller's side ends the link's worker; the log then records the socket
    // closing and the worker's end.
    ctl.close();
    ASSERT_TRUE(rol::test::collectLogUntil(queue, log, 1, "Worker Thread ended!"));
    EXPECT_TRUE(link.waitUntilEnded(rol::test::kWait));
    EXPECT_FALSE(link.isConnected());
    EXPECT_FALSE(ModelRemoteCtrl());
    EXPECT_TRUE(contains(log, "Connected to 127.0.0.1:" + std::to_string(ctl.port())));
    EXPECT_TRUE(contains(log, "Skipping unknown command FOO ..."));
    // The control and NUL bytes of the garbage line are written to the log in escaped form.
    EXPECT_TRUE(contains(log, "RECV: \\x01\\x02\xC3\xBF,\\x00,1"));
    // The oversized line is logged only as refused, not echoed.
    EXPECT_TRUE(contains(log, "RECV: (line longer than 4096 bytes refused)"));
    EXPECT_TRUE(contains(log, "EXCEPTION: Socket closed!"));

    // The marks are in the data file.
    link.disconnect();
    auto back = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    Teilnehmer *t = back->competitors();
    // Event 1 keeps file order, so position 3 is competitor 3 (t[2]); Line[1] holds the second
    // figure.
    const MarkLine &figure2 = t[2].Line[1]; // competitor 3 skates at position 3
    EXPECT_EQ(figure2.bEntered, 1);
    // The accepted marks 5.4, 5.5 and 5.3 are stored in tenths as 54, 55 and 53.
    EXPECT_EQ(std::vector<int>(figure2.Mark, figure2.Mark + 3), std::vector<int>({54, 55, 53}));
    // Figure 3 holds only the 6,6,6 entry (60); none of the four rejected AMARKS for item 3 wrote
    // a mark.
    EXPECT_EQ(t[2].Line[2].Mark[0], 60) << "the refused marks for figure 3 left no trace";
    // BMARKS,2,1 names position 1 of the reversed short order, i.e. competitor 4 (t[3]); 5, 5.5
    // and 6 become 50, 55 and 60.
    EXPECT_EQ(std::vector<int>(t[3].Line[LINE_SHORT_B].Mark, t[3].Line[LINE_SHORT_B].Mark + 3),
              std::vector<int>({50, 55, 60}));
    // No command named competitors 1 and 2, so none of their mark lines is marked as entered.
    for (int n : {0, 1})
        for (int l = 0; l < MAX_MARK_LINES; ++l)
            EXPECT_EQ(t[n].Line[l].bEntered, 0) << "competitor " << n + 1 << " line " << l;
}

TEST_F(LinkTest, BMarksOfAShortEventWithTwoJudges)
{
    CompSetup setup;
    setup.parts = {PART_COMP, PART_SHORT};
    setup.cntFigures = 1;
    setup.cntJudges = 2;
    rol::test::makeCompetition(dir.file("DATA001B.ROL"), setup);
    makeMapping();
    auto comp = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    cRemoteLink link(1, mgmr, adaptor, championship, queue.sink());
    LoopbackController ctl;
    start(link, comp.get(), ctl);
    // With two judges, two B marks are accepted and one is refused; the figures event 1 accepts no
    // B marks at all.
    converse(ctl, {
                      {"AMARKS,2,1,1,6,6", {"ACCEPT_A,2,1,0"}},
                      {"BMARKS,2,1,5,5.5", {"ACCEPT_B,2,1,1"}},
                      {"BMARKS,2,2,5", {"REJECT_B,2,2,0"}}, // one mark fewer than judges
                      {"BMARKS,1,1,5,5", {"REJECT_B,1,1,0"}},
                  });
    link.disconnect();
    // disconnect closes the socket from the link's side, which the controller sees as the
    // connection ending.
    EXPECT_TRUE(ctl.waitClosed());
    auto back = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    Teilnehmer *t = back->competitors();
    const MarkLine &b = t[3].Line[LINE_SHORT_B]; // position 1 of the reversed order: competitor 4
    EXPECT_EQ(b.bEntered, 1);
    // The third slot stays 0 because only two judges gave marks.
    EXPECT_EQ(std::vector<int>(b.Mark, b.Mark + 3), std::vector<int>({50, 55, 0}));
    // Position 2 of the reversed order is competitor 3 (t[2]); its refused B marks left the line
    // unentered.
    EXPECT_EQ(t[2].Line[LINE_SHORT_B].bEntered, 0);
}

TEST_F(LinkTest, TheConversationEndsOnErrorAfterTheIdentificationOrAWrongStart)
{
    rol::test::makeCompetition(dir.file("DATA001B.ROL"), CompSetup{});
    makeMapping();
    auto comp = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    cRemoteLink link(1, mgmr, adaptor, championship, queue.sink());
    {
        LoopbackController ctl;
        start(link, comp.get(), ctl);
        // A bare ERROR after the identification ends the conversation, and the link closes the
        // connection itself.
        ASSERT_TRUE(ctl.sendLine("ERROR"));
        EXPECT_TRUE(ctl.waitClosed());
        EXPECT_TRUE(link.waitUntilEnded(rol::test::kWait));
        EXPECT_FALSE(link.isConnected());
        EXPECT_FALSE(ModelRemoteCtrl());
        ASSERT_TRUE(rol::test::collectLogUntil(queue, log, 1, "Worker Thread ended!"));
        EXPECT_TRUE(contains(log, "RECV: CMD: <ERROR>"));
        // An end by ERROR is not logged as a socket-closed exception.
        EXPECT_FALSE(contains(log, "EXCEPTION: Socket closed!"));
    }
    {
        // The link connects again after the controller ended the last conversation.
        LoopbackController ctl;
        std::string error;
        // The same link object connects again once the earlier worker has ended.
        ASSERT_TRUE(link.connect(comp.get(), "127.0.0.1", ctl.port(), &error)) << error;
        ASSERT_TRUE(ctl.accept());
        // A first line other than WHO? is a wrong start: the link sends nothing and closes.
        ASSERT_TRUE(ctl.sendLine("HELLO"));
        EXPECT_TRUE(ctl.waitClosed()) << "no answer, and the connection is closed";
        EXPECT_TRUE(link.waitUntilEnded(rol::test::kWait));
        EXPECT_FALSE(link.isConnected());
    }
}

TEST_F(LinkTest, ThirtyTwoErrorsInARowCloseTheLinkThirtyOneDoNot)
{
    rol::test::makeCompetition(dir.file("DATA001B.ROL"), CompSetup{});
    makeMapping();
    auto comp = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    cRemoteLink link(1, mgmr, adaptor, championship, queue.sink());
    LoopbackController ctl;
    start(link, comp.get(), ctl);
    const Lines event1 = {"EVENT,1,Ladies Freeskating,4,1,2,3,Y,Y,SINGLES_SHORT"};
    EXPECT_EQ(ctl.ask("EVENT,1", 1), event1);
    // Each ERROR is sent as its own line; 31 of them do not end the link, as the following EVENT,1
    // answer shows.
    for (int i = 0; i < 31; ++i)
        ASSERT_TRUE(ctl.sendLine("ERROR"));
    EXPECT_EQ(ctl.ask("EVENT,1", 1), event1) << "31 errors keep the link";
    std::string burst;
    // All 32 errors go out in a single write, so the link must split several CRLF lines out of one
    // read.
    for (int i = 0; i < 32; ++i)
        burst += "ERROR\r\n";
    ASSERT_TRUE(ctl.send(burst));
    EXPECT_TRUE(ctl.waitClosed());
    EXPECT_TRUE(link.waitUntilEnded(rol::test::kWait));
    EXPECT_FALSE(link.isConnected());
}

TEST_F(LinkTest, DisconnectingUnbindsTheEventsAndStopsTheWorker)
{
    CompSetup men;
    men.name = "Men";
    rol::test::makeCompetition(dir.file("DATA001B.ROL"), CompSetup{});
    // The mapping numbers events 0 and 1 for the Ladies file and 2 and 3 for the Men file,
    // following the file name order.
    rol::test::makeCompetition(dir.file("DATA002B.ROL"), men);
    makeMapping();
    auto ladies = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    auto menComp = rol::test::loadCompetition(dir.file("DATA002B.ROL"));
    cRemoteLink link1(1, mgmr, adaptor, championship, queue.sink());
    cRemoteLink link2(2, mgmr, adaptor, championship, queue.sink());
    LoopbackController ctl1, ctl2;
    start(link1, ladies.get(), ctl1);
    start(link2, menComp.get(), ctl2);
    EXPECT_EQ(mgmr.event(0)->getControllerNo(), 1);
    EXPECT_EQ(mgmr.event(3)->getControllerNo(), 2);
    std::string error;
    // Connecting a link that is already connected is refused with this exact text and leaves the
    // running conversation in place.
    EXPECT_FALSE(link2.connect(menComp.get(), "127.0.0.1", ctl2.port(), &error));
    EXPECT_EQ(error, "the link is connected");

    link2.disconnect();
    EXPECT_TRUE(ctl2.waitClosed());
    EXPECT_FALSE(link2.isConnected());
    // Disconnecting link 2 clears both the controller number and the competition of every event it
    // had bound.
    EXPECT_EQ(mgmr.event(2)->getControllerNo(), 0);
    EXPECT_EQ(mgmr.event(3)->getCompetition(), nullptr);
    EXPECT_EQ(mgmr.event(0)->getControllerNo(), 1) << "the other link keeps its events";
    EXPECT_TRUE(ModelRemoteCtrl()) << "link 1 is still connected";
    // Link 1 still describes event 3 of the other competition after that event has been unbound.
    EXPECT_EQ(ctl1.ask("EVENT,3", 1), Lines({"EVENT,3,Men Freeskating,4,1,0,3,N,N,"}));

    link1.disconnect();
    EXPECT_TRUE(ctl1.waitClosed());
    EXPECT_FALSE(ModelRemoteCtrl());
}

TEST_F(LinkTest, AConnectionThatCannotBeMadeLeavesTheLinkDisconnected)
{
    rol::test::makeCompetition(dir.file("DATA001B.ROL"), CompSetup{});
    makeMapping();
    auto comp = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    int freePort = 0;
    {
        // The listener is closed at the end of this block, so nothing is accepting on freePort
        // when connect tries it.
        LoopbackController gone; // its port is free again once it is closed
        freePort = gone.port();
    }
    cRemoteLink link(1, mgmr, adaptor, championship, queue.sink());
    std::string error;
    EXPECT_FALSE(link.connect(comp.get(), "127.0.0.1", freePort, &error));
    // The error text names the host and port the connection failed on.
    EXPECT_NE(error.find("cannot connect to 127.0.0.1:" + std::to_string(freePort)), std::string::npos) << error;
    EXPECT_FALSE(link.isConnected());
    EXPECT_FALSE(ModelRemoteCtrl());
    // A failed connect leaves no event bound and the remote-control flag off.
    EXPECT_EQ(mgmr.event(0)->getControllerNo(), 0) << "nothing stays bound";
    // Ports outside 1 to 65535 and a null competition are refused by connect.
    for (int iPort : {0, -1, 65536})
        EXPECT_FALSE(link.connect(comp.get(), "127.0.0.1", iPort, &error)) << iPort;
    EXPECT_FALSE(link.connect(nullptr, "127.0.0.1", 11111, &error));
}

TEST_F(LinkTest, TwoLinksAndTheMarkInputEnterMarksAtOnce)
{
    constexpr int cntSkater = 24;
    CompSetup ladies;
    ladies.cntSkater = cntSkater;
    CompSetup men = ladies;
    men.name = "Men";
    rol::test::makeCompetition(dir.file("DATA001B.ROL"), ladies);
    rol::test::makeCompetition(dir.file("DATA002B.ROL"), men);
    makeMapping(); // events 1, 2 Ladies short and long; 3, 4 Men short and long
    auto compA = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    auto compB = rol::test::loadCompetition(dir.file("DATA002B.ROL"));
    // Link 2 logs into its own queue, so the two links' log lines are kept apart.
    cRemoteLogQueue queue2;
    cRemoteLink link1(1, mgmr, adaptor, championship, queue.sink());
    cRemoteLink link2(2, mgmr, adaptor, championship, queue2.sink());
    LoopbackController ctl1, ctl2;
    start(link1, compA.get(), ctl1);
    start(link2, compB.get(), ctl2);

    // The short order is reversed: position p holds competitor 25 - p.
    auto aMark = [](int n) { return 30 + n; };
    // Marks derive from the competitor number so each value can be checked later: competitor 24
    // gets A 30 + 24 = 54 ("5.4") and B 84 ("8.4").
    auto bMark = [](int n) { return 60 + n; };
    auto controller = [&](LoopbackController &ctl, int iEvent, int firstPos, int lastPos) {
        for (int p = firstPos; p <= lastPos; ++p) {
            // With 24 skaters, position 1 is competitor 24 and position 12 is competitor 13, so
            // link 1 enters Ladies 13 to 24.
            const int n = cntSkater + 1 - p;
            const std::string a = markText(aMark(n)), b = markText(bMark(n));
            const std::string head = std::to_string(iEvent) + "," + std::to_string(p);
            EXPECT_EQ(ctl.ask("AMARKS," + head + ",1," + a + "," + a + "," + a, 1), Lines({"ACCEPT_A," + head + ",0"}));
            const Lines answer = ctl.ask("BMARKS," + head + "," + b + "," + b + "," + b, 1);
            ASSERT_EQ(answer.size(), 1u);
            // Only the ACCEPT_B prefix is checked; the final field is left unchecked here.
            EXPECT_EQ(answer[0].rfind("ACCEPT_B," + head + ",", 0), 0u) << answer[0];
        }
    };
    // Ladies event 1 is fed through link 1 for positions 1 to 12, while link 2 feeds all 24
    // positions of Men event 3 at the same time.
    std::thread t1(controller, std::ref(ctl1), 1, 1, 12);
    std::thread t2(controller, std::ref(ctl2), 3, 1, cntSkater);
    // Meanwhile the mark input enters the other half of the Ladies, as it does.
    for (int n = 1; n <= 12; ++n) {
        const int32_t a[] = {aMark(n), aMark(n), aMark(n)};
        const int32_t b[] = {bMark(n), bMark(n), bMark(n)};
        // Marks and the commit are made under the competition lock so they do not interleave with
        // the link's writes; logShort runs after the lock is released.
        compA->lock();
        compA->putShortAMarks(n, 3, a);
        compA->putShortBMarks(n, 3, b);
        const bool bSaved = compA->commitShort(n);
        compA->unlock();
        EXPECT_TRUE(bSaved);
        compA->logShort(n);
    }
    t1.join();
    t2.join();
    ctl1.close();
    ctl2.close();
    EXPECT_TRUE(link1.waitUntilEnded(rol::test::kWait));
    EXPECT_TRUE(link2.waitUntilEnded(rol::test::kWait));
    link1.disconnect();
    link2.disconnect();

    for (const char *file : {"DATA001B.ROL", "DATA002B.ROL"}) {
        SCOPED_TRACE(file);
        auto back = rol::test::loadCompetition(dir.file(file));
        Teilnehmer *t = back->competitors();
        for (int n = 1; n <= cntSkater; ++n) {
            const MarkLine &a = t[n - 1].Line[LINE_SHORT_A];
            const MarkLine &b = t[n - 1].Line[LINE_SHORT_B];
            EXPECT_EQ(a.bEntered, 1) << "competitor " << n;
            EXPECT_EQ(b.bEntered, 1) << "competitor " << n;
            EXPECT_EQ(a.Mark[2], aMark(n)) << "competitor " << n;
            EXPECT_EQ(b.Mark[0], bMark(n)) << "competitor " << n;
            // ResultBlock[1] is complete only when both the A and the B line of the competitor
            // were entered.
            EXPECT_EQ(t[n - 1].ResultBlock[1].bComplete, 1) << "competitor " << n;
        }
    }
    // One time-log line per remote A and B entry, one per typed entry.
    EXPECT_EQ(rol::test::readTextLines(dir.file("rurada.tlg")).size(), 12u * 2 + cntSkater * 2 + 12);
}

TEST(RemoteSettings, HostAndPortPerLinkWithDefaults)
{
    TempDir dir;
    const std::string ini = dir.file("settings.ini");
    // Reading from a file that does not exist yet gives the defaults: localhost, with ports 11111
    // and 11112.
    sRemoteSettings s = ReadRemoteSettings(ini);
    EXPECT_EQ(s.link[0].host, "localhost");
    EXPECT_EQ(s.link[0].port, "11111");
    EXPECT_EQ(s.link[1].host, "localhost");
    EXPECT_EQ(s.link[1].port, "11112");

    s.link[0].host = "127.0.0.2";
    s.link[0].port = "4000";
    // An empty host is written here and read back as the default below.
    s.link[1].host = "";
    s.link[1].port = "4001";
    WriteRemoteSettings(s, ini);
    const auto bytes = rol::test::readBytes(ini);
    const std::string text(bytes.begin(), bytes.end());
    // The settings are stored under [RemoteController], with the second link's keys carrying a 2
    // suffix.
    EXPECT_NE(text.find("[RemoteController]"), std::string::npos) << text;
    EXPECT_NE(text.find("IpAddr=127.0.0.2"), std::string::npos) << text;
    EXPECT_NE(text.find("PortNumber2=4001"), std::string::npos) << text;
    const sRemoteSettings back = ReadRemoteSettings(ini);
    EXPECT_EQ(back.link[0].host, "127.0.0.2");
    EXPECT_EQ(back.link[0].port, "4000");
    EXPECT_EQ(back.link[1].host, "localhost") << "an empty value gives the default";
    EXPECT_EQ(back.link[1].port, "4001");

    // Only whole numbers from 1 to 65535 are accepted, with surrounding spaces allowed; 0, 65536,
    // negative numbers, trailing letters and the empty string are refused.
    const std::pair<const char *, int> ports[] = {{"11111", 11111}, {" 80 ", 80}, {"65535", 65535}, {"0", -1},
                                                  {"65536", -1},    {"-5", -1},   {"12a", -1},      {"", -1}};
    for (const auto &[text, expected] : ports) {
        // iPort is compared only when parsing succeeds; its value after a refusal is not checked.
        int iPort = -1;
        EXPECT_EQ(ParseRemotePort(text, iPort), expected > 0) << text;
        if (expected > 0) {
            EXPECT_EQ(iPort, expected) << text;
        }
    }
}
