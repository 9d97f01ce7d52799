// A small competition held in memory for the calculation tests: the records,
// one result table and one table of victories, with helpers that put marks in
// and read places out by competitor number.
#pragma once

#include "model/records/roltypes.h"
#include "support/competitionbuilder.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace calctest {

inline MarkLine markLine(std::initializer_list<int> marks, bool bEntered = true)
{
    MarkLine line{};
    line.bEntered = bEntered ? 1 : 0;
    int j = 0;
    for (int m : marks)
        line.Mark[j++] = static_cast<int8_t>(m);
    return line;
}

struct Competition {
    KDA kda{};
    std::unique_ptr<Teilnehmer[]> tene{new Teilnehmer[TMaxTene]()};
    std::unique_ptr<Erg> erg{new Erg()};
    std::unique_ptr<TovRow[]> tov{new TovRow[TMaxTene]()};

    Competition(int iKind, int iMethod, int cntJudges, int cntSkater, bool C, bool S, bool L, int cntFigures = 0)
    {
        rol::test::CompetitionBuilder(iKind, iMethod)
            .parts(C, S, L, cntFigures)
            .judges(cntJudges)
            .competitors(cntSkater)
            .apply(kda, tene.get());
    }

    Teilnehmer &skater(int n) { return tene[n - 1]; }

    void figure(int n, int f, std::initializer_list<int> marks) { skater(n).Line[f - 1] = markLine(marks); }
    void shortMarks(int n, std::initializer_list<int> a, std::initializer_list<int> b)
    {
        skater(n).Line[LINE_SHORT_A] = markLine(a);
        skater(n).Line[LINE_SHORT_B] = markLine(b);
    }
    void longMarks(int n, std::initializer_list<int> a, std::initializer_list<int> b)
    {
        skater(n).Line[LINE_LONG_A] = markLine(a);
        skater(n).Line[LINE_LONG_B] = markLine(b);
    }

    // Line of competitor n among lines 1..AnzGewLf + cntRemoved; nullptr when absent.
    const ErgLine *lineOf(int n) const
    {
        for (int i = 0; i < erg->AnzGewLf + erg->cntRemoved; ++i)
            if (erg->Line[i].Skater == n)
                return &erg->Line[i];
        return nullptr;
    }
    int placeOf(int n) const
    {
        const ErgLine *p = lineOf(n);
        return p ? p->Place : -1;
    }
    int codeOf(int n) const
    {
        const ErgLine *p = lineOf(n);
        return p ? p->DecidedBy : -1;
    }
    // Competitor numbers of the rated lines in line order, as "3 1 2".
    std::string order() const
    {
        std::string s;
        for (int i = 0; i < erg->AnzGewLf; ++i)
            s += (i ? " " : "") + std::to_string(erg->Line[i].Skater);
        return s;
    }
    std::string places() const
    {
        std::string s;
        for (int i = 0; i < erg->AnzGewLf; ++i)
            s += (i ? " " : "") + std::to_string(erg->Line[i].Place);
        return s;
    }
};

// A hand-made ranking input: lines with given competitors and criteria and a
// table of victories, for the ranking chains and the tie breaker.
struct Ranking {
    std::unique_ptr<Erg> erg{new Erg()};
    std::unique_ptr<TovRow[]> tov{new TovRow[TMaxTene]()};

    // Appends a rated line for competitor n with Crit[0..6].
    void line(int n, std::initializer_list<int> crit)
    {
        ErgLine &l = erg->Line[erg->AnzGewLf++];
        l.Skater = static_cast<int16_t>(n);
        l.Place = static_cast<int16_t>(erg->AnzGewLf);
        int k = 0;
        for (int c : crit)
            l.Crit[k++] = static_cast<int16_t>(c);
    }
    // Judges' points of a against b and of b against a.
    void duel(int a, int b, int pa, int pb)
    {
        tov[a - 1][b - 1] = static_cast<int16_t>(pa);
        tov[b - 1][a - 1] = static_cast<int16_t>(pb);
    }
    const ErgLine &at(int line) const { return erg->Line[line - 1]; }
    std::string order() const
    {
        std::string s;
        for (int i = 0; i < erg->AnzGewLf; ++i)
            s += (i ? " " : "") + std::to_string(erg->Line[i].Skater);
        return s;
    }
    std::string places() const
    {
        std::string s;
        for (int i = 0; i < erg->AnzGewLf; ++i)
            s += (i ? " " : "") + std::to_string(erg->Line[i].Place);
        return s;
    }
    std::string codes() const
    {
        std::string s;
        for (int i = 0; i < erg->AnzGewLf; ++i)
            s += (i ? " " : "") + std::to_string(erg->Line[i].DecidedBy);
        return s;
    }
};

} // namespace calctest
