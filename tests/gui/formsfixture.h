// Small competitions for the dialog tests, made in a temporary folder through
// the model's own operations (support/competitionbuilder.h).
#pragma once

#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"
#include "platform/fixedstr.h"
#include "support/competitionbuilder.h"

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
    return CompetitionBuilder(iKind, CM_CIPA)
        .titles(pszChampionship, pszVenue, pszDate, pszName)
        .competitors(static_cast<int>(skaters.size()))
        .fill([&skaters](KDA &, Teilnehmer *tene) {
            for (std::size_t i = 0; i < skaters.size(); ++i) {
                setField(tene[i].szName[0], skaters[i].first);
                setField(tene[i].szName[1], skaters[i].second);
                setField(tene[i].szNation[0], skaters[i].nation);
            }
        })
        .write(path);
}

} // namespace rol::test
