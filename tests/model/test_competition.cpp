/*
 * Tests the single-competition object on its own: the guard words checked around its accessors,
 * its file name and the time log derived from it, getter buffer limits, clearing of marks, jury
 * and skating orders, deleting competitors with renumbering of the orders, order positions, result
 * titles, which results exist for the active parts, and loading and saving through a real file.
 * CompetitionTest gives each test a fresh object with the hook recorder emptied and reaches its
 * competition data and competitor records through plain pointers so tests can set fields directly.
 * ClearMarksTest fills every record with known marks and keeps a copy to compare with;
 * CompetitionFileTest first creates a competition file in a temporary folder.
 */
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using rol::test::AssertionFailed;
using rol::test::HookRecorder;
using rol::test::TempDir;

// Reaches the guard words so that a test can play the part of a stray write.
struct CompetitionTestAccess {
    // guardWord returns a pointer to const; casting the const away lets a test overwrite a guard
    // as a stray write would.
    static uint32_t &guard(_Competition &comp, int iGuard) { return const_cast<uint32_t &>(*comp.guardWord(iGuard)); }
};

namespace {

class CompetitionTest : public ::testing::Test
{
protected:
    // The pointers are taken once and stay valid for the lifetime of comp, the object that owns
    // the data.
    CompetitionTest()
    {
        m_pKda = &comp.data();
        m_pTene = comp.competitors();
        // Clears whatever building the object traced, so each test sees only its own traces and
        // messages.
        hooks.clear();
    }
    KDA &kda() { return *m_pKda; }
    Teilnehmer *tene() { return m_pTene; }
    // Names the first records in order and sets cntSkater to how many were given, for example
    // three names give cntSkater 3.
    void setSkaters(std::initializer_list<const char *> names)
    {
        int n = 0;
        for (const char *name : names)
            rol::setField(tene()[n++].szName[0], name);
        kda().cntSkater = static_cast<int16_t>(n);
    }
    // Writes the given competitor numbers from position 0 on; later positions keep their earlier
    // values.
    void setOrder(int iPart, std::initializer_list<int> order)
    {
        int k = 0;
        for (int v : order)
            kda().SkatingOrder[iPart][k++] = static_cast<int16_t>(v);
    }
    // Reads the first cnt entries of one part's skating order for comparison.
    std::vector<int> order(int iPart, int cnt)
    {
        return std::vector<int>(kda().SkatingOrder[iPart], kda().SkatingOrder[iPart] + cnt);
    }

    HookRecorder hooks;
    _Competition comp;

private:
    KDA *m_pKda = nullptr;
    Teilnehmer *m_pTene = nullptr;
};

// Keeps only the texts of the recorded messages, so a whole sequence can be compared in one step.
std::vector<std::string> messageTexts(const HookRecorder &hooks)
{
    std::vector<std::string> texts;
    for (const auto &m : hooks.messages())
        texts.push_back(m.text);
    return texts;
}

} // namespace

// ---- guard words ---------------------------------------------------------------------------

TEST_F(CompetitionTest, EveryDamagedGuardIsReportedAndCheckingGoesOn)
{
    // Damages three guards spread over the range so the test shows that checking does not stop at
    // the first bad one.
    CompetitionTestAccess::guard(comp, 3) = 0xDEADBEEF;
    CompetitionTestAccess::guard(comp, 7) = 1;
    CompetitionTestAccess::guard(comp, 18) = 2;

    // The label passed here appears only in the message for guard 3.
    comp.checkGuard("probe");

    const auto messages = hooks.messages();
    // One message per damaged guard, in ascending guard order.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "_Competition::checkGuard in probe fails on guard 3");
    EXPECT_EQ(messages[1].text, "_Competition::checkGuard fails on guard 7") << "only guards 1..5 name the label";
    EXPECT_EQ(messages[2].text, "_Competition::checkGuard fails on guard 18");
    for (const auto &m : messages) {
        EXPECT_EQ(m.caption, "Information");
        EXPECT_EQ(m.buttons, rol::MsgButtons::Ok);
    }
    // Puts zero back into each damaged guard, as the next test also does after each case.
    for (int g : {3, 7, 18})
        CompetitionTestAccess::guard(comp, g) = 0;
}

