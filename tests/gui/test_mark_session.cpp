// Whole competitions through the mark input page: every performance typed
// with key clicks in the order the page proposes, then compared with the
// same marks entered through rinkscore-cli; "Show Sums"; a save that fails.
#include "CRinkscore/marks/TFormGDS.h"
#include "CRinkscore/marks/TFormMarkInput.h"
#include "CRinkscore/marks/TMarksPanel.h"
#include "config/roltexts.h"
#include "marksfixture.h"
#include "model/entry/rolmarkop.h"
#include "support/clirun.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using rol::test::HookRecorder;
using rol::test::TempDir;

namespace {

// One performance as the page proposed it.
struct Performance {
    // A MIP_* value; the whole-competition test also uses it to index partNames.
    int part; // MIP_*
    int skater;
    // 0 outside the compulsory part.
    int figure;
    std::vector<int> marks; // A marks, then B marks
};

// Gives a mark in tenths from all its arguments: 100 when skater + judge + part is a multiple of
// 13, otherwise 20 up to 94. For part 0, skater 1, figure 1, judge 1 on line A: 1+1+0 = 2, so 20 +
// (7 + 3 + 0 + 5 + 0) % 75 = 35, typed as 3,5.
int markFor(int part, int skater, int figure, int judge, bool bB)
{
    if ((skater + judge + part) % 13 == 0)
        return 100;
    return 20 + (skater * 7 + judge * 3 + part * 11 + figure * 5 + (bB ? 17 : 0)) % 75;
}

// Drives one TFormMarkInput through whole parts with key clicks; hooks records messages and beeps.
class MarkSessionTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { LoadBuiltinTables(); }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Keys go to the focused edit, or to judge 1's line A edit when nothing has focus yet.
        QWidget *p = form.focusWidget() ? form.focusWidget() : form.EditMark[0][0];
        QTest::keyClick(p, k, mods);
    }
    // 5.4 is typed "54", 0.5 "005", 10.0 "100".
    void typeMark(int tenths)
    {
        // markFor only yields 20..94 and 100, so the sessions type two-digit values or "100".
        const std::string digits = tenths >= 10 && tenths < 100 ? std::to_string(tenths)
                                   : tenths == 100              ? "100"
                                                                : "00" + std::to_string(tenths);
        for (char c : digits)
            key(static_cast<Qt::Key>(Qt::Key_0 + (c - '0')));
    }
    // Types and enters every proposal of the part until nobody is due.
    std::vector<Performance> runPart(_Competition &comp, int part, int cntJudges)
    {
        std::vector<Performance> done;
        form.setUp(&comp, part);
        // After each Enter the page proposes the next competitor, and figure in the compulsory
        // part; 0 means nobody is due, and guard ends the loop after 100 rounds if the page keeps
        // proposing.
        for (int guard = 0; form.currentCompetitor() != 0 && guard < 100; ++guard) {
            Performance p{part, form.currentCompetitor(), part == MIP_COMP ? form.currentFigure() : 0, {}};
            // Compulsory has one line of marks, the other parts an A and a B line; the B line's
            // marks are made with bB set.
            for (int line = 0; line < (part == MIP_COMP ? 1 : 2); ++line)
                for (int j = 1; j <= cntJudges; ++j)
                    p.marks.push_back(markFor(part, p.skater, p.figure, j, line == 1));
            for (int m : p.marks)
                typeMark(m);
            // A fully typed page must be confirmable before Enter stores it.
            EXPECT_TRUE(form.BitBtnOk->isEnabled()) << "competitor " << p.skater;
            key(Qt::Key_Return);
            done.push_back(p);
        }
        // Leaving the page recalculates the part once.
        comp.clearMII();
        return done;
    }

    HookRecorder hooks;
    TempDir dir;
    TFormMarkInput form;
};

