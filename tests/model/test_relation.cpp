/*
 * Checks cRolRelation, a list of weighting candidates that each hold three top sums and three
 * factors as fractions. Add reduces every factor to lowest terms, keeps only the first entry for a
 * given set of top sums, and stops at MaxRelations entries. GetEntry and GetFactor read entries
 * back and leave their outputs untouched for indexes out of range. Reduce is also called on its
 * own, and Clear empties the list.
 */
#include "model/calc/rolrelation.h"
#include "support/hookrecorder.h"

#include <gtest/gtest.h>

using rol::test::AssertionFailed;
using rol::test::HookRecorder;

namespace {

TEST(RolRelation, StoresFactorsInLowestTerms)
{
    cRolRelation rel;
    const int32_t sums[3] = {20, 5, 15};
    const int32_t num[3] = {2, 4, 12};
    // 4/16 and 12/16 must come back as 1/4 and 3/4, while 2/1 is already in lowest terms and stays
    // as it is.
    const int32_t den[3] = {1, 16, 16};
    rel.Add(sums, num, den);
    ASSERT_EQ(rel.GetCount(), 1);

    int32_t s[3] = {}, n[3] = {}, d[3] = {};
    rel.GetEntry(0, s, n, d);
    EXPECT_EQ(s[0], 20);
    EXPECT_EQ(s[1], 5);
    EXPECT_EQ(s[2], 15);
    EXPECT_EQ(n[0], 2);
    EXPECT_EQ(d[0], 1);
    EXPECT_EQ(n[1], 1);
    EXPECT_EQ(d[1], 4);
    EXPECT_EQ(n[2], 3);
    EXPECT_EQ(d[2], 4);

    int32_t fn = 0, fd = 0;
    // GetFactor returns a single factor of a single entry; part 2 is the third factor, 12/16
    // reduced to 3/4.
    rel.GetFactor(0, 2, &fn, &fd);
    EXPECT_EQ(fn, 3);
    EXPECT_EQ(fd, 4);
}

TEST(RolRelation, ReducesLikeTheFormShowsThem)
{
    const struct {
        int32_t n, d, rn, rd;
    } cases[] = {{6, 12, 1, 2}, {0, 4, 0, 1}, {7, 7, 1, 1}, {9, 6, 3, 2}, {5, 1, 5, 1}};
    for (const auto &c : cases) {
        int32_t n = c.n, d = c.d;
        cRolRelation::Reduce(&n, &d);
        EXPECT_EQ(n, c.rn) << c.n << "/" << c.d;
        EXPECT_EQ(d, c.rd) << c.n << "/" << c.d;
    }
    // The recorder is set up just before the one case expected to raise AssertionFailed, a zero
    // denominator.
    HookRecorder hooks;
    int32_t n = 1, d = 0;
    EXPECT_THROW(cRolRelation::Reduce(&n, &d), AssertionFailed);
}

TEST(RolRelation, SameTopSumsAreListedOnceAndEightAtMost)
{
    cRolRelation rel;
    const int32_t num1[3] = {1, 1, 1}, num2[3] = {2, 2, 2}, den[3] = {1, 1, 1};
    const int32_t sums[3] = {10, 20, 30};
    rel.Add(sums, num1, den);
    rel.Add(sums, num2, den);
    ASSERT_EQ(rel.GetCount(), 1);
    int32_t n[3] = {};
    // Null pointers may be passed for the parts of an entry that aren't wanted.
    rel.GetEntry(0, nullptr, n, nullptr);
    EXPECT_EQ(n[0], 1) << "the first entry stays";

    // The sums 31 to 39 are added after the first entry; the list fills at MaxRelations, and index
    // 7 then holds 37.
    for (int k = 1; k <= 9; ++k) {
        const int32_t other[3] = {10, 20, 30 + k};
        rel.Add(other, num1, den);
    }
    EXPECT_EQ(rel.GetCount(), cRolRelation::MaxRelations);
    int32_t s[3] = {};
    rel.GetEntry(7, s, nullptr, nullptr);
    EXPECT_EQ(s[2], 37);

    rel.Clear();
    EXPECT_EQ(rel.GetCount(), 0);
}

TEST(RolRelation, OutOfRangeRequestsChangeNothing)
{
    cRolRelation rel;
    const int32_t sums[3] = {1, 2, 3}, num[3] = {1, 1, 1}, den[3] = {2, 2, 2};
    rel.Add(sums, num, den);
    // With one entry stored, -1, 1 and 8 are all out of range, so the buffers keep their -7 fill.
    for (int index : {-1, 1, 8}) {
        int32_t s[3] = {-7, -7, -7}, n[3] = {-7, -7, -7}, d[3] = {-7, -7, -7};
        rel.GetEntry(index, s, n, d);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(s[k], -7);
            EXPECT_EQ(n[k], -7);
            EXPECT_EQ(d[k], -7);
        }
    }
    int32_t fn = -7, fd = -7;
    // Part 3 and part -1 lie outside the three parts, and entry 1 doesn't exist, so none of these
    // three calls writes.
    rel.GetFactor(0, 3, &fn, &fd);
    rel.GetFactor(0, -1, &fn, &fd);
    rel.GetFactor(1, 0, &fn, &fd);
    EXPECT_EQ(fn, -7);
    EXPECT_EQ(fd, -7);
}

} // namespace
