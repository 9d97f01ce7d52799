// Competitions for the report tests, built through the model API: in memory
// for the lists, or as a data file with every result calculated and stored
// for the reports that read stored results.
#pragma once

#include "config/rolabbrv.h"
#include "model/calc/roldrv.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompetition.h"
#include "platform/fixedstr.h"
#include "support/competitionbuilder.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace reporttest {

struct CompetitionSpec {
    int iKind = CK_Single;
    int iMethod = CM_WOK99;
    int cntSkater = 4;
    int cntJudges = 3;
    bool bComp = false;
    bool bShort = false;
    bool bLong = true;
    int cntFigures = 0;
    bool bReferee = true;
    bool bAssistent = false;
    int iWithdrawn = 0; // competitor taken out of every result
    const char *pszName = "Damen";
};

// A mark of competitor n, judge j, mark line l: spread so that the ranking
// has no ties worth speaking of, within 3.0 .. 8.9.
inline int demoMark(int n, int j, int l)
{
    return 30 + (n * 37 + j * 11 + l * 5) % 60;
}

// Kind, rule set, parts, judges and competitors of spec.
inline rol::test::CompetitionBuilder builderOf(const CompetitionSpec &spec)
{
    rol::test::CompetitionBuilder builder(spec.iKind, spec.iMethod);
    builder.titles("Deutsche Meisterschaft", "Freiburg", "12.-14. Mai", spec.pszName)
        .parts(spec.bComp, spec.bShort, spec.bLong, spec.cntFigures)
        .judges(spec.cntJudges)
        .competitors(spec.cntSkater);
    return builder;
}

// The rest of spec: titles, figures, names, nations, jury, skating orders
// and (with bMarks) every mark of the active parts.
inline void fillDetails(KDA &kda, Teilnehmer *tene, const CompetitionSpec &spec, bool bMarks)
{
    rol::setField(kda.szChampionship, "Deutsche Meisterschaft");
    rol::setField(kda.szVenue, "Freiburg");
    rol::setField(kda.szDate, "12.-14. Mai");
    rol::setField(kda.szCompetition, spec.pszName);
    kda.bCompShortCombined = spec.iKind == CK_Dance && spec.bComp && spec.bShort ? 1 : 0;
    for (int f = 0; f < CNT_MARKS_COMP; ++f) {
        kda.FigureNo[f] = static_cast<int16_t>(f < kda.cntFigures ? f + 2 : 0);
        kda.FigureVariant[f] = f % 2 ? 'r' : 'l';
    }
    if (kda.bCompShortCombined)
        kda.FigureNo[CNT_MARKS_COMP - 1] = 3;
    if (spec.bReferee) {
        rol::setField(kda.szReferee, "Rita Richter");
        rol::setField(kda.szRefereeNat, "GER");
    }
    if (spec.bAssistent) {
        rol::setField(kda.szAssistent, "Armin Assmann");
        rol::setField(kda.szAssistentNat, "AUT");
    }
    static const char *const nations[] = {"GER", "AUT", "SUI", "FRA", "ITA"};
    for (int j = 1; j <= spec.cntJudges; ++j) {
        rol::setField(kda.Judge[j - 1].szName, "Judge " + std::to_string(j));
        rol::setField(kda.Judge[j - 1].szNation, nations[j % 5]);
    }
    const int N = spec.cntSkater;
    for (int n = 1; n <= N; ++n) {
        Teilnehmer &t = tene[n - 1];
        rol::setField(t.szName[0], "Skater " + std::to_string(n));
        rol::setField(t.szNation[0], nations[n % 5]);
        if (NameSlotsOfKind(spec.iKind) > 1) {
            rol::setField(t.szName[1], "Partner " + std::to_string(n));
            rol::setField(t.szNation[1], nations[(n + 1) % 5]);
        }
        rol::setField(t.szAssoc, n % 2 ? "BY" : "NRW");
        for (int p = 0; p < CNT_PARTS; ++p) {
            if (kda.bPartActive[p + 1])
                kda.SkatingOrder[p][n - 1] = static_cast<int16_t>((n - 1 + p * 3) % N + 1);
        }
        if (!bMarks)
            continue;
        for (int l = 0; l < MAX_MARK_LINES; ++l) {
            const bool bActive = l < CNT_MARKS_COMP ? spec.bComp && l < spec.cntFigures
                                 : l < LINE_LONG_A  ? spec.bShort
                                                    : spec.bLong;
            if (!bActive)
                continue;
            MarkLine &line = t.Line[l];
            line.bEntered = 1;
            for (int j = 1; j <= spec.cntJudges; ++j)
                line.Mark[j - 1] = static_cast<int8_t>(demoMark(n, j, l));
        }
        if (n == spec.iWithdrawn) {
            t.bCalledBack = 1;
            for (int r = 0; r < CNT_RESULT_BLOCKS; ++r)
                t.RemovedCode[r] = RC_WITHDRAWN;
        }
    }
}

// Fills the records of spec into the competition: names, nations, jury,
// skating orders and (with bMarks) every mark of the active parts.
inline void fillCompetition(_Competition &comp, const CompetitionSpec &spec, bool bMarks)
{
    builderOf(spec)
        .fill([&spec, bMarks](KDA &kda, Teilnehmer *tene) { fillDetails(kda, tene, spec, bMarks); })
        .apply(comp.data(), comp.competitors());
}

// The competition as a data file in dir, with every result calculated and
// stored; returned loaded.
inline std::unique_ptr<_Competition> makeCompetitionFile(const rol::test::TempDir &dir, const CompetitionSpec &spec,
                                                         const std::string &fileName = "DATA001B.ROL")
{
    return builderOf(spec)
        .fill([&spec](KDA &kda, Teilnehmer *tene) { fillDetails(kda, tene, spec, true); })
        .calculated()
        .write(dir.file(fileName));
}

// Display options and abbreviations are process-wide: a test that changes
// them restores them through this guard.
class DisplayGuard
{
public:
    DisplayGuard() = default;
    ~DisplayGuard()
    {
        SetDisplayOption(DO_LONG_CLUB_NAMES, false);
        SetDisplayOption(DO_RESULT_INFORMATION, false);
        SetDisplayOption(DO_SKATING_ORDER_ON_COMPETITOR_REP, false);
        Abbreviations.Clear();
    }
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;
};

} // namespace reporttest
