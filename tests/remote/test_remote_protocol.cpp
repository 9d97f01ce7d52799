// The line protocol on its own: line splitting, marks and numbers as the
// controller writes them, the answer of every command, and the conversation
// over a scripted connection.
#include "remote/rolremproto.h"

#include "model/competition/rolchampionship.h"
#include "remote/rolcompdata.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// ---- line splitting ----------------------------------------------------------------------------

struct FramerCase {
    // Shown by SCOPED_TRACE, so a failing case names itself.
    const char *label;
    // Fed to the framer one after another, so a line may be cut anywhere between two chunks.
    std::vector<std::string> chunks;
    // Longest line accepted; the cases show that a line of exactly this many bytes passes and one
    // byte more is refused.
    std::size_t maxLine;
    Lines expected; // "<overlong>" for a refused line
};

// Feeds each chunk, then pulls lines until the framer reports None. Refused lines come back as the
// "<overlong>" marker, so the result can be compared with the expected list as plain strings.
Lines frame(const FramerCase &c)
{
    cLineFramer framer(c.maxLine);
    Lines out;
    std::string line;
    for (const std::string &chunk : c.chunks) {
        framer.feed(chunk.data(), chunk.size());
        for (;;) {
            const cLineFramer::Result r = framer.next(line);
            if (r == cLineFramer::Result::None)
                break;
            out.push_back(r == cLineFramer::Result::Line ? line : "<overlong>");
        }
        // Once every complete line is drained, the framer must say it wants more bytes, even when
        // a partial line is still held.
        EXPECT_TRUE(framer.needsInput());
    }
    return out;
}

TEST(LineFramer, SplitsAtCarriageReturnsAndRefusesOverlongLines)
{
    // The oversized line is one byte past the limit and is split at byte 3000 across two feeds, so
    // the refusal has to hold across pieces and the framer has to pick up again at the next
    // carriage return, giving "OK".
    const std::string big(REMOTE_MAX_LINE + 1, 'x');
    // The expectations fix the rules: a carriage return ends a line, a single line feed at the
    // start of a line is dropped but a second one or one inside a line is kept, and bytes such as
    // NUL and 0xFF pass through unchanged.
    const FramerCase cases[] = {
        {"CR", {"WHO?\r"}, REMOTE_MAX_LINE, {"WHO?"}},
        {"CR LF", {"WHO?\r\nEVENT,1\r\n"}, REMOTE_MAX_LINE, {"WHO?", "EVENT,1"}},
        {"pieces", {"WH", "O?\r", "\nEV", "ENT\r"}, REMOTE_MAX_LINE, {"WHO?", "EVENT"}},
        {"one line feed dropped", {"\n\nX\r"}, REMOTE_MAX_LINE, {"\nX"}},
        {"line feed inside kept", {"A\nB\r"}, REMOTE_MAX_LINE, {"A\nB"}},
        {"empty line", {"\r\r\n"}, REMOTE_MAX_LINE, {"", ""}},
        {"binary bytes", {std::string("\0\xff,1\r", 5)}, REMOTE_MAX_LINE, {std::string("\0\xff,1", 4)}},
        {"no end yet", {"EVENT,1"}, REMOTE_MAX_LINE, {}},
        {"at the limit", {"12345678\r"}, 8, {"12345678"}},
        {"one past the limit", {"123456789\rAB\r"}, 8, {"<overlong>", "AB"}},
        {"long line in pieces",
         {big.substr(0, 3000), big.substr(3000) + "\rOK\r"},
         REMOTE_MAX_LINE,
         {"<overlong>", "OK"}},
    };
    for (const FramerCase &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(frame(c), c.expected);
    }
}

// ---- marks and numbers -----------------------------------------------------------------------------

