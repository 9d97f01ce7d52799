/*
 * Tests the editing models against a competition's records in memory: the settings, parts and
 * figure-number models, the skater model and the skating-order model. Each test writes fields of
 * the KDA record and the competitor array through the fixture's pointers. It then loads a model
 * from the competition, changes it through setters, saves it back and checks the raw fixed-width
 * fields and the debug text the hook recorder collects. The order tests that need calculated
 * results build a real file in a temporary folder, save results into it and load the order model
 * from that file. Failed preconditions surface as AssertionFailed exceptions that carry the
 * condition text and the module.
 */
#include "model/competition/rolcompetition.h"
#include "model/editing/rolmodcomp.h"
#include "model/editing/rolmodorder.h"
#include "model/editing/rolmodskater.h"
#include "platform/fixedstr.h"
#include "support/competitionbuilder.h"
#include "support/hookrecorder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using rol::test::AssertionFailed;
using rol::test::HookRecorder;

namespace {

// A competition object with records but no file behind it: the models work on
// the records alone, except the order model, which loads results.
class ModelTest : public ::testing::Test
{
protected:
    // kda and tene point into comp's own storage, so what a test writes through them is what a
    // model's load reads, and what save writes is what the checks read back.
    void SetUp() override
    {
        kda = &comp.data();
        tene = comp.competitors();
    }

    // Each record's three name slots get distinct texts with a 1-based suffix, so a test can tell
    // which slot and which competitor a model returned; for example, slot 1 of record index 1
    // reads "Second2".
    void addCompetitors(int cnt)
    {
        kda->cntSkater = static_cast<int16_t>(cnt);
        for (int n = 0; n < cnt; ++n) {
            rol::setField(tene[n].szName[0], "First" + std::to_string(n + 1));
            rol::setField(tene[n].szName[1], "Second" + std::to_string(n + 1));
            rol::setField(tene[n].szName[2], "Third" + std::to_string(n + 1));
            rol::setField(tene[n].szNation[0], "GER");
            rol::setField(tene[n].szAssoc, "BY");
        }
    }

    // Collects the debug text the models emit; tests read it with debugText() and empty it with
    // clear().
    HookRecorder hooks;
    _Competition comp;
    KDA *kda = nullptr;
    Teilnehmer *tene = nullptr;
};

} // namespace

// ---- competition settings ------------------------------------------------------------

TEST_F(ModelTest, CompetitionNamesAreCutToTheirFieldsOnSave)
{
    rol::setField(kda->szChampionship, "Old");
    cModCompetition model;
    model.load(&comp);
    // Clearing here keeps whatever load emitted out of the checks that follow.
    hooks.clear();

    model.setChampionship("Old");
    EXPECT_FALSE(model.getChanged()) << "the same text is no change";
    EXPECT_EQ(hooks.debugText(), "");

    // 100 characters exceed the 80-character championship field: the model keeps all 100, and only
    // save cuts them to 80.
    const std::string hundred(100, 'x');
    model.setChampionship(hundred.c_str());
    EXPECT_TRUE(model.getChanged());
    EXPECT_EQ(hooks.debugText(), "cModCompetition::setChampionship: " + hundred + "\n");
    char buf[256];
    model.getChampionship(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), hundred) << "the model keeps the whole text";

    model.setCompetition(std::string(40, 'c').c_str());
    model.setCalcMethod(CM_WOK99);
    model.setKind(CK_Pairs);
    model.save(&comp);
    // Exactly 80 bytes are compared because a full field holds no terminator.
    EXPECT_EQ(std::string(kda->szChampionship, 80), std::string(80, 'x'));
    EXPECT_EQ(std::string(kda->szCompetition, 40), std::string(40, 'c')) << "stored without terminator";
    // The venue was never set, so saving leaves it empty.
    EXPECT_EQ(kda->szVenue[0], 0);
    EXPECT_EQ(kda->CalcMethod, CM_WOK99);
    EXPECT_EQ(kda->Wettbewerb, CK_Pairs);
    // The debug line shows the calculation method as its numeric value.
    EXPECT_NE(hooks.debugText().find("cModCompetition::setCalcMethod: 8\n"), std::string::npos);
}

