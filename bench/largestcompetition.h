// The largest competition the records hold (96 competitors, 9 judges), in a
// data file of its own temporary folder, for the benchmarks.
//
// LargestCompetition: short and long programme and (by default) four
// compulsory figures, with every mark entered and every result calculated;
// or, for the mark input, short and long programme without marks.
// WriteLargestResultFile: every part with two figures, named judges and
// marks spread without ties, every result calculated and stored, for the
// reports and the main window.
#pragma once

#include "config/roltexts.h"
#include "model/competition/rolcompcalc.h"
#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"
#include "platform/fixedstr.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

class LargestCompetition
{
public:
    struct Shape {
        // Four compulsory figures besides short and long programme.
        bool bFigures = true;
        // Every mark entered and every result calculated.
        bool bMarks = true;
        // Weights of the short and the long programme (multiplier, divisor).
        int16_t shortWeight[2] = {1, 2};
        int16_t longWeight[2] = {3, 2};
        // Part of the folder's name, so that two benchmarks never share one.
        const char *pszTag = "";
    };

    // The mark input's page: no figures, no marks, short and long weighted 1:2.
    static Shape emptyFreeSkating()
    {
        Shape s;
        s.bFigures = false;
        s.bMarks = false;
        s.shortWeight[0] = 1;
        s.shortWeight[1] = 3;
        s.longWeight[0] = 2;
        s.longWeight[1] = 3;
        s.pszTag = "markinput-";
        return s;
    }

    LargestCompetition()
        : LargestCompetition(Shape())
    {
    }
    explicit LargestCompetition(const Shape &shape)
    {
        LoadBuiltinTables();
        m_dir = std::filesystem::temp_directory_path() /
                ("rinkscore-bench-" + std::string(shape.pszTag) + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        const std::string path = (m_dir / "DATA001B.ROL").string();
        if (!_Competition::createFile(path.c_str(), "Bench", "Venue", "Date", "Largest", CK_Single, CM_WOK99))
            return;
        comp.setCompFileName(path.c_str());
        if (comp.load() != RFC_OK)
            return;
        KDA &kda = comp.data();
        Teilnehmer *tene = comp.competitors();
        kda.cntSkater = TMaxTene;
        kda.cntJudges = MaxJudges;
        const int firstPart = shape.bFigures ? PART_COMP : PART_SHORT;
        for (int p = firstPart; p <= PART_LONG; ++p)
            kda.bPartActive[p] = 1;
        if (shape.bFigures) {
            kda.cntFigures = CNT_MARKS_COMP;
            kda.MultComp = kda.DivComp = 1;
        }
        kda.MultShort = shape.shortWeight[0];
        kda.DivShort = shape.shortWeight[1];
        kda.MultLong = shape.longWeight[0];
        kda.DivLong = shape.longWeight[1];
        if (shape.bFigures) {
            for (int f = 0; f < CNT_MARKS_COMP; ++f) {
                kda.FigureNo[f] = static_cast<int16_t>(f + 1);
                kda.FigureVariant[f] = 'l';
            }
        }
        for (int n = 0; n < TMaxTene; ++n) {
            rol::setField(tene[n].szName[0], "Skater " + std::to_string(n + 1));
            rol::setField(tene[n].szNation[0], "GER");
            for (int p = firstPart; p <= PART_LONG; ++p)
                kda.SkatingOrder[p - 1][n] = static_cast<int16_t>(n + 1);
            if (!shape.bMarks)
                continue;
            for (int line = 0; line < MAX_MARK_LINES; ++line) {
                MarkLine &m = tene[n].Line[line];
                m.bEntered = 1;
                for (int j = 0; j < MaxJudges; ++j)
                    m.Mark[j] = static_cast<int8_t>(mark(n + 1, j, line));
            }
        }
        if (comp.save() != RFC_OK)
            return;
        if (shape.bMarks)
            RolCalcUtil::CalcCallResults(&comp);
        m_bReady = true;
    }
    ~LargestCompetition()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    LargestCompetition(const LargestCompetition &) = delete;
    LargestCompetition &operator=(const LargestCompetition &) = delete;

    bool ready() const { return m_bReady; }
    const std::filesystem::path &folder() const { return m_dir; }

    // A narrow range of marks, so that judges tie often and the tie-break
    // rules have work to do; shifted by round so each entry changes marks.
    static int32_t mark(int iSkater, int iJudge, int iLine, int iRound = 0)
    {
        return 50 + (iSkater * 7 + iJudge * 3 + iLine * 5 + iRound) % 4;
    }

    _Competition comp;

private:
    std::filesystem::path m_dir;
    bool m_bReady = false;
};

// Writes the largest competition of kind iKind to path: every part active
// (figures 3 and 7), weights 1, nine named judges, referee and assistant,
// skating orders shifted by 17 per part, marks spread so that the ranking has
// no ties worth speaking of, every result calculated and stored. Competitors
// of one name slot are "Competitor n", the others "Competitor n Member s".
// Returns whether the file was written.
inline bool WriteLargestResultFile(const std::string &path, int iKind)
{
    if (!_Competition::createFile(path.c_str(), "Deutsche Meisterschaft", "Freiburg", "12.-14. Mai", "Damen", iKind,
                                  CM_WOK99))
        return false;
    _Competition comp;
    comp.setCompFileName(path.c_str());
    if (comp.load() != RFC_OK)
        return false;
    KDA &kda = comp.data();
    Teilnehmer *tene = comp.competitors();
    kda.bPartActive[PART_COMP] = kda.bPartActive[PART_SHORT] = kda.bPartActive[PART_LONG] = 1;
    kda.cntFigures = 2;
    kda.FigureNo[0] = 3;
    kda.FigureNo[1] = 7;
    kda.MultComp = kda.DivComp = kda.MultShort = kda.DivShort = kda.MultLong = kda.DivLong = 1;
    kda.cntSkater = TMaxTene;
    kda.cntJudges = MaxJudges;
    rol::setField(kda.szReferee, "Rita Richter");
    rol::setField(kda.szAssistent, "Armin Assmann");
    for (int j = 0; j < MaxJudges; ++j) {
        rol::setField(kda.Judge[j].szName, "Judge " + std::to_string(j + 1));
        rol::setField(kda.Judge[j].szNation, "GER");
    }
    const int cntSlots = NameSlotsOfKind(iKind);
    for (int n = 1; n <= TMaxTene; ++n) {
        Teilnehmer &t = tene[n - 1];
        for (int s = 0; s < cntSlots; ++s) {
            rol::setField(t.szName[s], cntSlots == 1
                                           ? "Competitor " + std::to_string(n)
                                           : "Competitor " + std::to_string(n) + " Member " + std::to_string(s + 1));
            rol::setField(t.szNation[s], "GER");
        }
        rol::setField(t.szAssoc, "NRW");
        for (int p = 0; p < 3; ++p)
            kda.SkatingOrder[p][n - 1] = static_cast<int16_t>((n - 1 + p * 17) % TMaxTene + 1);
        for (const int l : {0, 1, 4, 5, 6, 7}) {
            t.Line[l].bEntered = 1;
            for (int j = 0; j < MaxJudges; ++j)
                t.Line[l].Mark[j] = static_cast<int8_t>(30 + (n * 37 + j * 11 + l * 5) % 60);
        }
    }
    if (comp.save() != RFC_OK)
        return false;
    RolCalcUtil::CalcCallResults(&comp);
    return comp.save() == RFC_OK;
}
