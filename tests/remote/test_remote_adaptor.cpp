// The competition data adaptor: live events answered from the bound
// competition, all others from the mapping, and marks entered exactly as the
// mark input enters them.
#include "remote/roladaptor.h"

#include "model/calc/roltovorder.h"
#include "remote/rolmodremctrl.h"
#include "remotetesthelp.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <memory>

using rol::test::CompSetup;
using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// Events of the folder:
//   1 Ladies figures (result 1), 2 short (2), 3 long (5), 4 combined (6)  -- singles, 3 figures
//   5 Dancers compulsory dances (1), 6 free dance (6)                     -- dance, 2 dances
//   7 Pairs short (2)                                                      -- pairs
// Ladies and Pairs are bound to controller 1, Dancers to controller 2.
class AdaptorTest : public ::testing::Test
{
protected:
    // The folder gets Ladies (figures, short and long, 3 figures), Dancers (compulsory dances and
    // free dance, 2 dances) and Pairs (short only). createCompetitionMapping yields 7 events, and
    // activateEvents returns how many events it bound to the controller: 4, 2 and 1. kda and tene
    // point into the loaded Ladies object, not the file, so tests that change them in memory
    // change the adaptor's answers without touching the data file.
    void SetUp() override
    {
        LoadBuiltinTables();
        CompSetup ladies;
        ladies.parts = {PART_COMP, PART_SHORT, PART_LONG};
        ladies.cntFigures = 3;
        rol::test::makeCompetition(dir.file("DATA001B.ROL"), ladies);
        CompSetup dancers;
        dancers.name = "Dancers";
        dancers.kind = CK_Dance;
        dancers.parts = {PART_COMP, PART_LONG};
        dancers.cntFigures = 2;
        rol::test::makeCompetition(dir.file("DATA002B.ROL"), dancers);
        CompSetup pairs;
        pairs.name = "Pairs";
        pairs.kind = CK_Pairs;
        pairs.parts = {PART_SHORT};
        rol::test::makeCompetition(dir.file("DATA003B.ROL"), pairs);

        mgmr.setFolder(dir.path().string().c_str());
        mgmr.createCompetitionMapping();
        ASSERT_EQ(mgmr.count(), 7);
        ladies_ = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
        dancers_ = rol::test::loadCompetition(dir.file("DATA002B.ROL"));
        pairs_ = rol::test::loadCompetition(dir.file("DATA003B.ROL"));
        ASSERT_EQ(mgmr.activateEvents(ladies_.get(), 1), 4);
        ASSERT_EQ(mgmr.activateEvents(dancers_.get(), 2), 2);
        ASSERT_EQ(mgmr.activateEvents(pairs_.get(), 1), 1);
        kda = &ladies_->data();
        tene = ladies_->competitors();
    }

    // Turns a braced list into the vector that a and b pass on as count plus pointer.
    static std::vector<int32_t> marks(std::initializer_list<int32_t> values) { return values; }

    // last is reset before every call, so a refused call can be recognised by last.pComp staying
    // null.
    bool a(int iController, int iEvent, int iItem, int iPosition, const std::vector<int32_t> &m)
    {
        last = sRemoteMarksResult{};
        return adaptor.aMarks(iController, iEvent, iItem, iPosition, static_cast<int>(m.size()), m.data(), last);
    }
    bool b(int iController, int iEvent, int iItem, int iPosition, const std::vector<int32_t> &m)
    {
        last = sRemoteMarksResult{};
        return adaptor.bMarks(iController, iEvent, iItem, iPosition, static_cast<int>(m.size()), m.data(), last);
    }

    // The place of competitor n in result r as stored in the data file.
    int storedPlace(const std::string &file, int r, int n)
    {
        // A fresh copy is read from disk, so this sees only what the adaptor actually saved, never
        // the in-memory records. It returns 0 when competitor n is not among the AnzGewLf lines of
        // the result.
        auto comp = rol::test::loadCompetition(dir.file(file));
        auto erg = std::make_unique<Erg>();
        EXPECT_EQ(comp->loadResult(r, erg.get(), nullptr), RFC_OK);
        for (int l = 0; l < erg->AnzGewLf; ++l) {
            if (erg->Line[l].Skater == n)
                return erg->Line[l].Place;
        }
        return 0;
    }

    // The members are constructed in declaration order, so mgmr exists before adaptor takes a
    // reference to it. The three competitions are the very objects activateEvents bound in SetUp.
    HookRecorder hooks{false};
    TempDir dir;
    ModelRemoteMgmr mgmr;
    AdaptorRinkscoreExt adaptor{mgmr};
    std::unique_ptr<_Competition> ladies_, dancers_, pairs_;
    KDA *kda = nullptr;
    Teilnehmer *tene = nullptr;
    sRemoteMarksResult last;
};