TEST_F(ModelTest, PartsValidation)
{
    struct Case {
        const char *name;
        bool active[3];
        int items;
        int num[3];
        int den[3];
        bool valid;
    };
    // A part that is active needs a nonzero numerator, and part 1 also needs items. An invalid
    // denominator fails validation even on an inactive part, while a denominator of 8 is accepted.
    const Case cases[] = {
        {"all three parts", {true, true, true}, 3, {1, 2, 2}, {1, 2, 4}, true},
        {"part 1 with no items", {true, true, false}, 0, {1, 1, 0}, {1, 1, 1}, false},
        {"no part", {false, false, false}, 0, {0, 0, 0}, {1, 1, 1}, false},
        {"active part with numerator 0", {false, true, true}, 0, {0, 0, 1}, {1, 1, 1}, false},
        {"denominator 3 of an inactive part", {false, true, false}, 0, {0, 1, 0}, {1, 1, 3}, false},
        {"denominator 8", {false, false, true}, 0, {0, 0, 1}, {1, 1, 8}, true},
    };
    for (const Case &c : cases) {
        cModCompParts parts;
        for (int p = 0; p < 3; ++p) {
            parts.setActive(p, c.active[p]);
            parts.setWeighting(p, c.num[p], c.den[p]);
        }
        // Items are set only when the case gives a count, so the other cases keep the model's
        // default.
        if (c.items)
            parts.setItems(c.items);
        EXPECT_EQ(parts.validate(), c.valid) << c.name;
    }
}

TEST_F(ModelTest, PartsLoadAndSave)
{
    kda->Wettbewerb = CK_Dance;
    kda->bPartActive[1] = kda->bPartActive[2] = kda->bPartActive[3] = 1;
    kda->cntFigures = 3;
    kda->MultComp = 1;
    kda->DivComp = 2;
    kda->MultShort = 3;
    kda->DivShort = 4;
    kda->MultLong = 1;
    kda->DivLong = 1;
    cModCompParts parts;
    parts.load(&comp);
    EXPECT_EQ(parts.getItems(), 3);
    // The first two parts scale with the item count, as the messages trace: 3 × 10 × 1 / 2 = 15
    // and 3 × 10 × 2 / 4 = 15.
    EXPECT_EQ(parts.getMaxPoints(0), 15) << "3 items x 10 x 1 / 2";
    EXPECT_EQ(parts.getMaxPoints(1), 15) << "3 x 10 x 2 / 4";
    EXPECT_EQ(parts.getMaxPoints(2), 20);
    EXPECT_FALSE(parts.getChanged());

    // Turning a part off makes save reset its weighting to 0/1, in the record and in the model.
    parts.setActive(2, false);
    parts.save(&comp);
    // Dance with parts 1 and 2 active and part 3 off is saved as combined.
    EXPECT_EQ(kda->bCompShortCombined, 1) << "dance with compulsory dances and O.D.";
    EXPECT_EQ(kda->MultLong, 0);
    EXPECT_EQ(kda->DivLong, 1);
    int num = -1, den = -1;
    parts.getWeighting(2, &num, &den);
    EXPECT_EQ(num, 0);
    EXPECT_EQ(den, 1);

    // With part 1 off, save zeroes the figure count and resets that part's weighting, and the
    // combined flag goes back to 0.
    parts.setActive(0, false);
    parts.save(&comp);
    EXPECT_EQ(kda->cntFigures, 0);
    EXPECT_EQ(kda->MultComp, 0);
    EXPECT_EQ(kda->DivComp, 1);
    EXPECT_EQ(kda->bCompShortCombined, 0);

    // The kind is changed in the record after load, and save still decides the combined flag by
    // solo dance. Items set while part 1 is off are written as the figure count.
    kda->Wettbewerb = CK_SoloDance;
    parts.setItems(2);
    parts.save(&comp);
    EXPECT_EQ(kda->bCompShortCombined, 0) << "solo dance is never combined";
    EXPECT_EQ(kda->cntFigures, 2);
}

