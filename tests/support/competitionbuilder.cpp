/*
 * Makes a competition data file for a test. The setters only record choices, and a later call of
 * parts, judges or competitors replaces the earlier one. write removes any file at the path,
 * creates it, loads it, applies the recorded settings and fills to the loaded records and saves
 * them. When calculated() was called, it then calculates the results, saves again and checks the
 * second calculation against them. Every failing step is a non-fatal expectation, so write always
 * returns the loaded object.
 */
#include "competitionbuilder.h"

#include "model/competition/rolcompcalc.h"
#include "model/editing/rolverify.h"
#include "model/file/rolfile.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace rol::test {

CompetitionBuilder::CompetitionBuilder(int iKind, int iMethod)
    : m_iKind(iKind)
    , m_iMethod(iMethod)
{
}

// Replaces all four header texts, which otherwise stay Cup, Venue, Date and Ladies.
CompetitionBuilder &CompetitionBuilder::titles(std::string championship, std::string venue, std::string date,
                                               std::string name)
{
    m_championship = std::move(championship);
    m_venue = std::move(venue);
    m_date = std::move(date);
    m_name = std::move(name);
    return *this;
}

CompetitionBuilder &CompetitionBuilder::parts(bool bComp, bool bShort, bool bLong, int cntFigures)
{
    // A later call replaces the earlier parts rather than merging with them.
    m_parts = Parts{bComp, bShort, bLong, cntFigures};
    return *this;
}

CompetitionBuilder &CompetitionBuilder::judges(int cnt)
{
    m_cntJudges = cnt;
    return *this;
}

CompetitionBuilder &CompetitionBuilder::competitors(int cnt)
{
    m_cntSkater = cnt;
    return *this;
}

CompetitionBuilder &CompetitionBuilder::fill(Fill fn)
{
    // Fills accumulate; apply runs them in the order they were added.
    m_fills.push_back(std::move(fn));
    return *this;
}

CompetitionBuilder &CompetitionBuilder::calculated()
{
    m_bCalculated = true;
    return *this;
}

// Kind and rule set are always written, while parts, judges and competitors are written only when
// set, so otherwise the records keep their loaded values. Fills run last and can overwrite any of
// these.
void CompetitionBuilder::apply(KDA &kda, Teilnehmer *tene) const
{
    kda.Wettbewerb = static_cast<uint8_t>(m_iKind);
    kda.CalcMethod = static_cast<uint8_t>(m_iMethod);
    if (m_parts) {
        const Parts &p = *m_parts;
        // Entry 0 is set active whenever parts are given, whatever the three flags say.
        kda.bPartActive[0] = 1;
        kda.bPartActive[PART_COMP] = p.bComp;
        kda.bPartActive[PART_SHORT] = p.bShort;
        kda.bPartActive[PART_LONG] = p.bLong;
        // Figures count only with the compulsory part, so parts(false, true, true, 5) stores 0.
        kda.cntFigures = static_cast<int16_t>(p.bComp ? p.cntFigures : 0);
        // Each active part weighs Mult/Div = 1/1, an inactive one 0/1.
        kda.MultComp = p.bComp ? 1 : 0;
        kda.DivComp = 1;
        kda.MultShort = p.bShort ? 1 : 0;
        kda.DivShort = 1;
        kda.MultLong = p.bLong ? 1 : 0;
        kda.DivLong = 1;
    }
    if (m_cntJudges)
        kda.cntJudges = static_cast<int16_t>(*m_cntJudges);
    if (m_cntSkater)
        kda.cntSkater = static_cast<int16_t>(*m_cntSkater);
    for (const Fill &fn : m_fills)
        fn(kda, tene);
}

std::unique_ptr<_Competition> CompetitionBuilder::write(const std::string &path) const
{
    // A builder writes the file anew; creating never replaces one.
    std::error_code ec;
    // The error_code overload keeps an absent file from throwing.
    std::filesystem::remove(path, ec);
    EXPECT_TRUE(_Competition::createFile(path.c_str(), m_championship.c_str(), m_venue.c_str(), m_date.c_str(),
                                         m_name.c_str(), m_iKind, m_iMethod))
        << path;
    auto comp = loadCompetition(path);
    // The settings go into the loaded object's records, and this first save writes them before any
    // calculation.
    apply(comp->data(), comp->competitors());
    EXPECT_EQ(comp->save(), RFC_OK) << path;
    if (m_bCalculated) {
        // Results are calculated on the loaded object and saved again, so the file holds them too.
        RolCalcUtil::CalcCallResults(comp.get());
        EXPECT_EQ(comp->save(), RFC_OK) << path;
        // Every competition a test calculates is checked by the second
        // calculation as well: the two must agree on it.
        const rol::sCompetitionVerdict verdict = rol::verifyCompetition(*comp, true);
        EXPECT_TRUE(verdict.agrees()) << rol::verdictText({verdict});
    }
    return comp;
}

// A failed load counts only as an expectation failure; the object is returned either way.
std::unique_ptr<_Competition> loadCompetition(const std::string &path)
{
    auto comp = std::make_unique<_Competition>();
    comp->setCompFileName(path.c_str());
    EXPECT_EQ(comp->load(), RFC_OK) << path;
    return comp;
}

} // namespace rol::test