// One expected sRemoteEventInfo answer, checked field by field.
struct EventCase {
    int iController;
    int iEvent;
    const char *displayName;
    int cntSkaters, cntItems, cntMarks, cntJudges;
    bool bOrderAndInput, bResult;
    const char *formId;
};

} // namespace

TEST_F(AdaptorTest, EventsAreLiveOnlyForTheirOwnController)
{
    // Event 4 is a combined result: it has a result but no order or mark input. Controller 2
    // asking for a Ladies event gets the stored mapping values, with no marks, no input and no
    // result.
    const EventCase cases[] = {
        {1, 1, "Ladies Figures", 4, 3, 1, 3, true, true, "FIGURES"},
        {1, 2, "Ladies Freeskating", 4, 1, 2, 3, true, true, "SINGLES_SHORT"},
        {1, 3, "Ladies Freeskating", 4, 1, 2, 3, true, true, "SINGLES_LONG"},
        {1, 4, "Ladies ", 4, 1, 0, 3, false, true, ""},         // result 6, but no part of its own
        {2, 1, "Ladies Figures", 4, 3, 0, 3, false, false, ""}, // stored values, no marks
        {1, 5, "Dancers Compulsory Dances", 4, 2, 0, 3, false, false, ""},
        {2, 5, "Dancers Compulsory Dances", 4, 2, 1, 3, true, true, "DANCE_COMP"},
        {2, 6, "Dancers ", 4, 1, 2, 3, true, true, "DANCE_FD"},
        {1, 7, "Pairs Freeskating", 4, 1, 2, 3, true, true, "PAIRS_SHORT"},
    };
    for (const EventCase &c : cases) {
        SCOPED_TRACE("controller " + std::to_string(c.iController) + " event " + std::to_string(c.iEvent));
        sRemoteEventInfo info;
        ASSERT_TRUE(adaptor.event(c.iController, c.iEvent, info));
        EXPECT_EQ(info.displayName, c.displayName);
        EXPECT_EQ(info.cntSkaters, c.cntSkaters);
        EXPECT_EQ(info.cntItems, c.cntItems);
        EXPECT_EQ(info.cntMarks, c.cntMarks);
        EXPECT_EQ(info.cntJudges, c.cntJudges);
        EXPECT_EQ(info.bOrderAndInput, c.bOrderAndInput);
        EXPECT_EQ(info.bResult, c.bResult);
        EXPECT_EQ(info.formId, c.formId);
    }
    sRemoteEventInfo info;
    // Any event outside 1..7 is refused, including the largest int.
    for (int iEvent : {0, -1, 8, 2147483647})
        EXPECT_FALSE(adaptor.event(1, iEvent, info)) << iEvent;
    // Controller 0 has no bound events, so every event answers with stored values and no marks.
    ASSERT_TRUE(adaptor.event(0, 1, info)) << "controller 0 is nobody's: it sees the stored values";
    EXPECT_EQ(info.cntMarks, 0);

    // Skaters counts the positions of the part's order; without any, no marks.
    for (int n = 0; n < TMaxTene; ++n)
        kda->SkatingOrder[PART_LONG - 1][n] = 0;
    // The long order was cleared in memory, so there are no positions to count: cntSkaters is 0
    // and cntMarks follows it to 0.
    ASSERT_TRUE(adaptor.event(1, 3, info));
    EXPECT_EQ(info.cntSkaters, 0);
    EXPECT_EQ(info.cntMarks, 0);
}

TEST_F(AdaptorTest, ItemsNameFiguresWithTheirStartAndThePartsByRuleSet)
{
    struct ItemCase {
        int iController, iEvent, iItem;
        std::string name;
        int iStart;
    };
    // Item 4 is behind the last figure, yet it is answered with an empty name and start 1. For
    // controller 2 the Ladies event is not live, so the mapping's placeholder texts come back for
    // any item number.
    const ItemCase cases[] = {
        // Four competitors over three figures, remainder first: figures start
        // at base positions 1, 3 and 4.
        {1, 1, 1, _Competition::figureName(1, 'l'), 1},
        {1, 1, 2, _Competition::figureName(2, 'l'), 3},
        {1, 1, 3, _Competition::figureName(3, 'l'), 4},
        {1, 1, 4, "", 1},
        {1, 2, 1, "Short Program", 1},
        {1, 3, 1, "Long Program", 1},
        {1, 4, 1, "Combined", 1},
        {2, 5, 2, _Competition::compulsoryDanceName(2), 3},
        {2, 6, 1, "Free Dance", 1},
        {2, 1, 1, "Name of the Compulsory Figure", 1}, // not live: the mapping's name
        {2, 1, 2, "Unknown Item", 1},
    };
    // This guard keeps the figure-name cases from passing only because both sides happen to be
    // empty texts.
    ASSERT_FALSE(_Competition::figureName(2, 'l').empty());
    for (const ItemCase &c : cases) {
        SCOPED_TRACE("event " + std::to_string(c.iEvent) + " item " + std::to_string(c.iItem));
        std::string name = "?";
        int iStart = -1;
        ASSERT_TRUE(adaptor.item(c.iController, c.iEvent, c.iItem, name, iStart));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(iStart, c.iStart);
    }
}

