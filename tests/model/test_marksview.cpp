// The contents of the marks grid of one competitor.
#include "model/entry/rolmarksview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Builds a zeroed competition header and competitor record on the heap, with only the kind and the
// judge count set. Every line is therefore not entered and every total is zero unless the test
// sets it.
struct Sample {
    std::unique_ptr<KDA> kda = std::make_unique<KDA>();
    std::unique_ptr<Teilnehmer> rec = std::make_unique<Teilnehmer>();
    Sample(int iKind, int cntJudges)
    {
        std::memset(kda.get(), 0, sizeof(KDA));
        std::memset(rec.get(), 0, sizeof(Teilnehmer));
        kda->Wettbewerb = static_cast<uint8_t>(iKind);
        kda->cntJudges = static_cast<int16_t>(cntJudges);
    }
};

TEST(MarksView, MarkRowsShowEnteredLinesWithOneDecimal)
{
    Sample s(CK_Single, 5);
    MarkLine &fig1 = s.rec->Line[0];
    fig1.bEntered = 1;
    // Marks are tenths. 54 shows as " 5.4", padded to four characters like "10.0", and 7 shows as
    // " 0.7".
    const int8_t marks[] = {54, 100, 0, 7, 61};
    std::memcpy(fig1.Mark, marks, sizeof marks);
    // The sum is in tenths too: 222 shows as "22.2".
    fig1.Sum = 222;
    const MarksViewRows rows = rol::MarksViewContents(*s.kda, *s.rec);
    const MarksViewRow &r1 = rows[0];
    EXPECT_EQ(r1[MV_COL_NO], "1");
    EXPECT_EQ(r1[MV_COL_CAPTION], "Marks Fig 1");
    EXPECT_EQ(r1[MV_COL_FLAG], "+");
    EXPECT_EQ(r1[MV_COL_JUDGE1], " 5.4");
    EXPECT_EQ(r1[MV_COL_JUDGE1 + 1], "10.0");
    EXPECT_EQ(r1[MV_COL_JUDGE1 + 2], " 0.0");
    EXPECT_EQ(r1[MV_COL_JUDGE1 + 3], " 0.7");
    EXPECT_EQ(r1[MV_COL_SUM], "22.2");
    // Without short marks rows 5 and 6 show "-" and nothing else.
    for (int r : {5, 6}) {
        // Rows count from 1 in the text and from 0 in the vector.
        EXPECT_EQ(rows[r - 1][MV_COL_NO], std::to_string(r));
        EXPECT_EQ(rows[r - 1][MV_COL_FLAG], "-");
        for (int c = MV_COL_JUDGE1; c <= MV_COL_SUM; ++c)
            EXPECT_EQ(rows[r - 1][c], "") << "row " << r << " column " << c;
    }
    // With five judges columns 6 to 9 stay empty in every row.
    for (int r = 0; r < MARKS_VIEW_ROWS; ++r)
        for (int j = 6; j <= 9; ++j)
            EXPECT_EQ(rows[r][MV_COL_JUDGE1 + j - 1], "") << "row " << r + 1 << " judge " << j;
}

TEST(MarksView, SumRowsShowThreeDecimalsAndTheCompleteFlag)
{
    Sample s(CK_Pairs, 3);
    // Block 1 is the short. Its judge totals are in thousandths: 10400 shows as " 10.400" and 5 as
    // "  0.005", both seven characters wide.
    s.rec->ResultBlock[1].bComplete = 1; // short
    s.rec->ResultBlock[1].JudgeTotal[0] = 10400;
    s.rec->ResultBlock[1].JudgeTotal[2] = 5;
    // The grand total 123456 shows as " 123.456", eight characters wide.
    s.rec->GrandTotal[1] = 123456;
    const MarksViewRows rows = rol::MarksViewContents(*s.kda, *s.rec);
    // Row 10 is the short sums, and row 9, the compulsory sums, shows "-" because its block is not
    // complete.
    const MarksViewRow &shortSums = rows[9];
    EXPECT_EQ(shortSums[MV_COL_CAPTION], "Sum Shrt");
    EXPECT_EQ(shortSums[MV_COL_FLAG], "+");
    EXPECT_EQ(shortSums[MV_COL_JUDGE1], " 10.400");
    EXPECT_EQ(shortSums[MV_COL_JUDGE1 + 2], "  0.005");
    // A fourth judge column stays empty with three judges.
    EXPECT_EQ(shortSums[MV_COL_JUDGE1 + 3], "");
    EXPECT_EQ(shortSums[MV_COL_SUM], " 123.456");
    EXPECT_EQ(rows[8][MV_COL_FLAG], "-");
    EXPECT_EQ(rows[13][MV_COL_CAPTION], "Sum Comb.");
}

TEST(MarksView, CaptionsPerKind)
{
    const char *dance[] = {"Comp. Dance 1",  "Comp. Dance 2", "Comp. Dance 3", "Comp. Dance 4",  "O.S.P./O.D. A",
                           "O.S.P./O.D. B",  "Free Dance A",  "Free Dance B",  "Sum Comp Dance", "Sum O.S.P./O.D.",
                           "Sum Free Dance", "Sum CD+OSP/OD", "Sum OSP/OD+FD", "Sum Comb. Dance"};
    const char *other[] = {"Marks Fig 1",  "Marks Fig 2", "Marks Fig 3", "Marks Fig 4", "Marks Shrt A",
                           "Marks Shrt B", "Marks Lng A", "Marks Lng B", "Sum Comp",    "Sum Shrt",
                           "Sum Lng",      "Sum Co+Sh",   "Sum Sh+Lo",   "Sum Comb."};
    for (int r = 1; r <= MARKS_VIEW_ROWS; ++r) {
        // Both dance kinds use the dance captions, and the five other kinds use the other list.
        for (int kind : {CK_Dance, CK_SoloDance})
            EXPECT_STREQ(rol::MarksViewCaption(kind, r), dance[r - 1]);
        for (int kind : {CK_Single, CK_Pairs, CK_Quartets, CK_Precision, CK_Show})
            EXPECT_STREQ(rol::MarksViewCaption(kind, r), other[r - 1]);
    }
    EXPECT_STREQ(rol::MarksViewColumnTitle(0), "No.");
    EXPECT_STREQ(rol::MarksViewColumnTitle(2), "");
    // Column 11 is titled "9", so judge j is in column j + 2, after number, caption and flag.
    EXPECT_STREQ(rol::MarksViewColumnTitle(11), "9");
    EXPECT_STREQ(rol::MarksViewColumnTitle(12), "Sum");
}

} // namespace