TEST_F(ModelTest, FigureNamesCarryTheDanceInTheFifthSlot)
{
    kda->Wettbewerb = CK_Dance;
    kda->cntFigures = 2;
    // With a dance count of 2, index 2 holds 0 and index 3 holds the fifth number, 7.
    const int16_t numbers[] = {3, 5, 0, 7};
    std::memcpy(kda->FigureNo, numbers, sizeof numbers);
    cModFigNames figs;
    figs.load(&comp);
    EXPECT_EQ(figs.getCount(), 2);
    EXPECT_EQ(figs.getNumber(1), 5);
    // The raw slot holds 7, but getNumber treats it as beyond the count; only getFifthNumber reads
    // it.
    EXPECT_EQ(figs.getNumber(3), 0) << "slots beyond the count read as 0";
    EXPECT_EQ(figs.getFifthNumber(), 7);
    figs.setNumber(2, 9); // beyond the count: ignored
    figs.setNumber(0, 4);
    figs.setFifthNumber(2);
    figs.save(&comp);
    EXPECT_EQ(kda->FigureNo[0], 4);
    EXPECT_EQ(kda->FigureNo[2], 0);
    EXPECT_EQ(kda->FigureNo[3], 2);

    // For singles with 4 figures, index 3 is an ordinary figure slot that has its own variant
    // letter.
    kda->Wettbewerb = CK_Single;
    kda->cntFigures = 4;
    figs.load(&comp);
    figs.setNumber(3, 11);
    figs.setVariant(3, 'r');
    figs.save(&comp);
    EXPECT_EQ(kda->FigureNo[3], 11);
    EXPECT_EQ(kda->FigureVariant[3], 'r');
}

// ---- competitors --------------------------------------------------------------------------

TEST_F(ModelTest, SkaterModelCopiesOnlyTheKindsSlots)
{
    // Pairs use name slots 0 and 1 only, so slot 2 reads as empty and writes to it never reach the
    // record.
    kda->Wettbewerb = CK_Pairs;
    addCompetitors(2);
    cModSkater model;
    model.load(&comp);
    EXPECT_TRUE(model.getUseAssoc());
    char name[100];
    char nation[10];
    model.getNameNation(1, 1, name, sizeof name, nation, sizeof nation);
    EXPECT_STREQ(name, "Second2");
    model.getNameNation(1, 2, name, sizeof name, nation, sizeof nation);
    EXPECT_STREQ(name, "") << "slot 2 is not used by pairs";

    const std::string name45(45, 'n');
    // The 45-character name is cut to 40 and "ITALIA" to 4 on save, both without a terminator.
    model.setNameNation(0, 0, name45.c_str(), "ITALIA");
    model.setNameNation(0, 2, "Changed", nullptr);
    model.setCount(3);
    model.setNameNation(2, 0, "New", "FRA");
    model.setAssoc(2, "NRW");
    // A count above capacity is refused and the earlier count of 3 stays.
    model.setCount(97);
    EXPECT_EQ(model.getCount(), 3) << "97 is above the capacity";
    model.save(&comp);

    EXPECT_EQ(kda->cntSkater, 3);
    EXPECT_EQ(std::string(tene[0].szName[0], 40), std::string(40, 'n')) << "cut to 40, no terminator";
    EXPECT_EQ(std::string(tene[0].szNation[0], 4), "ITAL");
    EXPECT_EQ(rol::fieldStr(tene[0].szName[2]), "Third1") << "slot 2 of the record is untouched";
    EXPECT_EQ(rol::fieldStr(tene[2].szName[0]), "New");
    EXPECT_EQ(rol::fieldStr(tene[2].szAssoc), "NRW");

    // Under CM_CIPA the model reports no associations after a reload.
    kda->CalcMethod = CM_CIPA;
    model.load(&comp);
    EXPECT_FALSE(model.getUseAssoc()) << "international competitions have no associations";
}

// ---- skating order -------------------------------------------------------------------------------