// makeCompetition leaves judge 2 without a name and nation, so the answer falls back to "Judge 2"
// and "J2". A live event accepts judges 1..cntJudges only. A non-live event answers a judge number
// outside that range with "J4" as both name and code.
TEST_F(AdaptorTest, JuryAndJudgesFallBackToNumberedNames)
{
    sRemoteJuryInfo jury;
    ASSERT_TRUE(adaptor.jury(1, 1, jury));
    EXPECT_EQ(jury.cntJudges, 3);
    EXPECT_EQ(jury.referee, "Referee");
    EXPECT_EQ(jury.refereeNation, "REF");

    std::string name, code;
    ASSERT_TRUE(adaptor.judge(1, 1, 1, name, code));
    EXPECT_EQ(name, "Judge Name 1");
    EXPECT_EQ(code, "G1");
    ASSERT_TRUE(adaptor.judge(1, 1, 2, name, code));
    EXPECT_EQ(name, "Judge 2");
    EXPECT_EQ(code, "J2");
    EXPECT_FALSE(adaptor.judge(1, 1, 4, name, code));
    EXPECT_FALSE(adaptor.judge(1, 1, 0, name, code));
    ASSERT_TRUE(adaptor.judge(2, 1, 4, name, code)); // not live
    EXPECT_EQ(name, "J4");
    EXPECT_EQ(code, "J4");
}

TEST_F(AdaptorTest, SkatersComeByStartPosition)
{
    std::string name, nation, remark;
    // The short order is reversed, so position 1 holds competitor 4. For pairs the names are
    // joined with " / ".
    ASSERT_TRUE(adaptor.skater(1, 2, 1, name, nation, remark)); // the short order is reversed
    EXPECT_EQ(name, "Skater 4");
    EXPECT_EQ(nation, "N4");
    ASSERT_TRUE(adaptor.skater(1, 7, 2, name, nation, remark));
    EXPECT_EQ(name, "Skater 3 / Partner 3");
    // Positions must lie within 1..4, the length of the order.
    for (int iPosition : {0, 5, -1, 100000})
        EXPECT_FALSE(adaptor.skater(1, 2, iPosition, name, nation, remark)) << iPosition;
    EXPECT_FALSE(adaptor.skater(1, 4, 1, name, nation, remark)) << "a combined result has no order";
    // For a non-live event the mapping's placeholder skater comes back, whatever the position.
    ASSERT_TRUE(adaptor.skater(2, 2, 99, name, nation, remark)); // not live
    EXPECT_EQ(name, "Peter Pan");
    EXPECT_EQ(nation, "FIRS");

    // orderSize and orderItem answer only for a live event that has an order. The combined result
    // and the other controller's event are refused.
    int n = 0;
    ASSERT_TRUE(adaptor.orderSize(1, 2, n));
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(adaptor.orderSize(1, 4, n));
    EXPECT_FALSE(adaptor.orderSize(2, 2, n));
    ASSERT_TRUE(adaptor.orderItem(1, 2, 2, name, nation));
    EXPECT_EQ(name, "Skater 3");
    EXPECT_FALSE(adaptor.orderItem(2, 2, 2, name, nation));
    EXPECT_FALSE(adaptor.orderItem(1, 2, 97, name, nation));

    // A position holding no valid competitor answers empty texts.
    kda->SkatingOrder[PART_SHORT - 1][0] = 77;
    // Position 1 now holds 77, which is no valid competitor. The call still succeeds but answers
    // empty texts.
    ASSERT_TRUE(adaptor.skater(1, 2, 1, name, nation, remark));
    EXPECT_EQ(name, "");
    EXPECT_EQ(nation, "");
}