TEST(RemoteParsing, MarksAreDigitsWithOrWithoutAPoint)
{
    struct Case {
        const char *text;
        bool bValid;
        std::vector<int32_t> marks;
    };
    // Marks are read in tenths: "5.4" gives 54, "5" gives 50, ".5" gives 5, while "5.45" gives 545
    // because every digit is kept. Empty fields and surrounding spaces are skipped, the value is
    // held at 9999, and a tenth mark or a bad field makes the result invalid while the marks read
    // before it stay.
    const Case cases[] = {
        {"5.4,5.5,5.3", true, {54, 55, 53}},
        {"5,5.5", true, {50, 55}},
        {"5.0,10,0.5,.5", true, {50, 100, 5, 5}},
        {",,6,,7,", true, {60, 70}},
        {"", true, {}},
        {" 5.4 ", true, {54}},
        {"5.45", true, {545}},               // the adaptor refuses it
        {"99999999999999999", true, {9999}}, // held, never overflows
        {"1,2,3,4,5,6,7,8,9", true, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"1,2,3,4,5,6,7,8,9,10", false, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
        {"5,abc", false, {50}},
        {"-", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const sParsedMarks parsed = ParseRemoteMarks(c.text);
        EXPECT_EQ(parsed.bValid, c.bValid);
        // Only the first cntMarks entries of the fixed array count, so the vector is built from
        // that range.
        EXPECT_EQ(std::vector<int32_t>(parsed.marks, parsed.marks + parsed.cntMarks), c.marks);
    }
}

TEST(RemoteParsing, NumbersAreWholeDecimalFields)
{
    // The whole field must be a decimal number. A leading space and a sign are allowed, but a
    // trailing space, a point, an empty field or a value outside the 32-bit int range all give 0,
    // the same as a real zero. Both int limits are accepted.
    const std::pair<const char *, int> cases[] = {
        {"12", 12},
        {"-3", -3},
        {"+4", 4},
        {" 7", 7},
        {"7 ", 0},
        {"x", 0},
        {"", 0},
        {"1.5", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"99999999999999999999", 0},
        {"-2147483648", -2147483648},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(ParseRemoteNumber(text), value) << text;
}

TEST(RemoteParsing, LogTextShowsControlBytesEscapedAndNamesAsUtf8)
{
    // Control bytes (ESC, CR, LF, NUL) become \x escapes with two upper-case hex digits, and
    // printable bytes stay as they are.
    EXPECT_EQ(RemoteEscapeForLog(std::string("a\x1b[2J\r\n\0z", 9)), "a\\x1B[2J\\x0D\\x0A\\x00z");
    // A byte above 0x7F is written in its two-byte UTF-8 form: 0xFC becomes C3 BC.
    EXPECT_EQ(RemoteEscapeForLog("K\xfcr"), "K\xC3\xBCr");
}

// ---- the commands ----------------------------------------------------------------------------------

// Answers from fixed data: events 1 and 2 exist, event 3 refuses everything.
class FakeData : public ICompetitionData
{
public:
    // One recorded adaptor call. bA tells AMARKS from BMARKS, and operator== lets a whole list of
    // calls be compared at once.
    struct MarksCall {
        bool bA;
        int iEvent, iItem, iPosition;
        std::vector<int32_t> marks;
        bool operator==(const MarksCall &o) const
        {
            return bA == o.bA && iEvent == o.iEvent && iItem == o.iItem && iPosition == o.iPosition && marks == o.marks;
        }
    };

    // The competition pointer is handed back in accepted results, so the test can check what is
    // handed over to the main window.
    explicit FakeData(_Competition *pComp)
        : m_pComp(pComp)
    {
    }

    // Only events 1 and 2 exist. Event 2's name holds CR, LF and a comma, so the test can check
    // how the answer cleans a field.
    bool event(int, int iEvent, sRemoteEventInfo &info) override
    {
        if (iEvent != 1 && iEvent != 2)
            return false;
        info.displayName = iEvent == 1 ? "Ladies Figures" : "A\rB\nC,K\xfcr";
        info.cntSkaters = 4;
        info.cntItems = 2;
        info.cntMarks = 1;
        info.cntJudges = 3;
        info.bOrderAndInput = true;
        info.bResult = false;
        info.formId = "FIGURES";
        return true;
    }
    // The name is filled in even when the call fails, so a refusal must not let that name reach
    // the answer.
    bool item(int, int iEvent, int iItem, std::string &name, int &iStart) override
    {
        name = "Fig " + std::to_string(iItem);
        iStart = iItem;
        return iEvent == 1 || iEvent == 2;
    }
    bool jury(int, int iEvent, sRemoteJuryInfo &jury) override
    {
        jury.cntJudges = 3;
        return iEvent == 1 || iEvent == 2;
    }
    bool judge(int, int, int iJudge, std::string &name, std::string &code) override
    {
        name = "Judge";
        code = "G" + std::to_string(iJudge);
        return true;
    }
    // Only event 1 has skaters, so SKATER on event 2 must be answered with an error.
    bool skater(int, int iEvent, int iPosition, std::string &name, std::string &nation, std::string &) override
    {
        name = "Skater " + std::to_string(iPosition);
        nation = "N" + std::to_string(iPosition);
        return iEvent == 1;
    }
    // Event 2 reports success with an empty order, which the conversation still answers with
    // ERROR.
    bool orderSize(int, int iEvent, int &n) override
    {
        n = iEvent == 1 ? 2 : 0;
        return iEvent == 1 || iEvent == 2;
    }
    bool orderItem(int, int, int iPosition, std::string &name, std::string &nation) override
    {
        name = "Skater " + std::to_string(iPosition);
        nation = "N" + std::to_string(iPosition);
        return true;
    }
    // The size is set even for a refused event.
    bool resultSize(int, int iEvent, int &n) override
    {
        n = 2;
        return iEvent == 1;
    }
    bool resultItem(int, int, int iLine, int &iPlace, std::string &name, std::string &nation, std::string &) override
    {
        iPlace = iLine;
        name = "R " + std::to_string(iLine);
        nation = "X";
        return true;
    }
    bool aMarks(int, int iEvent, int iItem, int iPosition, int cntMarks, const int32_t *pMarks,
                sRemoteMarksResult &result) override
    {
        return marks(true, iEvent, iItem, iPosition, cntMarks, pMarks, result);
    }
    bool bMarks(int, int iEvent, int iItem, int iPosition, int cntMarks, const int32_t *pMarks,
                sRemoteMarksResult &result) override
    {
        return marks(false, iEvent, iItem, iPosition, cntMarks, pMarks, result);
    }

    // Every marks call is recorded, refused ones included, so the tests can see exactly which
    // lines reached the adaptor.
    std::vector<MarksCall> calls;

private:
    // The call is recorded before deciding. Event 3 or zero marks are refused, and place 9 is
    // written first so that an answer carrying 9 would show that a refused result leaked out.
    // Accepted marks give place 7 and skater 5.
    bool marks(bool bA, int iEvent, int iItem, int iPosition, int cntMarks, const int32_t *pMarks,
               sRemoteMarksResult &result)
    {
        calls.push_back({bA, iEvent, iItem, iPosition, std::vector<int32_t>(pMarks, pMarks + cntMarks)});
        result.iPlace = 9; // must not be answered when the marks are refused
        if (iEvent == 3 || cntMarks == 0)
            return false;
        result.iPlace = 7;
        result.pComp = m_pComp;
        result.iSkater = 5;
        return true;
    }

    _Competition *m_pComp;
};

class ConversationTest : public ::testing::Test
{
protected:
    Lines handle(const std::string &line) { return conversation.handle(line); }

    // Members are initialised in declaration order: comp must exist before data takes its address,
    // and data and championship before the conversation is given them.
    _Competition comp;
    _Championship championship;
    FakeData data{&comp};
    Lines log;
    cRemoteConversation conversation{1, data, &championship, [this](const std::string &l) { log.push_back(l); },
                                     "127.0.0.1:11111"};
};

TEST_F(ConversationTest, EveryCommandIsAnsweredInItsExactForm)
{
    // Error answers differ by command: EVENT and JUDGES end with ";", ITEM, ORDER and RESULTS do
    // not, and SKATER repeats both numbers. An unreadable number shows as 0, a missing SKATER
    // position reads as 0, and unknown, lower-case and ERROR lines get no answer at all.
    const std::pair<std::string, Lines> cases[] = {
        {"EVENT,1", {"EVENT,1,Ladies Figures,4,2,1,3,Y,N,FIGURES"}},
        {"EVENT,2", {"EVENT,2,A B C,K\xfcr,4,2,1,3,Y,N,FIGURES"}}, // no line break can leave inside a field
        {"EVENT,3", {"ERROR,3;"}},
        {"EVENT", {"ERROR,0;"}},
        {"EVENT,abc", {"ERROR,0;"}},
        {"EVENT,-2", {"ERROR,-2;"}},
        {"EVENT,99999999999", {"ERROR,0;"}},
        {"EVENTX,1", {"EVENT,1,Ladies Figures,4,2,1,Fig 1,1,2,Fig 2,2,FIGURES", "JUDGES,1,3,G1,G2,G3"}},
        {"EVENTX,3", {"ERROR,3;"}},
        {"JUDGES,1", {"JUDGES,1,3,G1,G2,G3"}},
        {"JUDGES,3", {"ERROR,3;"}},
        {"ITEM,1,2", {"ITEM,1,2,Fig 2,2"}},
        {"ITEM,3,1", {"ERROR,3"}},
        {"SKATER,1,3", {"SKATER,1,3,Skater 3,N3"}},
        {"SKATER,2,4", {"ERROR,2,4"}},
        {"SKATER,1", {"SKATER,1,0,Skater 0,N0"}},
        {"ORDER,1", {"ORDER_START,1", "ORDER_ITEM,1,1,Skater 1,N1", "ORDER_ITEM,1,2,Skater 2,N2", "ORDER_END,1"}},
        {"ORDER,2", {"ERROR,2"}}, // an order without positions
        {"ORDER,3", {"ERROR,3"}},
        {"RESULTS,1", {"RESULT_START,1", "RESULT_ITEM,1,1,R 1,X", "RESULT_ITEM,1,2,R 2,X", "RESULT_END,1"}},
        {"RESULTS,3", {"ERROR,3"}},
        {"ERROR", {}},
        {"ERROR,1", {}},
        {"FOO,1", {}},
        {"event,1", {}},
        {"", {}},
        {std::string("\0\xff\x1b", 3), {}},
    };
    for (const auto &[line, expected] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(handle(line), expected);
    }
    // None of these commands reaches the marks adaptor.
    EXPECT_TRUE(data.calls.empty());
    log.clear();
    handle("FOO,1");
    EXPECT_EQ(log, Lines({"Skipping unknown command FOO ..."}));
}

TEST_F(ConversationTest, MarksReachTheAdaptorOnlyWhenTheyParse)
{
    using Call = FakeData::MarksCall;
    struct Case {
        std::string line;
        std::string answer;
        std::vector<Call> calls;
    };
    // AMARKS fields are event, position, item and then the marks, while BMARKS has no item field
    // and always passes item 1. The answer repeats event and position with the place, or 0 on
    // refusal. A bad item, a tenth mark or a bad mark is rejected before the adaptor is called,
    // and negative numbers pass through unchanged.
    const Case cases[] = {
        {"AMARKS,1,3,2,5.4,5.5,5.3", "ACCEPT_A,1,3,7", {{true, 1, 2, 3, {54, 55, 53}}}},
        {"BMARKS,2,1,5,5.5", "ACCEPT_B,2,1,7", {{false, 2, 1, 1, {50, 55}}}},
        {"AMARKS,1,3,2,5.4,,5.5,", "ACCEPT_A,1,3,7", {{true, 1, 2, 3, {54, 55}}}},
        {"AMARKS,3,1,1,5,5,5", "REJECT_A,3,1,0", {{true, 3, 1, 1, {50, 50, 50}}}},
        {"AMARKS,1,1,1,99999999999999", "ACCEPT_A,1,1,7", {{true, 1, 1, 1, {9999}}}},
        {"BMARKS,1", "REJECT_B,1,0,0", {{false, 1, 1, 0, {}}}},
        {"AMARKS,1,3,x,5.4", "REJECT_A,1,3,0", {}},
        {"AMARKS,1,3,,5.4", "REJECT_A,1,3,0", {}},
        {"AMARKS", "REJECT_A,0,0,0", {}},
        {"AMARKS,1,3,2,1,2,3,4,5,6,7,8,9,10", "REJECT_A,1,3,0", {}},
        {"BMARKS,1,1,5,abc", "REJECT_B,1,1,0", {}},
        {"BMARKS,-1,-2,5", "ACCEPT_B,-1,-2,7", {{false, -1, 1, -2, {50}}}}, // the adaptor judges the numbers
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        data.calls.clear();
        EXPECT_EQ(handle(c.line), Lines({c.answer}));
        EXPECT_EQ(data.calls, c.calls);
    }

    // Accepted marks ask the main window to show the competitor.
    championship.clearHandOver();
    handle("BMARKS,2,1,5,5.5");
    _Competition *pShown = nullptr;
    int iShown = 0;
    ASSERT_TRUE(championship.takeHandOver(&pShown, &iShown, true));
    EXPECT_EQ(pShown, &comp);
    EXPECT_EQ(iShown, 5);
    // Event 3 is refused by the adaptor, so nothing is handed over.
    handle("AMARKS,3,1,1,5,5,5");
    EXPECT_FALSE(championship.takeHandOver(&pShown, &iShown)) << "refused marks hand nothing over";
}

TEST_F(ConversationTest, MarksCommandsLogEveryStep)
{
    handle("AMARKS,1,3,2,5.4,5.5,5.3");
    // The wording is compared exactly, doubled spaces included. Parse steps count marks from 0
    // while the closing lines count them from 1.
    const Lines expected = {
        "Doing AMARKS",
        "---- : 1 -> 3,2,5.4,5.5,5.3",
        "---- : asItem 2",
        "---- : sMarks 5.4,5.5,5.3",
        "---- : convAnsiStringToMarkLine 5.4,5.5,5.3",
        "---- : parsing mark 0 (starts with 0)",
        "---- : next string 5.4,5.5,5.3",
        "---- : this mark string 5.4",
        "---- : saved this mark with index 0 value 54",
        "---- : parsing mark 1 (starts with 0)",
        "---- : next string 5.5,5.3",
        "---- : this mark string 5.5",
        "---- : saved this mark with index 1 value 55",
        "---- : parsing mark 2 (starts with 0)",
        "---- : next string 5.3",
        "---- : this mark string 5.3",
        "---- : saved this mark with index 2 value 53",
        "---- : marks are valid and are successfully saved",
        "---- : number of marks 3",
        "---- : mark  1 has value of  54",
        "---- : mark  2 has value of  55",
        "---- : mark  3 has value of  53",
    };
    EXPECT_EQ(log, expected);

    log.clear();
    // Event 3 makes the adaptor refuse, which shows up as the NOT valid line.
    handle("BMARKS,3,1,5");
    EXPECT_NE(std::find(log.begin(), log.end(), "---- : marks are NOT valid and are NOT saved"), log.end());
    log.clear();
    handle("BMARKS,2,1,5");
    EXPECT_NE(std::find(log.begin(), log.end(), "---- : notify competition about skater 5"), log.end());
    log.clear();
    // With an unreadable item, the exception line comes third and the raw item fourth, before any
    // mark parsing.
    handle("AMARKS,1,3,two,5");
    EXPECT_EQ(log.at(2), "---- : exception while parsing item");
    EXPECT_EQ(log.at(3), "---- : asItem two");
}

// ---- the conversation ------------------------------------------------------------------------------

class ScriptedChannel : public IRemoteLineChannel
{
public:
    explicit ScriptedChannel(std::deque<std::string> input)
        : m_input(std::move(input))
    {
    }

    // An empty script stands for a closed connection, and the "<overlong>" marker stands for a
    // refused line, just as in frame.
    Read readLine(std::string &line) override
    {
        if (m_input.empty())
            return Read::Closed;
        line = m_input.front();
        m_input.pop_front();
        return line == "<overlong>" ? Read::Overlong : Read::Line;
    }
    // bFailWrites stands for a connection lost while answering.
    bool writeLine(const std::string &line) override
    {
        if (bFailWrites)
            return false;
        written.push_back(line);
        return true;
    }
    void close() override { bClosed = true; }

    // Lets a test check the point at which the conversation stopped reading.
    std::size_t unread() const { return m_input.size(); }

    Lines written;
    bool bClosed = false;
    bool bFailWrites = false;

private:
    std::deque<std::string> m_input;
};

TEST_F(ConversationTest, AConversationStartsWithWhoAndLogsEachStep)
{
    ScriptedChannel channel({"WHO?", "EVENT,1"});
    // Running out of input ends the conversation with Closed. The log shows that EVENT logs its
    // arguments after "1 -> ", which is empty here.
    EXPECT_EQ(conversation.run(channel), cRemoteConversation::End::Closed);
    EXPECT_EQ(channel.written, Lines({"ID-RINKSCORE", "EVENT,1,Ladies Figures,4,2,1,3,Y,N,FIGURES"}));
    const Lines expected = {
        "Starting...",
        "[127.0.0.1:11111] <WHO?>",
        "[COMMAND] WHO?",
        "Doing WHO?",
        "SEND: ID-RINKSCORE",
        "Send ID-RINKSCORE, waiting for Response",
        "Received Response",
        "RECV: EVENT,1",
        "RECV: CMD: <EVENT>",
        "Doing EVENT",
        "---- : 1 -> ",
        "SEND: EVENT,1,Ladies Figures,4,2,1,3,Y,N,FIGURES",
        "Waiting for next Command...",
        "EXCEPTION: Socket closed!",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(ConversationTest, WrongStartsAndErrorsEndTheConversation)
{
    {
        SCOPED_TRACE("not WHO?");
        // A first line other than WHO? ends the run at once: nothing is written, the channel is
        // closed, the line is logged escaped, and the later WHO? is never acted on.
        ScriptedChannel channel({"HELLO\x1b", "WHO?"});
        EXPECT_EQ(conversation.run(channel), cRemoteConversation::End::NotWho);
        EXPECT_TRUE(channel.written.empty());
        EXPECT_TRUE(channel.bClosed);
        EXPECT_EQ(log, Lines({"Starting...", "[127.0.0.1:11111] <HELLO\\x1B>", "[COMMAND] HELLO\\x1B"}));
    }
    {
        SCOPED_TRACE("ERROR after the identification");
        // ERROR straight after the identification ends the run, leaving "EVENT,1" unread.
        ScriptedChannel channel({"WHO?", "ERROR", "EVENT,1"});
        EXPECT_EQ(conversation.run(channel), cRemoteConversation::End::ErrorAfterId);
        EXPECT_EQ(channel.written, Lines({"ID-RINKSCORE"}));
        EXPECT_TRUE(channel.bClosed);
        EXPECT_EQ(channel.unread(), 1u);
    }
    {
        // The second EVENT,1 is answered, which makes three writes, so the error count must start
        // again after a good command. Otherwise the 32nd error overall, the first of the second
        // run, would already have ended it.
        SCOPED_TRACE("31 errors, then 32");
        std::deque<std::string> input = {"WHO?", "EVENT,1"};
        input.insert(input.end(), 31, "ERROR");
        input.push_back("EVENT,1");
        input.insert(input.end(), 32, "ERROR");
        input.push_back("EVENT,1");
        ScriptedChannel channel(input);
        EXPECT_EQ(conversation.run(channel), cRemoteConversation::End::TooManyErrors);
        EXPECT_EQ(channel.written.size(), 3u) << "31 errors do not end it; the 32nd does, before reading on";
        EXPECT_EQ(channel.unread(), 1u);
        EXPECT_TRUE(channel.bClosed);
    }
    {
        SCOPED_TRACE("an overlong line counts as another command");
        // The overlong line gets no answer but breaks the run of errors, so neither run of 31
        // reaches the limit and the script simply runs out.
        std::deque<std::string> input = {"WHO?", "EVENT,1"};
        input.insert(input.end(), 31, "ERROR");
        input.push_back("<overlong>");
        input.insert(input.end(), 31, "ERROR");
        ScriptedChannel channel(input);
        log.clear();
        EXPECT_EQ(conversation.run(channel), cRemoteConversation::End::Closed);
        EXPECT_EQ(channel.written.size(), 2u);
        EXPECT_NE(
            std::find(log.begin(), log.end(), "Skipping unknown command (line longer than 4096 bytes refused) ..."),
            log.end());
    }
    {
        SCOPED_TRACE("a lost connection while answering");
        ScriptedChannel channel({"WHO?"});
        // The very first write fails, and the run ends as Closed with the socket line logged last.
        channel.bFailWrites = true;
        log.clear();
        EXPECT_EQ(conversation.run(channel), cRemoteConversation::End::Closed);
        EXPECT_EQ(log.back(), "EXCEPTION: Socket closed!");
    }
}

} // namespace
