// Makes a competition for a test: kind, rule set, active parts, judges and
// competitors, with whatever else the test fills into the records (names,
// jury, skating orders, marks), as a data file through the model's own
// operations or into records held in memory.
//
//     auto comp = rol::test::CompetitionBuilder(CK_Pairs, CM_CIPA)
//                     .parts(false, true, true)
//                     .judges(3)
//                     .competitors(4)
//                     .fill([](KDA &kda, Teilnehmer *tene) { ... })
//                     .write(dir.file("DATA001B.ROL"));
#pragma once

#include "model/competition/rolcompetition.h"
#include "model/records/roltypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rol::test {

class CompetitionBuilder
{
public:
    // Fills further records; competitor n is tene[n - 1].
    using Fill = std::function<void(KDA &kda, Teilnehmer *tene)>;

    explicit CompetitionBuilder(int iKind = CK_Single, int iMethod = CM_WOK99);

    // The texts of the data file's header.
    CompetitionBuilder &titles(std::string championship, std::string venue, std::string date, std::string name);
    // The active parts, each weighted 1:1 (an inactive part 0:1), and the
    // number of compulsory figures (none without the compulsory part).
    CompetitionBuilder &parts(bool bComp, bool bShort, bool bLong, int cntFigures = 0);
    CompetitionBuilder &judges(int cnt);
    CompetitionBuilder &competitors(int cnt);
    // Runs after the settings above, in the order given.
    CompetitionBuilder &fill(Fill fn);
    // Every result calculated and stored once the records are saved.
    CompetitionBuilder &calculated();

    // Creates the data file at path, fills and saves its records (and its
    // results); returns the competition loaded from it. Every step that
    // fails is a failure of the running test.
    std::unique_ptr<_Competition> write(const std::string &path) const;
    // The same records in memory, for tests without a data file: kind, rule
    // set, parts, judges, competitors and the fills.
    void apply(KDA &kda, Teilnehmer *tene) const;

private:
    struct Parts {
        bool bComp, bShort, bLong;
        int cntFigures;
    };
    int m_iKind;
    int m_iMethod;
    std::string m_championship = "Cup";
    std::string m_venue = "Venue";
    std::string m_date = "Date";
    std::string m_name = "Ladies";
    std::optional<Parts> m_parts;
    std::optional<int> m_cntJudges;
    std::optional<int> m_cntSkater;
    std::vector<Fill> m_fills;
    bool m_bCalculated = false;
};

// A competition file loaded as a new object would load it.
std::unique_ptr<_Competition> loadCompetition(const std::string &path);

} // namespace rol::test