TEST_F(AdaptorTest, CompulsoryMarksGiveAPlaceOnlyWithTheLastFigure)
{
    // The log file's length is taken first, so that only the lines added by this test are counted.
    const auto before = rol::test::readTextLines(dir.file("rurada.tlg")).size();
    // Competitor 1 skates at position 1 of the compulsory order.
    EXPECT_TRUE(a(1, 1, 1, 1, marks({50, 51, 52})));
    // Only the third figure completes a competitor. Before it, the place is 0; after it, the place
    // is the one stored in RES_COMP.
    EXPECT_EQ(last.iPlace, 0);
    EXPECT_EQ(last.pComp, ladies_.get());
    EXPECT_EQ(last.iSkater, 1);
    EXPECT_TRUE(a(1, 1, 2, 1, marks({50, 51, 52})));
    EXPECT_EQ(last.iPlace, 0);
    // The compulsory order lists competitors in their own order, so position 2 is competitor 2.
    EXPECT_TRUE(a(1, 1, 3, 2, marks({60, 60, 60})));
    EXPECT_EQ(last.iSkater, 2);
    EXPECT_TRUE(a(1, 1, 3, 1, marks({40, 41, 42})));
    EXPECT_EQ(last.iPlace, storedPlace("DATA001B.ROL", RES_COMP, 1));
    EXPECT_GT(last.iPlace, 0);

    // In the stored records, figure 2 lands in Line[1] and figure 3 in Line[2]. Marks 52 and 40
    // show this.
    auto back = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    Teilnehmer *t = back->competitors();
    EXPECT_EQ(t[0].Line[1].bEntered, 1);
    EXPECT_EQ(t[0].Line[1].Mark[2], 52);
    EXPECT_EQ(t[0].Line[2].Mark[0], 40);
    const auto log = rol::test::readTextLines(dir.file("rurada.tlg"));
    // Each of the four accepted A-mark calls adds exactly one log line.
    ASSERT_EQ(log.size(), before + 4);
    EXPECT_NE(log.back().find("\"Compulsory Figures\";\"3\";\"" + _Competition::figureName(3, 'l') + "\";\"1\";\"3\""),
              std::string::npos)
        << log.back();

    EXPECT_FALSE(b(1, 1, 1, 1, marks({50, 50, 50}))) << "a compulsory event takes no B marks";

    // In a dance competition the last compulsory dance answers no place.
    EXPECT_TRUE(a(2, 5, 1, 1, marks({50, 50, 50})));
    EXPECT_TRUE(a(2, 5, 2, 1, marks({50, 50, 50})));
    EXPECT_EQ(last.iPlace, 0);
    EXPECT_EQ(storedPlace("DATA002B.ROL", RES_COMP, 1), 1);
}

TEST_F(AdaptorTest, PartMarksStoreAThenBAndAnswerTheResultPlace)
{
    // Position 1 of the short order is competitor 4.
    EXPECT_TRUE(a(1, 2, 1, 1, marks({55, 56, 57})));
    EXPECT_EQ(last.iPlace, 0);
    EXPECT_EQ(last.iSkater, 4);
    EXPECT_EQ(tene[3].Line[LINE_SHORT_A].bEntered, 0) << "the A marks wait in the adaptor, not in the records";
    {
        // The A marks wait in memory for the B marks, outside the file.
        auto back = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
        Teilnehmer *t = back->competitors();
        EXPECT_EQ(t[3].Line[LINE_SHORT_A].bEntered, 0);
    }
    // The B marks write both lines and recalculate RES_SHORT. Competitor 4 is the only one marked,
    // so it is placed 1 and its result block is complete.
    EXPECT_TRUE(b(1, 2, 1, 1, marks({50, 51, 52})));
    EXPECT_EQ(last.iPlace, 1);
    EXPECT_EQ(last.iSkater, 4);
    EXPECT_EQ(storedPlace("DATA001B.ROL", RES_SHORT, 4), 1);
    {
        auto back = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
        Teilnehmer *t = back->competitors();
        EXPECT_EQ(t[3].Line[LINE_SHORT_A].Mark[2], 57);
        EXPECT_EQ(t[3].Line[LINE_SHORT_B].Mark[0], 50);
        EXPECT_EQ(t[3].ResultBlock[1].bComplete, 1);
    }

    // The long part answers the place of short and long together (result 5),
    // where only competitors with both parts are placed.
    EXPECT_TRUE(a(1, 2, 1, 3, marks({45, 45, 45})));
    EXPECT_TRUE(b(1, 2, 1, 3, marks({45, 45, 45})));
    EXPECT_EQ(last.iSkater, 2);
    EXPECT_TRUE(a(1, 3, 1, 2, marks({40, 40, 40})));
    EXPECT_TRUE(b(1, 3, 1, 2, marks({40, 40, 40})));
    EXPECT_EQ(last.iSkater, 2);
    EXPECT_EQ(last.iPlace, storedPlace("DATA001B.ROL", RES_SHORT_LONG, 2));
    EXPECT_GT(last.iPlace, 0);

    const auto log = rol::test::readTextLines(dir.file("rurada.tlg"));
    // Six lines come from the six accepted calls (A and B, three times). The first is the short A
    // marks of competitor 4 and the last is the long B marks of competitor 2.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_NE(log[0].find("\"Short Programme\";\"5\";\"Short\";\"4\";\"3\""), std::string::npos) << log[0];
    EXPECT_NE(log[5].find("\"Long Programme\";\"7\";\"Long\";\"2\";\"3\""), std::string::npos) << log[5];

    // The free dance answers the place in the combination of all parts.
    EXPECT_TRUE(b(2, 6, 1, 3, marks({50, 50, 50})));
    EXPECT_EQ(last.iPlace, storedPlace("DATA002B.ROL", RES_COMBINED, 3));
}