TEST_F(ModelTest, OrderEntryRefusesTakenNumbersAndTracksCompleteness)
{
    // Order index 2 edits row 1 of SkatingOrder. enter(competitor, number, &occupant) refuses a
    // number already taken and reports who holds it; a negative number is refused too.
    addCompetitors(6);
    cModOrder order;
    order.load(&comp, 2);
    int occupant = 0;
    ASSERT_TRUE(order.enter(2, 3, &occupant));
    EXPECT_FALSE(order.enter(5, 3, &occupant));
    EXPECT_EQ(occupant, 2);
    EXPECT_EQ(order.startNumberOf(5), 0) << "a refused number changes nothing";
    EXPECT_FALSE(order.enter(5, -1, &occupant));

    ASSERT_TRUE(order.enter(5, 1, &occupant));
    // Giving a competitor a new number frees the old position, here position 1.
    ASSERT_TRUE(order.enter(5, 4, &occupant)); // moves competitor 5 from 1 to 4
    EXPECT_EQ(order.skord(0), 0);
    EXPECT_EQ(order.skord(3), 5);
    // Complete means the numbers run from 1 to the highest one given without a gap, not that every
    // competitor has one.
    EXPECT_FALSE(order.isComplete()) << "position 1 is free, 3 and 4 are filled";

    ASSERT_TRUE(order.enter(1, 1, &occupant));
    ASSERT_TRUE(order.enter(6, 2, &occupant));
    EXPECT_TRUE(order.isComplete()) << "numbers 1..4 without a gap";
    // Number 0 removes competitor 6's start number, which opens a gap at position 2.
    ASSERT_TRUE(order.enter(6, 0, &occupant));
    EXPECT_EQ(order.startNumberOf(6), 0) << "number 0 removes the start number";
    EXPECT_FALSE(order.isComplete());
    ASSERT_TRUE(order.enter(6, 2, &occupant));

    // Position 7 lies beyond the 6 competitors, so save leaves it alone. Positions 5 and 6 hold no
    // one and are written as 0.
    kda->SkatingOrder[1][6] = 99; // beyond the count: left alone
    order.save(&comp);
    const int16_t expected[] = {1, 6, 2, 5, 0, 0, 99};
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ(kda->SkatingOrder[1][p], expected[p]) << "position " << p + 1;
    EXPECT_NE(hooks.debugText().find("cModOrder::save: 3  skord: 4 Skater 5\n"), std::string::npos);
    EXPECT_NE(hooks.debugText().find("tNumCollectIsComplete true\n"), std::string::npos);
}

// Result 1 is saved sorted with competitors 3 and 1 ranked. Only it joins the registration order
// as a list to draw from.
TEST_F(ModelTest, OrderListsOfferCalculatedResults)
{
    rol::test::TempDir dir;
    const std::string path = dir.file("DATA001B.ROL");
    const auto pFile = rol::test::CompetitionBuilder(CK_Single, CM_WOK99)
                           .titles("C", "V", "D", "Herren")
                           .parts(true, true, true)
                           .competitors(4)
                           .fill([](KDA &, Teilnehmer *pTene) {
                               for (int n = 0; n < 4; ++n)
                                   rol::setField(pTene[n].szName[0], "Skater" + std::to_string(n + 1));
                           })
                           .write(path);
    _Competition &file = *pFile;

    auto erg = std::make_unique<Erg>();
    std::unique_ptr<TovRow[]> tov(new Tov{});
    *erg = Erg{};
    erg->bSorted = 1;
    erg->AnzGewLf = 2;
    erg->Line[0].Skater = 3;
    erg->Line[1].Skater = 1;
    ASSERT_EQ(file.saveResult(RES_COMP, erg.get(), tov.get()), RFC_OK);
    *erg = Erg{}; // result 3 saved but never sorted
    ASSERT_EQ(file.saveResult(RES_LONG, erg.get(), tov.get()), RFC_OK);

    cModOrder order;
    order.load(&file, 2);
    ASSERT_EQ(order.listCount(), 2);
    char name[64];
    order.getListName(1, name, sizeof name);
    EXPECT_STREQ(name, "Compulsory Figures");
    // Ranked competitors come first, in result order (3, 1), followed by the unranked 2 and 4 in
    // ascending number.
    const int rows[] = {3, 1, 2, 4};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(order.competitorInRow(1, r), rows[r - 1]) << "row " << r;
    // After selectList, the one-argument competitorInRow reads from the selected list.
    order.selectList(1);
    EXPECT_EQ(order.competitorInRow(1), 3);
    order.getListName(0, name, sizeof name);
    EXPECT_STREQ(name, "Registration Order");
    EXPECT_NE(hooks.debugText().find("[4 Skaters] Compulsory Figures\n"), std::string::npos);
}

