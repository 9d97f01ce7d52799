// Competitions for the mark input and marks views tests: every part active,
// a jury, competitors and the skating orders, made through the model.
#pragma once

#include "formsfixture.h"

#include <string>

namespace rol::test {

// cntSkater competitors "Skater n" (nation "Nn"), cntJudges judges of nation
// "Jj", cntFigures compulsory figures 1l, 2r, ...; the compulsory and long
// orders are 1..n, the short order n..1.
inline std::unique_ptr<_Competition> makeMarksCompetition(const std::string &path, int iKind, int cntSkater,
                                                          int cntJudges, int cntFigures)
{
    return CompetitionBuilder(iKind, CM_CIPA)
        .titles("Open Cup", "Hall", "May", "Ladies")
        .judges(cntJudges)
        .competitors(cntSkater)
        .fill([=](KDA &kda, Teilnehmer *tene) {
            for (int n = 1; n <= cntSkater; ++n) {
                setField(tene[n - 1].szName[0], "Skater " + std::to_string(n));
                setField(tene[n - 1].szName[1], "Partner " + std::to_string(n));
                setField(tene[n - 1].szNation[0], "N" + std::to_string(n));
            }
            for (int j = 1; j <= MaxJudges; ++j) {
                setField(kda.Judge[j - 1].szName, "Judge " + std::to_string(j));
                setField(kda.Judge[j - 1].szNation, "J" + std::to_string(j));
            }
            kda.cntFigures = static_cast<int16_t>(cntFigures);
            for (int p = 1; p <= 3; ++p)
                kda.bPartActive[p] = p == PART_COMP ? (cntFigures > 0) : 1;
            for (int f = 0; f < cntFigures; ++f) {
                kda.FigureNo[f] = static_cast<int16_t>(f + 1);
                kda.FigureVariant[f] = f % 2 == 0 ? 'l' : 'r';
            }
            kda.MultComp = 1;
            kda.DivComp = 5;
            kda.MultShort = 2;
            kda.DivShort = 5;
            kda.MultLong = 2;
            kda.DivLong = 5;
            for (int n = 0; n < cntSkater; ++n) {
                kda.SkatingOrder[0][n] = static_cast<int16_t>(n + 1);
                kda.SkatingOrder[1][n] = static_cast<int16_t>(cntSkater - n);
                kda.SkatingOrder[2][n] = static_cast<int16_t>(n + 1);
            }
        })
        .write(path);
}

} // namespace rol::test