TEST_F(AdaptorTest, UnusableMarksAreRefusedAndNothingIsStored)
{
    struct Refusal {
        const char *label;
        bool bA;
        int iController, iEvent, iItem, iPosition;
        std::vector<int32_t> values;
    };
    // The refused cases are these: a mark count that differs from the judge count, marks outside
    // 0..100, a value whose low byte alone would look valid, positions outside the order, figures
    // outside 1..cntFigures, a second item of a part, B marks for figures, combined results,
    // unbound events, and another controller's events.
    const Refusal cases[] = {
        {"one mark too few", true, 1, 2, 1, 1, {50, 50}},
        {"one mark too many", false, 1, 2, 1, 1, {50, 50, 50, 50}},
        {"nine marks for three judges", true, 1, 1, 1, 1, {50, 50, 50, 50, 50, 50, 50, 50, 50}},
        {"mark above 10.0", true, 1, 2, 1, 1, {50, 101, 50}},
        {"negative mark", false, 1, 2, 1, 1, {50, -1, 50}},
        {"mark that only fits its low byte", true, 1, 1, 1, 1, {50, 256 + 50, 50}},
        {"position 0", true, 1, 2, 1, 0, {50, 50, 50}},
        {"position behind the order", false, 1, 2, 1, 5, {50, 50, 50}},
        {"huge position", true, 1, 2, 1, 2147483647, {50, 50, 50}},
        {"negative position", true, 1, 2, 1, -3, {50, 50, 50}},
        {"figure 0", true, 1, 1, 0, 1, {50, 50, 50}},
        {"figure behind the last", true, 1, 1, 4, 1, {50, 50, 50}},
        {"item 2 of the short part", true, 1, 2, 2, 1, {50, 50, 50}},
        {"B marks of a compulsory event", false, 1, 1, 1, 1, {50, 50, 50}},
        {"a combined result", true, 1, 4, 1, 1, {50, 50, 50}},
        {"the other controller's event", true, 2, 2, 1, 1, {50, 50, 50}},
        {"an unbound event", true, 1, 5, 1, 1, {50, 50, 50}},
        {"event 0", true, 1, 0, 1, 1, {50, 50, 50}},
        {"event behind the list", false, 1, 8, 1, 1, {50, 50, 50}},
        {"no marks", true, 1, 2, 1, 1, {}},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(c.bA ? a(c.iController, c.iEvent, c.iItem, c.iPosition, c.values)
                          : b(c.iController, c.iEvent, c.iItem, c.iPosition, c.values));
        EXPECT_EQ(last.pComp, nullptr);
    }
    // After all refusals, no mark line of either competition may be entered, and the log must stay
    // empty.
    Teilnehmer *dt = dancers_->competitors();
    for (int n = 0; n < TMaxTene; ++n) {
        for (int l = 0; l < MAX_MARK_LINES; ++l) {
            ASSERT_EQ(tene[n].Line[l].bEntered, 0) << "competitor " << n + 1 << " line " << l;
            ASSERT_EQ(dt[n].Line[l].bEntered, 0) << "competitor " << n + 1 << " line " << l;
        }
    }
    EXPECT_TRUE(rol::test::readTextLines(dir.file("rurada.tlg")).empty());
}

TEST_F(AdaptorTest, ResultsOfANeverCalculatedResultAreEmpty)
{
    int n = -1;
    // A result that was never calculated has size 0 but is still answered. The same event asked by
    // controller 2 is refused because it is not live there.
    ASSERT_TRUE(adaptor.resultSize(1, 2, n));
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(adaptor.resultSize(2, 2, n)) << "not live";

    // Position p gets marks 40+p. Since the short order is reversed, competitor 1 at position 4
    // gets 44 and leads.
    for (int pos = 1; pos <= 4; ++pos) {
        const int32_t v = static_cast<int32_t>(40 + pos);
        ASSERT_TRUE(a(1, 2, 1, pos, marks({v, v, v})));
        ASSERT_TRUE(b(1, 2, 1, pos, marks({v, v, v})));
    }
    ASSERT_TRUE(adaptor.resultSize(1, 2, n));
    ASSERT_EQ(n, 4);
    // Higher marks win: the competitor at the last short position (competitor 1) leads.
    const char *expected[] = {"Skater 1", "Skater 2", "Skater 3", "Skater 4"};
    for (int i = 1; i <= 4; ++i) {
        int iPlace = 0;
        std::string name, nation, remark;
        ASSERT_TRUE(adaptor.resultItem(1, 2, i, iPlace, name, nation, remark));
        EXPECT_EQ(iPlace, i);
        EXPECT_EQ(name, expected[i - 1]);
    }
    int iPlace = 0;
    std::string name, nation, remark;
    // Places outside 1..resultSize are refused.
    EXPECT_FALSE(adaptor.resultItem(1, 2, 5, iPlace, name, nation, remark));
    EXPECT_FALSE(adaptor.resultItem(1, 2, 0, iPlace, name, nation, remark));
}