// Each call must throw AssertionFailed with exactly this condition text from the order module; a
// call that returns normally is a failure.
TEST_F(ModelTest, OrderPreconditionsQuoteTheirCondition)
{
    addCompetitors(3);
    cModOrder order;
    order.load(&comp, 1);
    cModOrder unloaded;
    char buf[84];
    struct Case {
        const char *condition;
        std::function<void()> call;
    };
    // The last case calls save on a model that was never loaded, so its order index fails the
    // range check.
    const Case cases[] = {
        {"iIdx > 0 && iIdx <= 3", [&] { order.load(&comp, 4); }},
        {"iIdx > 0 && iIdx <= cntSkater", [&] { order.getName(4, buf, sizeof buf); }},
        {"iIdx > 0 && iIdx <= cntSkater", [&] { order.getNation(0, buf, sizeof buf); }},
        {"iIdx > 0 && iIdx <= cntSkater", [&] { order.startNumberOf(4); }},
        {"iRow >= 1 && iRow <= cntSkater", [&] { order.competitorInRow(0, 4); }},
        {"iOpt >= 0 && iOpt < CN_MAX", [&] { order.competitorInRow(CN_MAX, 1); }},
        {"pszName != NULL", [&] { order.getName(1, nullptr, 0); }},
        {"iOrderIndex > 0 && iOrderIndex <= 3", [&] { unloaded.save(&comp); }},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no assertion for " << c.condition;
        } catch (const AssertionFailed &e) {
            EXPECT_EQ(e.condition, c.condition);
            EXPECT_EQ(e.module, "model/editing/rolmodorder");
        }
    }
}

// Dance and pairs show a competitor as the first two name slots joined by " / ", the other kinds
// show slot 0 only. Solo dance, pairs and singles offer no combined list.
TEST_F(ModelTest, OrderListsAndNamesFollowTheKind)
{
    // Every part active and results 1, 2 and 4 calculated; the free dance (or
    // long programme) order is being drawn.
    struct Case {
        int iKind;
        const char *firstName; // display name of competitor 1
        std::vector<std::string> lists;
    };
    const Case cases[] = {
        {CK_Dance,
         "First1 / Second1",
         {"Registration Order", "Compulsory Dances", "O.D./O.S.P.", "Compulsory Dances and O.D./O.S.P."}},
        {CK_SoloDance, "First1", {"Registration Order", "Compulsory Dances", "O.D./O.S.P."}},
        {CK_Pairs, "First1 / Second1", {"Registration Order", "Compulsory Figures", "Short Programme"}},
        {CK_Single, "First1", {"Registration Order", "Compulsory Figures", "Short Programme"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(CompetitionKindName(c.iKind));
        rol::test::TempDir dir;
        const std::string path = dir.file("DATA001B.ROL");
        const auto pFile = rol::test::CompetitionBuilder(c.iKind, CM_CIPA)
                               .titles("C", "V", "D", "Mixed")
                               .parts(true, true, true)
                               .competitors(3)
                               .fill([](KDA &, Teilnehmer *pTene) {
                                   for (int n = 0; n < 3; ++n) {
                                       rol::setField(pTene[n].szName[0], "First" + std::to_string(n + 1));
                                       rol::setField(pTene[n].szName[1], "Second" + std::to_string(n + 1));
                                       rol::setField(pTene[n].szNation[0], "AUT");
                                   }
                               })
                               .write(path);
        _Competition &file = *pFile;

        auto erg = std::make_unique<Erg>();
        std::unique_ptr<TovRow[]> tov(new Tov{});
        // For each result r, the skater at line l is (l + r) % 3 + 1; for r = 2 that gives 3, 1,
        // 2.
        for (int r : {RES_COMP, RES_SHORT, RES_COMP_SHORT}) {
            *erg = Erg{};
            erg->bSorted = 1;
            erg->AnzGewLf = 3;
            for (int l = 0; l < 3; ++l)
                erg->Line[l].Skater = static_cast<int16_t>((l + r) % 3 + 1); // a different ranking per result
            ASSERT_EQ(file.saveResult(r, erg.get(), tov.get()), RFC_OK);
        }

        cModOrder order;
        // Order index 3 is the third part's order, so the lists come from results already
        // calculated for the earlier parts.
        order.load(&file, 3);
        std::vector<std::string> names;
        char name[64];
        for (int i = 0; i < order.listCount(); ++i) {
            order.getListName(i, name, sizeof name);
            names.push_back(name);
        }
        EXPECT_EQ(names, c.lists);
        // The short part's ranking (result 2) is 3, 1, 2.
        EXPECT_EQ(order.competitorInRow(2, 1), 3);
        EXPECT_EQ(order.competitorInRow(2, 3), 2);

        char display[84];
        order.getName(1, display, sizeof display);
        EXPECT_STREQ(display, c.firstName);
        order.getNation(1, display, sizeof display);
        EXPECT_STREQ(display, "AUT");
    }
}
