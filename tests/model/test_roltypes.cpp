/*
 * Checks the mark-line record helpers, their totals and comparisons, the status-code and
 * competition-kind queries, and the competition titles, against hand-computed numbers. Tests build
 * mark lines with makeLine, store them in a zeroed Teilnehmer through the Put functions, run a
 * Calc or Compare function and read back the per-judge totals, grand totals and line sums. Range
 * and null checks are expected to throw AssertionFailed with the failed condition text.
 * GetCompetitionText needs LoadBuiltinTables called first.
 */
#include "config/roltexts.h"
#include "model/records/roltypes.h"
#include "platform/codepage.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using rol::test::AssertionFailed;
using rol::test::HookRecorder;

namespace {

// Marks fill Mark from index 0; unlisted slots stay zero from the value-initialised line, and the
// line counts as entered unless bEntered is false.
MarkLine makeLine(std::initializer_list<int> marks, bool bEntered = true)
{
    MarkLine line{};
    line.bEntered = bEntered ? 1 : 0;
    int j = 0;
    for (int m : marks)
        line.Mark[j++] = static_cast<int8_t>(m);
    return line;
}

class MarkLineTest : public ::testing::Test
{
protected:
    HookRecorder hooks;
    Teilnehmer skater{};
};

} // namespace

TEST_F(MarkLineTest, FigureTotalsSumJudgesAndFigures)
{
    const MarkLine f1 = makeLine({54, 50, 48, 99});
    const MarkLine f2 = makeLine({60, 41, 52, 99});
    PutFigureLine(&skater, 1, &f1);
    PutFigureLine(&skater, 2, &f2);
    skater.ResultBlock[0].JudgeTotal[3] = 777; // judge 4 is outside the jury of three

    CalcFigureTotals(&skater, 3, 2);

    EXPECT_EQ(skater.ResultBlock[0].JudgeTotal[0], 11400);
    EXPECT_EQ(skater.ResultBlock[0].JudgeTotal[1], 9100);
    EXPECT_EQ(skater.ResultBlock[0].JudgeTotal[2], 10000);
    EXPECT_EQ(skater.ResultBlock[0].JudgeTotal[3], 777) << "judges above cntJudges keep their totals";
    EXPECT_EQ(skater.GrandTotal[0], 30500);
    EXPECT_EQ(skater.Line[0].Sum, 152);
    EXPECT_EQ(skater.Line[1].Sum, 153);
    EXPECT_EQ(GetFigureSum(&skater, 2), 153);
    EXPECT_TRUE(IsFigureEntered(&skater, 2));
    EXPECT_FALSE(IsFigureEntered(&skater, 3));
    EXPECT_EQ(skater.ResultBlock[0].bComplete, 0) << "block 1 completeness is the calculation's business";
}

// With zero figures, totals of the first cntJudges judges and block 0's grand total are reset,
// while the stored line sum is left as it was.
TEST_F(MarkLineTest, FigureTotalsWithoutFiguresClearTotalsButNotLines)
{
    const MarkLine f1 = makeLine({54, 50, 48});
    PutFigureLine(&skater, 1, &f1);
    skater.Line[0].Sum = 11;
    for (int j = 0; j < 3; ++j)
        skater.ResultBlock[0].JudgeTotal[j] = 500;
    skater.GrandTotal[0] = 1500;

    CalcFigureTotals(&skater, 3, 0);

    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(skater.ResultBlock[0].JudgeTotal[j], 0);
    EXPECT_EQ(skater.GrandTotal[0], 0);
    EXPECT_EQ(skater.Line[0].Sum, 11) << "no line is touched";
}