namespace {

// One live event of index-event P over a competition held in memory only.
struct LiveEvent {
    // The members are constructed in declaration order, so comp exists before kda takes its
    // address and mgmr exists before adaptor. The single event record gets index event and index
    // result P and is bound to controller 1, so it is event 1 for controller 1. It is never saved
    // to a file.
    _Competition comp;
    ModelRemoteMgmr mgmr;
    AdaptorRinkscoreExt adaptor{mgmr};
    KDA *kda = &comp.data();

    LiveEvent(int iKind, int iMethod, int P, const std::u16string &displayName = u"Cup")
    {
        kda->Wettbewerb = static_cast<uint8_t>(iKind);
        kda->CalcMethod = static_cast<uint8_t>(iMethod);
        // All parts are active, with 2 figures, 3 judges and 2 skaters in order 1, 2 for every
        // part. The tests then change single fields as needed.
        for (int p = PART_COMP; p <= PART_LONG; ++p)
            kda->bPartActive[p] = 1;
        kda->cntFigures = 2;
        kda->cntJudges = 3;
        kda->cntSkater = 2;
        for (int f = 0; f < CNT_MARKS_COMP; ++f)
            kda->FigureNo[f] = static_cast<int16_t>(f + 1);
        for (int k = 0; k < 3; ++k) {
            kda->SkatingOrder[k][0] = 1;
            kda->SkatingOrder[k][1] = 2;
        }
        auto rec = std::make_shared<cEventRec>();
        rec->setDisplayName(displayName);
        rec->setIndexEvent(P);
        rec->setIndexResult(P);
        rec->bind(&comp, 1);
        mgmr.setEvents({rec});
    }
};

} // namespace

TEST(AdaptorTexts, FormIdentifiersAndPartNamesFollowKindAndRuleSet)
{
    LoadBuiltinTables();
    // The dance kinds name the original dance by the fourth dance number.
    const std::string osp = _Competition::ospDanceName(4);
    ASSERT_FALSE(osp.empty());
    ASSERT_NE(osp, _Competition::ospDanceName(1));
    // The figure kinds name the figure with its starting foot.
    const std::string figure = _Competition::figureName(1, 'r');
    ASSERT_NE(figure, _Competition::figureName(1, ' '));

    struct Case {
        int iKind, iMethod, P;
        const char *formId;
        std::string item; // Windows-1252
    };
    // For the non-dance kinds, item texts are English under CM_CIPA and CM_CIPA_OLD_VARIANT and
    // German under the other rule sets in this table. The dance kinds always answer English or the
    // dance names. Combined results (P 4..6) have no form id, except for quartets, show and
    // precision.
    const Case cases[] = {
        {CK_Single, CM_CIPA, 1, "FIGURES", figure},
        {CK_Single, CM_CIPA, 2, "SINGLES_SHORT", "Short Program"},
        {CK_Single, CM_CIPA, 3, "SINGLES_LONG", "Long Program"},
        {CK_Single, CM_CIPA, 4, "", "Figures and Short"},
        {CK_Single, CM_CIPA_OLD_VARIANT, 5, "", "Free (Short and Long)"},
        {CK_Single, CM_CIPA_OLD_VARIANT, 6, "", "Combined"},
        // Only rule sets 2 and 6 are international; old CIPA (1) is not.
        {CK_Pairs, CM_CIPA_OLD, 1, "", figure},
        {CK_Pairs, CM_CIPA_OLD, 2, "PAIRS_SHORT", "Kurzk\xfcr"},
        {CK_Pairs, CM_WOK99, 3, "PAIRS_LONG", "K\xfcr"},
        {CK_Pairs, CM_WOK99, 4, "", "Pflicht und Kurzk\xfcr"},
        {CK_Pairs, CM_WOK, 5, "", "K\xfcrlaufen (Kurzk\xfcr und K\xfcr)"},
        {CK_Pairs, CM_WOK_OLD, 6, "", "Kombination"},
        // Quartets, show and precision keep their form for the combined results.
        {CK_Quartets, CM_WOK99, 1, "SHOW", figure},
        {CK_Quartets, CM_WOK99, 5, "SHOW", "K\xfcrlaufen (Kurzk\xfcr und K\xfcr)"},
        {CK_Show, CM_CIPA, 2, "SHOW", "Short Program"},
        {CK_Show, CM_CIPA, 6, "SHOW", "Combined"},
        {CK_Precision, CM_CIPA, 3, "PRECISION", "Long Program"},
        {CK_Precision, CM_CIPA, 4, "PRECISION", "Figures and Short"},
        // The dance kinds name their parts the same under every rule set.
        {CK_Dance, CM_WOK99, 1, "DANCE_COMP", _Competition::compulsoryDanceName(1)},
        {CK_Dance, CM_WOK99, 2, "DANCE_OD", osp},
        {CK_Dance, CM_CIPA, 3, "DANCE_FD", "Free Dance"},
        {CK_Dance, CM_WOK99, 4, "", "Compulsory (Dances and OD)"},
        {CK_Dance, CM_WOK99, 5, "", "OD and Free Dance"},
        {CK_Dance, CM_CIPA, 6, "", "Final"},
        {CK_SoloDance, CM_WOK99, 1, "SOLO_COMP", _Competition::compulsoryDanceName(1)},
        {CK_SoloDance, CM_CIPA, 2, "SOLO_FD", osp},
        {CK_SoloDance, CM_WOK99, 3, "SOLO_FD", "Free Dance"},
        {CK_SoloDance, CM_CIPA, 6, "", "Final"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.iKind) + " rule set " + std::to_string(c.iMethod) + " part " +
                     std::to_string(c.P));
        LiveEvent live(c.iKind, c.iMethod, c.P);
        // Figure 1 is given the variant 'r', so its item must match figureName(1, 'r'), which the
        // guard above shows differs from the plain name.
        live.kda->FigureVariant[0] = 'r';
        sRemoteEventInfo info;
        ASSERT_TRUE(live.adaptor.event(1, 1, info));
        EXPECT_EQ(info.formId, c.formId);
        std::string name;
        int iStart = 0;
        ASSERT_TRUE(live.adaptor.item(1, 1, 1, name, iStart));
        EXPECT_EQ(name, c.item);
        EXPECT_EQ(iStart, 1);
    }
}

