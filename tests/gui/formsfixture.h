// Small competitions for the dialog tests, made in a temporary folder through
// the model's own operations.
#pragma once

#include "model/src/rolcompetition.h"
#include "model/src/roltypes.h"
#include "platform/fixedstr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rol::test {

// One competitor: name slots 1 and 2 and the first skater's nation (Windows-1252).
struct FixtureSkater {
    std::string first;
    std::string second;
    std::string nation;
};

// Creates the data file, gives it the competitors and saves it; returns the
// competition loaded from it.
inline std::unique_ptr<_Competition> makeCompetition(const std::string &path, int iKind,
                                                     const std::vector<FixtureSkater> &skaters,
                                                     const char *pszName = "Ladies",
                                                     const char *pszChampionship = "Open Cup",
                                                     const char *pszVenue = "Hall", const char *pszDate = "May")
{
    EXPECT_TRUE(_Competition::createFile(path.c_str(), pszChampionship, pszVenue, pszDate, pszName, iKind, CM_CIPA));
    auto pComp = std::make_unique<_Competition>();
    pComp->setCompFileName(path.c_str());
    EXPECT_EQ(pComp->load(), 0);
    KDA *pKda = nullptr;
    Teilnehmer *pTene = nullptr;
    pComp->getKDA(&pKda);
    pComp->getCompetitorList(&pTene);
    pKda->cntSkater = static_cast<int16_t>(skaters.size());
    for (std::size_t i = 0; i < skaters.size(); ++i) {
        setField(pTene[i].szName[0], skaters[i].first);
        setField(pTene[i].szName[1], skaters[i].second);
        setField(pTene[i].szNation[0], skaters[i].nation);
    }
    EXPECT_EQ(pComp->save(), 0);
    return pComp;
}

inline std::unique_ptr<_Competition> loadCompetition(const std::string &path)
{
    auto pComp = std::make_unique<_Competition>();
    pComp->setCompFileName(path.c_str());
    EXPECT_EQ(pComp->load(), 0);
    return pComp;
}

inline KDA &kdaOf(const _Competition &comp)
{
    KDA *pKda = nullptr;
    comp.getKDA(&pKda);
    return *pKda;
}

inline Teilnehmer &competitorOf(const _Competition &comp, int iSkater)
{
    Teilnehmer *pTene = nullptr;
    comp.getCompetitorList(&pTene);
    return pTene[iSkater - 1];
}

} // namespace rol::test