TEST_F(MarkSessionTest, WholeSinglesCompetitionMatchesTheCommandLine)
{
    // Two folders with identical competitions: one is filled through the page, the other through
    // the command line.
    std::filesystem::create_directories(dir.path() / "page");
    std::filesystem::create_directories(dir.path() / "cli");
    const std::string pagePath = dir.file("page/DATA001B.ROL");
    const std::string cliPath = dir.file("cli/DATA001B.ROL");
    auto page = rol::test::makeMarksCompetition(pagePath, CK_Single, 8, 5, 2);
    rol::test::makeMarksCompetition(cliPath, CK_Single, 8, 5, 2);
    form.show();

    std::vector<Performance> all;
    for (int part : {MIP_COMP, MIP_SHORT, MIP_LONG}) {
        const auto done = runPart(*page, part, 5);
        // 8 competitors times 2 figures give 16 compulsory performances; short and long have one
        // per competitor.
        EXPECT_EQ(done.size(), part == MIP_COMP ? 16u : 8u) << "part " << part;
        all.insert(all.end(), done.begin(), done.end());
    }
    // The streamed text is only evaluated when the assertion fails, that is when a message exists.
    ASSERT_TRUE(hooks.messages().empty()) << hooks.messages()[0].text;
    EXPECT_EQ(hooks.beeps(), 0);
    // The compulsory part went figure by figure; the short order runs 8..1.
    EXPECT_EQ(all[0].figure, 1);
    EXPECT_EQ(all[8].figure, 2);
    EXPECT_EQ(all[16].skater, 8);
    EXPECT_EQ(all[23].skater, 1);

    const char *partNames[] = {"compulsory", "short", "long"};
    for (const Performance &p : all) {
        // partNames is indexed by the MIP_* value, so its order follows MIP_COMP, MIP_SHORT and
        // MIP_LONG.
        rol::cli::Args args = {"marks", cliPath, partNames[p.part], std::to_string(p.skater)};
        if (p.part == MIP_COMP)
            args.push_back(std::to_string(p.figure));
        for (int m : p.marks)
            args.push_back(rol::formatMark(m));
        const auto r = rol::test::cli(args);
        ASSERT_EQ(r.rc, 0) << r.err;
    }

    auto a = rol::test::loadCompetition(pagePath);
    auto b = rol::test::loadCompetition(cliPath);
    KDA *pKa = &a->data();
    KDA *pKb = &b->data();
    // Competition data must be byte-for-byte identical, and so must every competitor record.
    EXPECT_EQ(std::memcmp(pKa, pKb, sizeof(KDA)), 0);
    for (int n = 1; n <= 8; ++n) {
        const Teilnehmer &ta = a->competitors()[n - 1];
        const Teilnehmer &tb = b->competitors()[n - 1];
        EXPECT_EQ(std::memcmp(&ta, &tb, sizeof(Teilnehmer)), 0) << "competitor " << n;
        // After all three parts each competitor's combined result is complete.
        EXPECT_TRUE(ta.ResultBlock[RES_COMBINED - 1].bComplete) << n;
    }
    for (int r : {RES_COMP, RES_SHORT, RES_LONG, RES_COMP_SHORT, RES_SHORT_LONG, RES_COMBINED}) {
        auto ergA = std::make_unique<Erg>();
        auto ergB = std::make_unique<Erg>();
        std::unique_ptr<TovRow[]> tovA(new TovRow[TMaxTene]);
        std::unique_ptr<TovRow[]> tovB(new TovRow[TMaxTene]);
        // The buffers are zeroed so that bytes loadResult does not write still compare equal in
        // the memcmp below.
        std::memset(ergA.get(), 0, sizeof(Erg));
        std::memset(ergB.get(), 0, sizeof(Erg));
        std::memset(tovA.get(), 0, sizeof(Tov));
        std::memset(tovB.get(), 0, sizeof(Tov));
        ASSERT_EQ(a->loadResult(r, ergA.get(), tovA.get()), 0) << r;
        ASSERT_EQ(b->loadResult(r, ergB.get(), tovB.get()), 0) << r;
        EXPECT_EQ(ergA->AnzGewLf, 8) << r;
        EXPECT_EQ(std::memcmp(ergA.get(), ergB.get(), sizeof(Erg)), 0) << "result " << r;
        EXPECT_EQ(std::memcmp(tovA.get(), tovB.get(), sizeof(Tov)), 0) << "result " << r;
    }
    // One time-log line per performance on both sides.
    for (const std::string folder : {"page", "cli"}) {
        // Both sides write one rurada.tlg line per performance, 32 in all.
        std::ifstream log(dir.file(folder + "/rurada.tlg"));
        int lines = 0;
        for (std::string line; std::getline(log, line);)
            ++lines;
        EXPECT_EQ(lines, static_cast<int>(all.size())) << folder;
    }
}