// With only line A entered, totals still come from A alone (judge 1: 54*100, grand 168*100) but
// the call reports incomplete. After B, judge 3 is (58+52)*100 = 11000 and the grand total is
// (168+153)*100 = 32100. GetShortBSum counts only the first cntJudges marks: 50+51 = 101 for two
// judges.
TEST_F(MarkLineTest, PartTotalsNeedBothLinesForCompleteness)
{
    const MarkLine a = makeLine({54, 56, 58});
    PutShortA(&skater, &a);
    EXPECT_FALSE(CalcShortTotals(&skater, 3));
    EXPECT_EQ(skater.ResultBlock[1].bComplete, 0);
    EXPECT_EQ(skater.ResultBlock[1].JudgeTotal[0], 5400) << "totals of the entered marks are kept";
    EXPECT_EQ(skater.GrandTotal[1], 16800);

    const MarkLine b = makeLine({50, 51, 52});
    PutShortB(&skater, &b);
    EXPECT_TRUE(CalcShortTotals(&skater, 3));
    EXPECT_EQ(skater.ResultBlock[1].JudgeTotal[2], 11000);
    EXPECT_EQ(skater.GrandTotal[1], 32100);
    EXPECT_EQ(skater.Line[LINE_SHORT_A].Sum, 168);
    EXPECT_EQ(skater.Line[LINE_SHORT_B].Sum, 153);
    EXPECT_EQ(GetShortBSum(&skater, 3), 153);
    EXPECT_EQ(GetShortBSum(&skater, 2), 101);

    // The long part reuses the same lines, so it must reproduce the short part's grand total.
    PutLongA(&skater, &a);
    PutLongB(&skater, &b);
    EXPECT_TRUE(CalcLongTotals(&skater, 3));
    EXPECT_EQ(skater.GrandTotal[2], 32100);
    EXPECT_EQ(GetLongBSum(&skater, 3), 153);
}

TEST_F(MarkLineTest, ClearOperationsTouchOnlyTheirLines)
{
    // Nine marks so that Mark[8], the last checked slot, is non-zero before clearing.
    const MarkLine full = makeLine({10, 20, 30, 40, 50, 60, 70, 80, 90});
    for (int i = 0; i < MAX_MARK_LINES; ++i)
        PutMarkLine(&skater, i, &full);
    ClearShortLines(&skater);
    MarkLine out{};
    for (int i = 0; i < MAX_MARK_LINES; ++i) {
        GetMarkLine(&skater, i, &out);
        const bool bCleared = (i == LINE_SHORT_A || i == LINE_SHORT_B);
        EXPECT_EQ(out.bEntered, bCleared ? 0 : 1) << "line " << i;
        EXPECT_EQ(out.Mark[8], bCleared ? 0 : 90) << "line " << i;
    }
    // Together the three clear functions must leave no line entered.
    ClearCompLines(&skater);
    ClearLongLines(&skater);
    for (int i = 0; i < MAX_MARK_LINES; ++i)
        EXPECT_EQ(skater.Line[i].bEntered, 0) << "line " << i;
}

// x beats y for judge 1 (54 > 50), ties for judge 2 and loses for judge 3 (48 < 52). The winner's
// counter gets 10, a tie gives false with both at 0, and LINE_NONE gives false without scoring.
// Lower-wins swaps which side scores.
TEST_F(MarkLineTest, CompareMarks)
{
    Teilnehmer other{};
    const MarkLine x = makeLine({54, 50, 48});
    const MarkLine y = makeLine({50, 50, 52});
    PutShortA(&skater, &x);
    PutShortA(&other, &y);

    struct Case {
        bool bHigherWins;
        int judge;
        int line;
        bool result;
        int p;
        int q;
    };
    const Case cases[] = {
        {true, 1, LINE_SHORT_A, true, 10, 0},  {true, 2, LINE_SHORT_A, false, 0, 0},
        {true, 3, LINE_SHORT_A, true, 0, 10},  {false, 1, LINE_SHORT_A, true, 0, 10},
        {false, 3, LINE_SHORT_A, true, 10, 0}, {true, 1, LINE_NONE, false, 0, 0},
    };
    for (const Case &c : cases) {
        int p = 0;
        int q = 0;
        const bool result = c.bHigherWins ? CompareMarksHigherWins(&skater, &other, c.judge, c.line, &p, &q)
                                          : CompareMarksLowerWins(&skater, &other, c.judge, c.line, &p, &q);
        EXPECT_EQ(result, c.result) << "judge " << c.judge << " line " << c.line;
        EXPECT_EQ(p, c.p) << "judge " << c.judge << " line " << c.line;
        EXPECT_EQ(q, c.q) << "judge " << c.judge << " line " << c.line;
    }
}