TEST_F(CompetitionTest, AccessorsCheckTheGuardsOnEntryAndExit)
{
    struct Case {
        const char *what;
        std::function<void(_Competition &)> call;
        std::vector<std::string> labels;
    };
    // Sized to the name buffer constant, so getCompName cannot fail for lack of room.
    char buffer[COMP_NAME_BUFFER];
    const Case cases[] = {
        {"getKDA",
         [](_Competition &c) {
             KDA *p;
             c.getKDA(&p);
         },
         {"getKDA", "getKDA"}},
        {"getCompName",
         [&](_Competition &c) { c.getCompName(buffer, sizeof buffer); },
         {"getCompName", "getCompName (2)"}},
        {"save", [](_Competition &c) { c.save(); }, {"_Competition::save: Enter", "_Competition::save: Leave"}},
        {"loadResult", [](_Competition &c) { c.loadResult(1, nullptr, nullptr); }, {"loadResult", "loadResult"}},
    };
    // Guard 1 is damaged only while the accessor runs, so any message must come from that call.
    for (const Case &c : cases) {
        hooks.clear();
        CompetitionTestAccess::guard(comp, 1) = 1;
        c.call(comp);
        CompetitionTestAccess::guard(comp, 1) = 0;
        std::vector<std::string> expected;
        for (const std::string &label : c.labels)
            expected.push_back("_Competition::checkGuard in " + label + " fails on guard 1");
        EXPECT_EQ(messageTexts(hooks), expected) << c.what;
    }
}

TEST_F(CompetitionTest, SoundObjectShowsNoGuardMessage)
{
    char buffer[COMP_NAME_BUFFER];
    // A fresh object with intact guards goes through the main accessors, including a load and save
    // that fail for lack of a file.
    comp.setCompFileName("/nowhere/DATA001B.ROL");
    comp.getCompFileName(buffer, sizeof buffer);
    comp.getCompName(buffer, sizeof buffer);
    comp.setAllowChange(false);
    comp.load();
    comp.save();
    EXPECT_TRUE(hooks.messages().empty());
}

// ---- file name and time log -------------------------------------------------------------

TEST_F(CompetitionTest, TimeLogLiesInTheDataFilesFolder)
{
    namespace fs = std::filesystem;
    // A file name with its expected time log path; an empty time log means the earlier setting
    // must stay.
    struct Case {
        const char *pszFile;
        std::string timeLog; // empty: unchanged
    } const cases[] = {
        {"/champ/2024/DATA001B.ROL", (fs::path("/champ/2024") / "rurada.tlg").string()},
        {"/DATA002B.ROL", (fs::path("/") / "rurada.tlg").string()},
        {"DATA003B.ROL", ""},
    };
    for (const Case &c : cases) {
        _Competition fresh;
        // A known time log is set first, so a change by setCompFileName can be detected.
        ASSERT_TRUE(fresh.setTimeLogFilename("/before/rurada.tlg"));
        hooks.clear();
        // Setting the file name moves the time log to rurada.tlg in that file's folder; a name
        // without a folder leaves it as it was.
        fresh.setCompFileName(c.pszFile);

        char buffer[COMP_NAME_BUFFER];
        ASSERT_TRUE(fresh.getTimeLogFilename(buffer, sizeof buffer));
        if (c.timeLog.empty()) {
            EXPECT_STREQ(buffer, "/before/rurada.tlg") << c.pszFile;
            EXPECT_EQ(hooks.debugText().find("SetTimeLogFilename"), std::string::npos) << c.pszFile;
        } else {
            EXPECT_EQ(buffer, c.timeLog) << c.pszFile;
            // A change is traced as "SetTimeLogFilename" followed by the new path and a newline.
            EXPECT_NE(hooks.debugText().find("SetTimeLogFilename " + c.timeLog + "\n"), std::string::npos) << c.pszFile;
        }
        fresh.getCompFileName(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.pszFile);
    }
}

