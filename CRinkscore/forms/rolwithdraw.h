// Actions on one competitor of the active competition outside the entry of
// marks: calling a competitor back, deleting a competitor, and the answer to
// the "Remove Competitor from Result..." form, which this version shows but
// does not act upon. They ask and report through rol::messageBox, so the main
// window and the tests call them without a window of their own.
#pragma once

#include <string>

struct KDA;
struct Teilnehmer;
class _Competition;

namespace rol {

// The competitor's name as the dialogs and lists show it (Windows-1252): the
// first name slot for Single and Solo Dance, "first / second" for every
// other kind (Quartets too).
std::string CompetitorDisplayName(const KDA &kda, const Teilnehmer &competitor);

// Asks whether competitor n (1-based) is to be called back and sets or
// clears bCalledBack after the answer: Yes calls back, No takes the call-back
// away, Cancel leaves everything. A change is stored as one model operation
// (rol::setCalledBack) and then reported; a failure is shown instead. Returns whether bCalledBack changed. A number
// outside 1..cntSkater (0 means nothing was chosen) does nothing and shows
// nothing.
bool CallCompetitorBack(int iSkater, _Competition *pCompetition);

// Asks whether competitor n is to be deleted, naming the parts it has marks
// in and the places in the stored results; on Yes deletes it as one model
// operation (rol::deleteCompetitor: later competitors move up by one number,
// the skating orders are renumbered, the results recalculated) and reports
// it under the name it had. Returns whether
// the competitor was deleted. A number outside 1..cntSkater does nothing and
// shows nothing.
bool DeleteCompetitorWithConfirmation(int iSkater, _Competition *pCompetition);

// Called after the "Remove Competitor from Result" form has closed: when it
// closed with OK, tells the user that this version does not support it.
// Nothing in any competition changes either way.
void AnswerRemoveFromResult(bool bAccepted);

} // namespace rol