TEST_F(MarkSessionTest, EnterMovesOnAndShowSumsShowsTheCompetitorJustEntered)
{
    auto comp = rol::test::makeMarksCompetition(dir.file("DATA001B.ROL"), CK_Single, 3, 3, 0);
    TFormGDS gds;
    form.setFormGDS(&gds);
    form.show();
    form.setUp(comp.get(), MIP_LONG);
    // The long order starts at competitor 1.
    ASSERT_EQ(form.currentCompetitor(), 1);
    // CheckBox1 turns on showing the sums window after each entry.
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    ASSERT_TRUE(form.CheckBox1->isChecked());
    for (int m : {50, 51, 52, 60, 61, 62})
        typeMark(m);
    // Enter stores competitor 1's marks, clears the page for competitor 2 and shows competitor 1's
    // sums.
    key(Qt::Key_Return);
    EXPECT_EQ(form.currentCompetitor(), 2);
    EXPECT_EQ(form.Edit19->text(), "Skater 2");
    EXPECT_EQ(form.EditMark[0][0]->text(), "__,_");
    EXPECT_EQ(form.EditMark[1][2]->text(), "__,_");
    EXPECT_FALSE(form.BitBtnOk->isEnabled());
    EXPECT_EQ(comp->getMarkInputPart(), PART_LONG);
    EXPECT_TRUE(gds.isVisible());
    EXPECT_EQ(gds.competitor(), 1);
    EXPECT_EQ(gds.panel()->Label3->text(), "Skater 1");
    // Closed, then opened again by the next entry: the new competitor.
    gds.close();
    for (int m : {70, 71, 72, 80, 81, 82})
        typeMark(m);
    // The OK button enters as Enter does, and the closed window opens again for competitor 2.
    QTest::mouseClick(form.BitBtnOk, Qt::LeftButton);
    EXPECT_TRUE(gds.isVisible());
    EXPECT_EQ(gds.competitor(), 2);
    // Stored in the file.
    auto reread = rol::test::loadCompetition(dir.file("DATA001B.ROL"));
    // Competitor 2's third B mark in the long part, in tenths.
    EXPECT_EQ(reread->competitors()[1].Line[LINE_LONG_B].Mark[2], 82);
    EXPECT_TRUE(reread->competitors()[1].ResultBlock[PART_LONG - 1].bComplete);
    // Without the option the window is not brought back.
    gds.hide();
    // With the option unchecked the window stays hidden after competitor 3, and with all three
    // done nobody is proposed.
    QTest::mouseClick(form.CheckBox1, Qt::LeftButton);
    for (int m : {70, 71, 72, 80, 81, 82})
        typeMark(m);
    key(Qt::Key_Return);
    EXPECT_FALSE(gds.isVisible());
    EXPECT_EQ(form.currentCompetitor(), 0); // everyone done
    EXPECT_TRUE(hooks.messages().empty());
}

TEST_F(MarkSessionTest, AFailedSaveKeepsTheMarksAndStays)
{
    const std::filesystem::path folder = dir.path() / "gone";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "DATA001B.ROL").string();
    // The competition lives in its own folder so that the whole folder can be moved away.
    auto comp = rol::test::makeMarksCompetition(path, CK_Single, 3, 3, 0);
    form.show();
    form.setUp(comp.get(), MIP_SHORT);
    const int proposed = form.currentCompetitor();
    for (int m : {50, 51, 52, 60, 61, 62})
        typeMark(m);
    // The folder disappears (a stick pulled out, a network share gone).
    const std::filesystem::path away = dir.path() / "away";
    // With the folder renamed, the save made by Enter fails.
    std::filesystem::rename(folder, away);
    key(Qt::Key_Return);
    const auto messages = hooks.messages();
    // One Error box naming the file; the page keeps the competitor, the marks and an enabled OK,
    // and no time-log line is written.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error");
    EXPECT_NE(messages[0].text.find("DATA001B.ROL"), std::string::npos) << messages[0].text;
    EXPECT_EQ(form.currentCompetitor(), proposed);
    EXPECT_EQ(form.EditMark[0][0]->text(), "_5,0");
    EXPECT_EQ(form.EditMark[1][2]->text(), "_6,2");
    EXPECT_TRUE(form.BitBtnOk->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(away / "rurada.tlg"));
    // Once the folder is back the same Enter stores the marks.
    std::filesystem::rename(away, folder);
    hooks.clear();
    // The marks are still on the page, so a second Enter stores them and moves on.
    key(Qt::Key_Return);
    EXPECT_TRUE(hooks.messages().empty());
    EXPECT_NE(form.currentCompetitor(), proposed);
    auto reread = rol::test::loadCompetition(path);
    // Indexed by proposed - 1; 62 is judge 3's B mark.
    EXPECT_EQ(reread->competitors()[proposed - 1].Line[LINE_SHORT_B].Mark[2], 62);
}

} // namespace