TEST(AdaptorTexts, DisplayNamesTravelInWindows1252)
{
    const std::pair<std::u16string, std::string> cases[] = {
        {u"Ladies K\u00fcrlaufen", "Ladies K\xfcrlaufen"},
        {u"Ladies Pflichtt\u00e4nze", "Ladies Pflichtt\xe4nze"},
        {u"\u20ac \u0160 \u00df", "\x80 \x8a \xdf"},
        {u"\u4e2d", "?"}, // no such letter in the code page
    };
    // Names are converted from UTF-16 to Windows-1252, and a letter missing from the code page
    // becomes '?'. Controller 2 sees the event as not live, and still gets the same bytes from the
    // mapping.
    for (const auto &[text, wire] : cases) {
        LiveEvent live(CK_Single, CM_WOK99, 2, text);
        sRemoteEventInfo info;
        ASSERT_TRUE(live.adaptor.event(1, 1, info));
        EXPECT_EQ(info.displayName, wire);
        ASSERT_TRUE(live.adaptor.event(2, 1, info)) << "not live: the same name from the mapping";
        EXPECT_EQ(info.displayName, wire);
    }
}

// Two competitors, three judges, compulsory part and long part. Competitor 1
// wins the compulsory part by far and loses the long part, so that it leads
// the combination (result 6) but is second in the long part (result 3).
TEST(AdaptorPlaces, TheAnsweredPlaceDependsOnTheKind)
{
    LoadBuiltinTables();
    struct Case {
        int iKind;
        int iCompPlace; // answered for competitor 2 with the last compulsory item
        int iLongPlace; // answered for competitor 1 with the long part's B marks
    };
    // For compulsory marks, the answered place is 2 where the kind keeps it and 0 for Dance. For
    // long-part marks, Single answers the long result and both dance kinds answer the combination.
    const Case cases[] = {
        {CK_Single, 2, 2},    // the long part's own result
        {CK_SoloDance, 2, 1}, // compulsory place as for singles; the combination after the free dance
        {CK_Dance, 0, 1},     // only the pair dance keeps the compulsory place back
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.iKind));
        HookRecorder hooks{false};
        TempDir dir;
        CompSetup setup;
        setup.kind = c.iKind;
        setup.parts = {PART_COMP, PART_LONG};
        setup.cntFigures = 1;
        setup.cntSkater = 2;
        rol::test::makeCompetition(dir.file("DATA001B.ROL"), setup);
        ModelRemoteMgmr mgmr;
        mgmr.setFolder(dir.path().string().c_str());
        mgmr.createCompetitionMapping();
        auto comp = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
        ASSERT_GE(mgmr.activateEvents(comp.get(), 1), 2);
        // This guards the event layout that the calls below rely on: event 1 is the compulsory
        // part and event 2 the long part.
        ASSERT_EQ(mgmr.event(1)->getIndexEvent(), PART_LONG);
        AdaptorRinkscoreExt adaptor(mgmr);

        // Compulsory order and long order both list competitor 1 first.
        sRemoteMarksResult r;
        // There is a single figure, so each A-mark call completes that competitor. The second
        // call's answer is competitor 2's compulsory place.
        const int32_t high[] = {90, 90, 90}, low[] = {10, 10, 10};
        ASSERT_TRUE(adaptor.aMarks(1, 1, 1, 1, 3, high, r));
        ASSERT_TRUE(adaptor.aMarks(1, 1, 1, 2, 3, low, r));
        EXPECT_EQ(r.iSkater, 2);
        EXPECT_EQ(r.iPlace, c.iCompPlace);

        // In the long part, competitor 2 gets 50s and competitor 1 gets 40s. r is reset before the
        // final call, so its place comes only from that call.
        const int32_t fifty[] = {50, 50, 50}, forty[] = {40, 40, 40};
        ASSERT_TRUE(adaptor.aMarks(1, 2, 1, 2, 3, fifty, r));
        ASSERT_TRUE(adaptor.bMarks(1, 2, 1, 2, 3, fifty, r));
        ASSERT_TRUE(adaptor.aMarks(1, 2, 1, 1, 3, forty, r));
        r = sRemoteMarksResult{};
        ASSERT_TRUE(adaptor.bMarks(1, 2, 1, 1, 3, forty, r));
        EXPECT_EQ(r.iSkater, 1);
        EXPECT_EQ(r.iPlace, c.iLongPlace);

        // The stored results agree with the reasoning above.
        for (const auto &[iResult, iPlace] : {std::pair<int, int>{RES_LONG, 2}, {RES_COMBINED, 1}}) {
            auto erg = std::make_unique<Erg>();
            ASSERT_EQ(comp->loadResult(iResult, erg.get(), nullptr), RFC_OK);
            ASSERT_EQ(erg->AnzGewLf, 2);
            EXPECT_EQ(erg->Line[iPlace - 1].Skater, 1) << "result " << iResult;
            EXPECT_EQ(erg->Line[iPlace - 1].Place, iPlace) << "result " << iResult;
        }
    }
}