// Each call breaks exactly one precondition; index 8 and figure 5 are treated as past the end,
// judge 0 below the start.
TEST_F(MarkLineTest, ArgumentChecksQuoteTheCondition)
{
    MarkLine line{};
    struct Case {
        const char *condition;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"iIndex >= 0 && iIndex < MAX_MARK_LINES", [&] { PutMarkLine(&skater, 8, &line); }},
        {"iIndex >= 0 && iIndex < MAX_MARK_LINES", [&] { GetMarkLine(&skater, -1, &line); }},
        {"iFigureNumber >= 1 && iFigureNumber <= CNT_MARKS_COMP", [&] { PutFigureLine(&skater, 0, &line); }},
        {"iFigureNumber >= 1 && iFigureNumber <= CNT_MARKS_COMP", [&] { IsFigureEntered(&skater, 5); }},
        {"cntJudges >= 0 && cntJudges <= _COUNT_MAX_MARK_", [&] { CalcShortTotals(&skater, 10); }},
        {"cntFigures >= 0 && cntFigures <= CNT_MARKS_COMP", [&] { CalcFigureTotals(&skater, 3, 5); }},
        {"judge >= 1 && judge <= _COUNT_MAX_MARK_",
         [&] {
             int p = 0, q = 0;
             CompareMarksHigherWins(&skater, &skater, 0, 4, &p, &q);
         }},
        {"pMarkLine != NULL", [&] { PutShortA(&skater, nullptr); }},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            // Reached only if the call returned instead of throwing.
            ADD_FAILURE() << "no assertion for " << c.condition;
        } catch (const AssertionFailed &e) {
            EXPECT_EQ(e.condition, c.condition);
            // The module name is that of the checked code, not of the test.
            EXPECT_EQ(e.module, "model/records/roltypes");
        }
    }
}

TEST(Codes, StatusCodesAndKinds)
{
    EXPECT_TRUE(IsRemovedCode(207));
    EXPECT_FALSE(IsRemovedCode(99));
    // 0xFFC8 has low byte 0xC8, which is 200.
    EXPECT_TRUE(IsRemovedCode(0xFFC8)) << "a widened status code reads by its low byte";
    EXPECT_FALSE(IsRemovedCode(208));

    EXPECT_STREQ(CompetitionKindName(CK_SoloDance), "Solodance");
    // Kind 7 has no name, so the lookup yields null rather than a string.
    EXPECT_EQ(CompetitionKindName(7), nullptr);
    EXPECT_EQ(NameSlotsOfKind(CK_Quartets), 5);
    EXPECT_TRUE(IsDanceKind(CK_Dance));
    EXPECT_FALSE(IsDanceKind(CK_Pairs));
    EXPECT_TRUE(IsInternationalMethod(CM_CIPA_OLD_VARIANT));
    EXPECT_FALSE(IsInternationalMethod(CM_WOK99));
}

TEST(CompetitionText, InternationalRuleSetsTitleInBothLanguages)
{
    // Text tables must be loaded before any GetCompetitionText call.
    LoadBuiltinTables();
    KDA kda{};
    for (const int method : {CM_CIPA_OLD_VARIANT, CM_CIPA}) {
        kda.CalcMethod = static_cast<uint8_t>(method);
        // Titles come back in code page 1252, so they are converted before comparing with UTF-8
        // literals.
        EXPECT_EQ(rol::cp1252ToUtf8(GetCompetitionText(kda, 20, 1)), "Résultats Programme court / Ergebnis Kurzkür");
    }
    for (const int method : {CM_WOK_OLD, CM_CIPA_OLD, CM_ISU, CM_WOK, CM_WOK99}) {
        kda.CalcMethod = static_cast<uint8_t>(method);
        EXPECT_EQ(rol::cp1252ToUtf8(GetCompetitionText(kda, 20, 1)), "Ergebnis Kurzkür") << method;
    }
    // The buffer form cuts the text to its capacity.
    kda.CalcMethod = CM_CIPA;
    // "Jury / Wert" is 11 characters, so with its terminator it fills all 12 bytes.
    char small[12];
    GetCompetitionText(kda, 3, 0, small, sizeof small);
    EXPECT_STREQ(small, "Jury / Wert");
}
