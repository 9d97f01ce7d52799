// The largest competition the records hold (96 competitors, 9 judges, four
// compulsory figures, short and long programme) with every mark entered and
// every result calculated, in a data file of its own temporary folder.
#pragma once

#include "config/roltexts.h"
#include "model/src/rolcompetition.h"
#include "model/src/roldrv.h"
#include "model/src/roltypes.h"
#include "platform/fixedstr.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

class LargestCompetition
{
public:
    LargestCompetition()
    {
        LoadBuiltinTables();
        m_dir = std::filesystem::temp_directory_path() / ("rinkscore-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir);
        const std::string path = (m_dir / "DATA001B.ROL").string();
        if (!_Competition::createFile(path.c_str(), "Bench", "Venue", "Date", "Largest", CK_Single, CM_WOK99))
            return;
        comp.setCompFileName(path.c_str());
        if (comp.load() != RFC_OK)
            return;
        KDA *pKda = nullptr;
        Teilnehmer *pTene = nullptr;
        comp.getKDA(&pKda);
        comp.getCompetitorList(&pTene);
        pKda->cntSkater = TMaxTene;
        pKda->cntJudges = MaxJudges;
        pKda->cntFigures = CNT_MARKS_COMP;
        for (int p = 1; p <= 3; ++p)
            pKda->bPartActive[p] = 1;
        pKda->MultComp = pKda->DivComp = 1;
        pKda->MultShort = 1;
        pKda->DivShort = 2;
        pKda->MultLong = 3;
        pKda->DivLong = 2;
        for (int f = 0; f < CNT_MARKS_COMP; ++f) {
            pKda->FigureNo[f] = static_cast<int16_t>(f + 1);
            pKda->FigureVariant[f] = 'l';
        }
        for (int n = 0; n < TMaxTene; ++n) {
            rol::setField(pTene[n].szName[0], "Skater " + std::to_string(n + 1));
            rol::setField(pTene[n].szNation[0], "GER");
            for (int k = 0; k < 3; ++k)
                pKda->SkatingOrder[k][n] = static_cast<int16_t>(n + 1);
            for (int line = 0; line < MAX_MARK_LINES; ++line) {
                MarkLine &m = pTene[n].Line[line];
                m.bEntered = 1;
                for (int j = 0; j < MaxJudges; ++j)
                    m.Mark[j] = static_cast<int8_t>(mark(n + 1, j, line));
            }
        }
        if (comp.save() != RFC_OK)
            return;
        RolCalcUtil::CalcCallResults(&comp);
        m_bReady = true;
    }
    ~LargestCompetition()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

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