TEST(AdaptorTexts, CompulsoryItemsStartWhereTheRuleSetRotatesTheOrder)
{
    LoadBuiltinTables();
    // Four competitors. Remainder-first rule sets (2, 6, 8) give the longer
    // groups to the first items, the others to the last ones; a dance
    // competition that counts its original dance with the compulsory dances
    // rotates over one item more.
    struct Case {
        int iKind, iMethod, cntFigures, bCombined, iItem, iStart;
    };
    // With WOK99 and four competitors over three items, the groups are 2, 1 and 1, so item 2
    // starts at 3 and item 3 at 4. With WOK the groups are 1, 1 and 2, so the starts are 2 and 3.
    // Counting the original dance makes three items over four dancers, so item 2 starts at 2. An
    // item behind the last one still answers with start 1.
    const Case cases[] = {
        {CK_Single, CM_WOK99, 3, 0, 2, 3}, // groups 2, 1, 1
        {CK_Single, CM_WOK99, 3, 0, 3, 4},
        {CK_Single, CM_WOK, 3, 0, 2, 2}, // groups 1, 1, 2
        {CK_Single, CM_WOK, 3, 0, 3, 3},
        {CK_Single, CM_CIPA_OLD, 3, 0, 3, 3},
        {CK_Single, CM_CIPA_OLD_VARIANT, 3, 0, 3, 4},
        {CK_Dance, CM_WOK, 2, 0, 2, 3},    // groups 2, 2
        {CK_Dance, CM_WOK, 2, 1, 2, 2},    // groups 1, 1, 2
        {CK_Single, CM_WOK99, 4, 0, 4, 4}, // one competitor per item
        {CK_Single, CM_WOK99, 4, 0, 5, 1}, // no such item
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.iKind) + " rule set " + std::to_string(c.iMethod) + " items " +
                     std::to_string(c.cntFigures) + "+" + std::to_string(c.bCombined) + " item " +
                     std::to_string(c.iItem));
        // The compulsory order is set to 1..4 in competitor order, so the start position is the
        // first competitor of the item's group.
        LiveEvent live(c.iKind, c.iMethod, PART_COMP);
        live.kda->cntFigures = static_cast<int16_t>(c.cntFigures);
        live.kda->bCompShortCombined = static_cast<int16_t>(c.bCombined);
        live.kda->cntSkater = 4;
        for (int s = 0; s < 4; ++s)
            live.kda->SkatingOrder[PART_COMP - 1][s] = static_cast<int16_t>(s + 1);
        std::string name;
        int iStart = 0;
        ASSERT_TRUE(live.adaptor.item(1, 1, c.iItem, name, iStart));
        EXPECT_EQ(iStart, c.iStart);
    }

    // Without a compulsory order every item starts at position 1.
    LiveEvent empty(CK_Single, CM_WOK99, PART_COMP);
    // With an empty compulsory order there are no groups, yet the item is still named.
    for (int s = 0; s < TMaxTene; ++s)
        empty.kda->SkatingOrder[PART_COMP - 1][s] = 0;
    std::string name;
    int iStart = 0;
    ASSERT_TRUE(empty.adaptor.item(1, 1, 2, name, iStart));
    EXPECT_EQ(iStart, 1);
    EXPECT_FALSE(name.empty());
}