TEST_F(CompetitionTest, RelativeFileNameIsMadeFull)
{
    comp.setCompFileName("DATA004B.ROL");
    // A name without a folder is joined to the current working directory to form the full name.
    const std::string expected = (std::filesystem::current_path() / "DATA004B.ROL").string();
    EXPECT_EQ(comp.fileInformation().fullName(), expected);
}

TEST_F(CompetitionTest, FileNameTooLongForTheFullNameIsAProgrammingError)
{
    // One slash plus toFileInformation_FullNameMax characters, one more than the assertion allows.
    const std::string name = "/" + std::string(toFileInformation_FullNameMax, 'x');
    try {
        comp.setCompFileName(name.c_str());
        FAIL() << "no assertion";
    } catch (const AssertionFailed &e) {
        EXPECT_EQ(e.condition, "strlen(Filename) < toFileInformation_FullNameMax");
    }
    // A null file name is also rejected by an assertion.
    EXPECT_THROW(comp.setCompFileName(nullptr), AssertionFailed);
}

TEST_F(CompetitionTest, OverlongTimeLogNameIsRefusedNotCut)
{
    ASSERT_TRUE(comp.setTimeLogFilename("/a/rurada.tlg"));
    // COMP_NAME_BUFFER characters leave no room for the terminator in a buffer of that size.
    const std::string tooLong(COMP_NAME_BUFFER, 'y');
    EXPECT_FALSE(comp.setTimeLogFilename(tooLong.c_str()));
    char buffer[COMP_NAME_BUFFER];
    ASSERT_TRUE(comp.getTimeLogFilename(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "/a/rurada.tlg");
    // No guard message shows that the refused name was not written past its field.
    EXPECT_TRUE(hooks.messages().empty()) << "no guard word was overwritten";
}

// ---- getters ------------------------------------------------------------------------------------

TEST_F(CompetitionTest, GettersRefuseBuffersThatCannotHoldTheName)
{
    comp.setCompFileName("/x/DATA001B.ROL"); // 15 characters
    rol::setField(kda().szCompetition, "Ladies");
    // save fails because the folder does not exist, but the name is still taken from the
    // competition data.
    comp.save(); // fails without a file, but takes the name all the same

    char buffer[16];
    try {
        // 15 characters need 16 bytes; the error text names the size that was passed.
        comp.getCompFileName(buffer, 15);
        FAIL() << "no error";
    } catch (const rol::ModelError &e) {
        EXPECT_STREQ(e.what(), "_Competition::getCompFileName: 15");
    }
    comp.getCompFileName(buffer, 16);
    EXPECT_STREQ(buffer, "/x/DATA001B.ROL");

    try {
        // "Ladies" has six characters, so seven bytes are needed.
        comp.getCompName(buffer, 6);
        FAIL() << "no error";
    } catch (const rol::ModelError &e) {
        EXPECT_STREQ(e.what(), "_Competition::getCompName: 6");
    }
    comp.getCompName(buffer, 7);
    EXPECT_STREQ(buffer, "Ladies");

    std::strcpy(buffer, "keep");
    ASSERT_TRUE(comp.setTimeLogFilename("/x/rurada.tlg"));
    // The time log path has 13 characters; with 13 bytes the getter returns false instead of
    // throwing.
    EXPECT_FALSE(comp.getTimeLogFilename(buffer, 13));
    EXPECT_STREQ(buffer, "keep") << "a short buffer is left as it was";
}

TEST_F(CompetitionTest, WideFileNameIsConvertedFromWindows1252)
{
    comp.setCompFileName("/m\xFCnster/\x80.ROL"); // u-umlaut and the euro sign
    wchar_t wide[16];
    // The size argument counts bytes, so sizeof wide gives room for 16 wide characters.
    comp.getCompFileName(wide, sizeof wide);
    EXPECT_EQ(std::wstring(wide), L"/m\u00FCnster/\u20AC.ROL");
    // The size counts bytes: room for 13 characters is not room for 13 + NUL.
    EXPECT_THROW(comp.getCompFileName(wide, 13 * sizeof(wchar_t)), rol::ModelError);
}

TEST_F(CompetitionTest, NullOutArgumentsAreProgrammingErrors)
{
    try {
        comp.getKDA(nullptr);
        FAIL() << "no assertion";
    } catch (const AssertionFailed &e) {
        EXPECT_EQ(e.condition, "ppKDA != NULL");
        EXPECT_EQ(e.module, "model/competition/rolcompetition");
    }
    try {
        comp.getCompetitorList(nullptr);
        FAIL() << "no assertion";
    } catch (const AssertionFailed &e) {
        EXPECT_EQ(e.condition, "ppCompetitorList != NULL");
    }
}

TEST_F(CompetitionTest, NewObjectAllowsChangesAndTracesTheFlag)
{
    // A new object has no last node and allows changes.
    EXPECT_EQ(comp.getLastNode(), -1);
    EXPECT_TRUE(comp.queryAllowChange());
    comp.setAllowChange(false);
    EXPECT_FALSE(comp.queryAllowChange());
    // Every query and every set of the flag writes one trace line with the value.
    EXPECT_EQ(hooks.debugText(), "_Competition::queryAllowChange: true\n"
                                 "_Competition::setAllowChange: false\n"
                                 "_Competition::queryAllowChange: false\n");
}

// ---- clearing ---------------------------------------------------------------------------------------

class ClearMarksTest : public CompetitionTest
{
protected:
    void SetUp() override
    {
        // Every record gets all mark lines entered, marks 50 + i % 10 and sum 450, and every
        // result block complete with known totals, so any cleared field differs from the fill.
        for (int i = 0; i < TMaxTene; ++i) {
            Teilnehmer &t = tene()[i];
            for (MarkLine &line : t.Line) {
                line.bEntered = 1;
                std::fill(std::begin(line.Mark), std::end(line.Mark), static_cast<int8_t>(50 + i % 10));
                line.Sum = 450;
            }
            for (int b = 0; b < CNT_RESULT_BLOCKS; ++b) {
                t.ResultBlock[b].bComplete = 1;
                std::fill(std::begin(t.ResultBlock[b].JudgeTotal), std::end(t.ResultBlock[b].JudgeTotal), 5000 + b);
                t.GrandTotal[b] = 45000 + b;
            }
            rol::setField(t.szName[0], "Skater");
        }
        // Copy of all records, used both to restore the fill before each case and to compare
        // against.
        std::memcpy(before, tene(), sizeof before);
    }

    // Whether record i still holds the fill of SetUp in exactly the lines and
    // result numbers not listed, and zero in those listed.
    void expectCleared(int i, const std::vector<int> &lines, const std::vector<int> &results, const char *what)
    {
        const Teilnehmer &t = tene()[i];
        const Teilnehmer &old = before[i];
        // Each line listed must equal a zeroed MarkLine byte for byte; each line not listed must
        // be unchanged.
        for (int k = 0; k < MAX_MARK_LINES; ++k) {
            const bool bCleared = std::find(lines.begin(), lines.end(), k) != lines.end();
            const MarkLine zero{};
            const MarkLine &expected = bCleared ? zero : old.Line[k];
            EXPECT_EQ(std::memcmp(&t.Line[k], &expected, sizeof expected), 0)
                << what << ": record " << i + 1 << " line " << k;
        }
        // Result numbers run from 1, while their blocks and grand totals sit at index r - 1.
        for (int r = 1; r <= CNT_RESULT_BLOCKS; ++r) {
            const bool bCleared = std::find(results.begin(), results.end(), r) != results.end();
            const sResultBlock &block = t.ResultBlock[r - 1];
            EXPECT_EQ(block.bComplete, bCleared ? 0 : 1) << what << ": record " << i + 1 << " result " << r;
            for (int j = 0; j < 10; ++j)
                EXPECT_EQ(block.JudgeTotal[j], bCleared ? 0 : old.ResultBlock[r - 1].JudgeTotal[j]) << what;
            EXPECT_EQ(t.GrandTotal[r - 1], bCleared ? 0 : old.GrandTotal[r - 1]) << what;
        }
        EXPECT_STREQ(t.szName[0], "Skater") << what << ": names are not marks";
    }

    // The filled records as SetUp left them.
    Teilnehmer before[TMaxTene];
};

TEST_F(ClearMarksTest, EachPartClearsItsLinesAndTheResultsBuiltOnIt)
{
    // Which mark lines and which result numbers clearing each part must zero: results built on
    // more than one part are cleared along with any of those parts.
    struct Case {
        const char *what;
        void (_Competition::*clear)(int);
        std::vector<int> lines;
        std::vector<int> results;
    } const cases[] = {
        {"compulsory", &_Competition::clearCompMarks, {0, 1, 2, 3}, {1, 4, 6}},
        {"short", &_Competition::clearShortMarks, {4, 5}, {2, 4, 5, 6}},
        {"long", &_Competition::clearLongMarks, {6, 7}, {3, 5, 6}},
        {"all", &_Competition::clearMarks, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case &c : cases) {
        // Restores the fill so that each case starts from the same records.
        std::memcpy(tene(), before, sizeof before);
        (comp.*c.clear)(2);
        expectCleared(0, {}, {}, c.what);
        // Competitor numbers count from 1, so clearing competitor 2 touches only the record at
        // index 1 and leaves its neighbours unchanged.
        expectCleared(1, c.lines, c.results, c.what);
        expectCleared(2, {}, {}, c.what);
    }
}

TEST_F(ClearMarksTest, CompetitorZeroMeansEveryRecordAndOutOfRangeMeansNone)
{
    // Competitor 0 clears all lines and results of every record.
    comp.clearMarks(0);
    for (int i = 0; i < TMaxTene; ++i)
        expectCleared(i, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6}, "competitor 0");

    std::memcpy(tene(), before, sizeof before);
    // Numbers below 0 or above TMaxTene leave every record byte for byte unchanged.
    for (int n : {-1, TMaxTene + 1}) {
        comp.clearMarks(n);
        comp.clearShortMarks(n);
        EXPECT_EQ(std::memcmp(tene(), before, sizeof before), 0) << "competitor " << n;
    }
    // TMaxTene is still a valid competitor and clears the record at index TMaxTene - 1.
    comp.clearLongMarks(TMaxTene);
    expectCleared(TMaxTene - 1, {6, 7}, {3, 5, 6}, "last record");
}

TEST_F(CompetitionTest, ClearJuryAndOrdersLeaveTheRestOfTheRecord)
{
    KDA &k = kda();
    // Every byte is set to 'A', so any field that clearing touches or skips stands out.
    std::memset(&k, 'A', sizeof k);
    k.cntJudges = 7;

    comp.clearJury();
    EXPECT_EQ(k.cntJudges, 0);
    EXPECT_EQ(rol::fieldStr(k.szReferee), "");
    EXPECT_EQ(rol::fieldStr(k.szRefereeNat), "");
    EXPECT_EQ(rol::fieldStr(k.szAssistent), "");
    EXPECT_EQ(rol::fieldStr(k.szAssistentNat), "");
    for (const sJudge &judge : k.Judge) {
        EXPECT_EQ(rol::fieldStr(judge.szName), "");
        EXPECT_EQ(rol::fieldStr(judge.szNation), "");
    }
    // Two 'A' bytes read as the 16-bit value 0x4141, so the order entry is unchanged.
    EXPECT_EQ(k.SkatingOrder[1][5], 0x4141) << "orders are not part of the jury";

    comp.clearSkatingOrders();
    for (const auto &part : k.SkatingOrder)
        for (int16_t v : part)
            ASSERT_EQ(v, 0);
    // Clearing orders leaves the championship name and options untouched.
    EXPECT_EQ(k.szChampionship[0], 'A');
    EXPECT_EQ(k.Option[15], 'A');
}

// ---- deleting competitors ----------------------------------------------------------------------------

TEST_F(CompetitionTest, DeletingACompetitorRenumbersOrdersAndRecords)
{
    setSkaters({"Anna", "Berta", "Clara"});
    setOrder(0, {1, 2, 3});
    setOrder(1, {3, 2, 1});
    setOrder(2, {2, 3, 1});

    // Removing competitor 2 drops its entry from each order, moves later entries up, lowers every
    // number above 2 by one and zeroes the freed last slot; for example part 2 goes from 2, 3, 1
    // to 2, 1, 0.
    ASSERT_TRUE(comp.deleteCompetitor(2));

    EXPECT_EQ(kda().cntSkater, 2);
    EXPECT_EQ(order(0, 3), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(order(1, 3), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(order(2, 3), (std::vector<int>{2, 1, 0}));
    EXPECT_STREQ(tene()[0].szName[0], "Anna");
    // Records after the deleted one move down by one slot.
    EXPECT_STREQ(tene()[1].szName[0], "Clara");
    EXPECT_STREQ(tene()[2].szName[0], "Clara") << "the old last record stays in its slot";
}

TEST_F(CompetitionTest, DeletingFromAnIncompleteOrderStillRenumbers)
{
    setSkaters({"Anna", "Berta", "Clara"});
    // The 0 marks an empty slot; competitor 3 is still renumbered to 2 although competitor 2 is
    // absent from the order.
    setOrder(1, {3, 1, 0}); // competitor 2 has no place yet

    ASSERT_TRUE(comp.deleteCompetitor(2));
    EXPECT_EQ(order(1, 3), (std::vector<int>{2, 1, 0}));
}

TEST_F(CompetitionTest, DeletingANonCompetitorChangesNothing)
{
    setSkaters({"Anna", "Berta"});
    setOrder(0, {2, 1});
    const KDA kdaBefore = kda();
    // 0, a negative number and one above cntSkater are all refused, leaving the data byte for byte
    // as before.
    for (int n : {0, -1, 3}) {
        EXPECT_FALSE(comp.deleteCompetitor(n)) << n;
        EXPECT_EQ(std::memcmp(&kda(), &kdaBefore, sizeof kdaBefore), 0) << n;
    }
}

TEST_F(CompetitionTest, DeletingTheLastOfAFullTableStaysInside)
{
    for (int i = 0; i < TMaxTene; ++i) {
        rol::setField(tene()[i].szName[0], "S" + std::to_string(i + 1));
        // The order is reversed, so competitor 1 is last at index TMaxTene - 1.
        kda().SkatingOrder[0][i] = static_cast<int16_t>(TMaxTene - i);
    }
    kda().cntSkater = TMaxTene;

    // Deleting competitor 1 on a full table shifts every record and entry, touching the last slot
    // at the table's edge.
    ASSERT_TRUE(comp.deleteCompetitor(1));
    EXPECT_EQ(kda().cntSkater, TMaxTene - 1);
    EXPECT_STREQ(tene()[0].szName[0], "S2");
    // The old last record has moved one slot lower.
    EXPECT_STREQ(tene()[TMaxTene - 2].szName[0], "S96");
    // The first entry drops from TMaxTene to TMaxTene - 1, the entry before the end drops from 2
    // to 1, and the last slot is zeroed.
    EXPECT_EQ(kda().SkatingOrder[0][0], TMaxTene - 1);
    EXPECT_EQ(kda().SkatingOrder[0][TMaxTene - 2], 1);
    EXPECT_EQ(kda().SkatingOrder[0][TMaxTene - 1], 0);
}

// ---- order position, title, results ------------------------------------------------------------------

TEST_F(CompetitionTest, OrderPositionSearchesTheCompetitorsPositionsOnly)
{
    setSkaters({"Anna", "Berta", "Clara"});
    setOrder(1, {3, 2, 1, 4}); // position 4 lies beyond the competitors

    // The result is the 1-based position of the competitor in that part's order: competitor 3 is
    // first, competitor 1 third.
    EXPECT_EQ(comp.getOrderPosition(1, 3), 1);
    EXPECT_EQ(comp.getOrderPosition(1, 1), 3);
    // Only the first cntSkater positions are searched, so the 4 at position 4 is not found and 0
    // is returned.
    EXPECT_EQ(comp.getOrderPosition(1, 4), 0);
    EXPECT_EQ(comp.getOrderPosition(0, 1), 0) << "empty order";

    // Argument sets that must raise an assertion, with the condition each is expected to report.
    struct Case {
        int iPart, iSkater, cntSkater;
        const char *condition;
    } const bad[] = {
        {1, 0, 3, "iSkater > 0 && cntSkater"},
        {1, 1, 0, "iSkater > 0 && cntSkater"},
        {3, 1, 3, "iPart >= 0 && iPart < 3"},
        {-1, 1, 3, "iPart >= 0 && iPart < 3"},
    };
    for (const Case &c : bad) {
        kda().cntSkater = static_cast<int16_t>(c.cntSkater);
        try {
            comp.getOrderPosition(c.iPart, c.iSkater);
            ADD_FAILURE() << "no assertion for part " << c.iPart << " skater " << c.iSkater;
        } catch (const AssertionFailed &e) {
            EXPECT_EQ(e.condition, c.condition);
        }
    }
}

TEST_F(CompetitionTest, ResultTitleHasTwoBlanksBeforeTheDash)
{
    rol::setField(kda().szCompetition, "Ladies");
    char buffer[64];
    comp.getResultTitle(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Result  - Ladies");

    // A buffer of 10 bytes holds the first nine characters "Result  -" and the terminator.
    comp.getResultTitle(buffer, 10);
    EXPECT_STREQ(buffer, "Result  -");

    const std::string full(SZ_TEXT, 'N'); // fills the field, no terminator
    rol::setField(kda().szCompetition, full);
    comp.getResultTitle(buffer, sizeof buffer);
    // The whole field is used even with no terminator inside it, so the title is read up to the
    // field's length.
    EXPECT_EQ(std::string(buffer), "Result  - " + full);
}

TEST_F(CompetitionTest, ResultsExistForTheActivePartsOnly)
{
    struct Case {
        uint8_t comp, shrt, lng;
        // For each active-part combination, whether each result number from 0 to 8 exists.
        bool results[9]; // index = result number 0..8
    } const cases[] = {
        {0, 0, 0, {false, false, false, false, false, false, false, false, false}},
        {1, 0, 0, {false, true, false, false, false, false, false, false, false}},
        {0, 1, 1, {false, false, true, true, false, true, false, false, false}},
        {1, 0, 1, {false, true, false, true, false, false, true, false, false}},
        {1, 1, 0, {false, true, true, false, true, false, false, false, false}},
        {1, 1, 1, {false, true, true, true, true, true, true, false, false}},
    };
    for (const Case &c : cases) {
        kda().bPartActive[PART_COMP] = c.comp;
        kda().bPartActive[PART_SHORT] = c.shrt;
        kda().bPartActive[PART_LONG] = c.lng;
        for (int r = 0; r <= 8; ++r)
            EXPECT_EQ(comp.hasResult(r), c.results[r])
                << "parts " << int(c.comp) << int(c.shrt) << int(c.lng) << " result " << r;
        // A negative result number never exists.
        EXPECT_FALSE(comp.hasResult(-1));
    }
}

TEST_F(CompetitionTest, InternationalRuleSetsAreTheCipaVariants)
{
    // Out of codes 0 to 9, only 2 and 6 count as international.
    for (int code = 0; code <= 9; ++code) {
        kda().CalcMethod = static_cast<uint8_t>(code);
        EXPECT_EQ(comp.isInternational(), code == 2 || code == 6) << code;
    }
}

// ---- storage ------------------------------------------------------------------------------------------

class CompetitionFileTest : public CompetitionTest
{
protected:
    void SetUp() override
    {
        path = dir.file("DATA001B.ROL");
        // The file is created through the static createFile and then named as the object's file,
        // so load and save work on it.
        ASSERT_TRUE(_Competition::createFile(path.c_str(), "Open Cup", "Hall", "May", "Ladies", CK_Single, CM_CIPA));
        comp.setCompFileName(path.c_str());
        // Drops the traces from setting up, leaving each test only its own.
        hooks.clear();
    }
    TempDir dir;
    std::string path;
};

TEST_F(CompetitionFileTest, LoadAndSaveTraceTheirCodeAndTakeTheName)
{
    ASSERT_EQ(comp.load(), 0);
    // The trace carries the return code, the load call with that code, and the full path.
    EXPECT_EQ(hooks.debugText(), "_Competition::load: [rc=0] LoadCompetition 0 " + path + "\n");
    char name[64];
    comp.getCompName(name, sizeof name);
    EXPECT_STREQ(name, "Ladies");

    rol::setField(kda().szCompetition, "Men");
    hooks.clear();
    // Saving takes the competition name from the changed data, so the getter then returns "Men".
    ASSERT_EQ(comp.save(), 0);
    EXPECT_EQ(hooks.debugText(), "_Competition::save: [rc=0] SaveCompetition 0 " + path + "\n");
    comp.getCompName(name, sizeof name);
    EXPECT_STREQ(name, "Men");
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(CompetitionFileTest, MissingFileIsOnlyTraced)
{
    _Competition other;
    const std::string missing = dir.file("DATA002B.ROL");
    other.setCompFileName(missing.c_str());
    hooks.clear();
    // A missing file returns RFC_OPEN and is only traced, with no message to the user.
    EXPECT_EQ(other.load(), RFC_OPEN);
    EXPECT_EQ(hooks.debugText(), "_Competition::load: [rc=1] LoadCompetition 1 " + missing + "\n");
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(CompetitionFileTest, ResultsRoundTripThroughTheFile)
{
    // The competition is loaded and saved first, so the file holds two skaters before any result
    // is stored.
    ASSERT_EQ(comp.load(), 0);
    setSkaters({"Anna", "Berta"});
    ASSERT_EQ(comp.save(), 0);

    Erg *pErg = &comp.result();
    TovRow *pTov = comp.victories();
    pErg->index = 2;
    pErg->AnzGewLf = 2;
    pErg->Line[0] = ErgLine{2, 1, 1, {20}};
    pErg->Line[1] = ErgLine{1, 2, 1, {0}};
    pTov[1][0] = 30;
    pTov[0][1] = 0;
    const Erg savedErg = *pErg;

    hooks.clear();
    // Stores result number 2 together with its table; the trace names the number and the return
    // code.
    ASSERT_EQ(comp.saveResult(2, pErg, pTov), 0);
    EXPECT_EQ(hooks.debugText(), "_Competition::saveResult: 2 [rc=0]\n");

    // Both structures are overwritten with 0x55, so the reload must write every byte for the
    // checks below to pass.
    std::memset(pErg, 0x55, sizeof *pErg);
    std::memset(pTov, 0x55, sizeof(Tov));
    hooks.clear();
    ASSERT_EQ(comp.loadResult(2, pErg, pTov), 0);
    EXPECT_EQ(hooks.debugText(), "_Competition::loadResult: 2 [rc=0]\n");
    EXPECT_EQ(std::memcmp(pErg, &savedErg, sizeof savedErg), 0);
    EXPECT_EQ(pTov[1][0], 30);
    // Cells never set come back as zero, showing the whole table is rewritten on load.
    EXPECT_EQ(pTov[5][5], 0);

    // A result never stored comes back cleared.
    ASSERT_EQ(comp.loadResult(3, pErg, pTov), 0);
    // Loading a result number never saved succeeds and returns an empty result and a zeroed table.
    EXPECT_EQ(pErg->AnzGewLf, 0);
    EXPECT_EQ(pTov[1][0], 0);
}
