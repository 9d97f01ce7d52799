// The changes a result office makes to an open competition, each one model
// operation (rol::changeCompetition, model/competition/rolcompchange.h): one
// transaction under the competition's lock and the file's lock, with every
// result recalculated and exactly one replacement of the data file. A change
// chosen on what the competition showed is refused when another program
// changed the file since it was read; Calculate Results loads it again. The main window, its pages and the
// command line call these and nothing else to change a competition; mark
// entry is rol::enterMarks (model/entry/rolmarkop.h).
//
// Every operation returns a rol::ChangeResult; when bStored is false neither
// the file nor memory has changed and error says why (naming the file and
// the reason where the file is the cause).
#pragma once

#include "model/competition/rolcompchange.h"

#include <functional>
#include <string>
#include <vector>

class _Competition;

namespace rol {

// Calculate Results: every total, flag and result from the marks.
ChangeResult calculateResults(_Competition &comp);

// Clears the marks of competitor iSkater (1..cntSkater; 0: every competitor)
// in part iPart (PART_COMP..PART_LONG; 0: every part).
ChangeResult clearMarks(_Competition &comp, int iSkater, int iPart = 0);

// Number of judges, referee, assistant and every judge.
ChangeResult clearJury(_Competition &comp);

// What deleting a competitor destroys: the parts the competitor has marks
// in and the places in the stored results.
struct CompetitorHoldings {
    std::vector<int> parts; // PART_COMP..PART_LONG with at least one mark line entered
    // Result number and the place in it, as stored, for the results that rank
    // a part with marks of the competitor.
    std::vector<std::pair<int, int>> places;
};
CompetitorHoldings competitorHoldings(_Competition &comp, int iSkater);
// The holdings as the question before deletion names them, one sentence each
// ("Marks in: short programme, long programme." / "Places in the results:
// Short Programme 2, Combination 3."); empty when there are neither.
std::string describeHoldings(const _Competition &comp, const CompetitorHoldings &holdings);
// The result's name for the competition's kind ("Short Programme", "Combination").
std::string resultName(int iKind, int iResult);

// Removes competitor iSkater with all marks; later competitors move up one
// number and the skating orders follow them.
ChangeResult deleteCompetitor(_Competition &comp, int iSkater);

// Calls competitor iSkater back (the competitor withdraws) or takes the call-back away.
ChangeResult setCalledBack(_Competition &comp, int iSkater, bool bCalledBack);

// Reorders the competitors by the nation of their first skater (byte order;
// equal nations keep their order); the skating orders follow their
// competitors. *pbChanged (may be null) tells whether the order changed;
// when it did not, nothing is written.
ChangeResult sortByNation(_Competition &comp, bool *pbChanged = nullptr);

// The skating orders of all three parts cleared.
ChangeResult clearSkatingOrders(_Competition &comp);

// Stores what an editing model (details, jury, competitors, components and
// weighting, figure or dance names, relation, skating order) writes into the
// records: apply is called on the records as they are on disk, inside the
// transaction.
ChangeResult storeEdit(_Competition &comp, const std::function<void(_Competition &)> &apply);

} // namespace rol
