/*
 * Carries out call-back, deletion and remove-from-result for one competitor. Each asks through
 * message boxes and changes the competition only through the model operations setCalledBack and
 * deleteCompetitor. Their results pass through ChangeReported, and only a result it accepts is
 * reported to the user as done. competitorOf is the shared guard that turns an out-of-range number
 * or a null competition into a silent false.
 */
#include "CRinkscore/forms/rolwithdraw.h"

#include "CRinkscore/shell/rolmainactions.h"

#include "model/competition/rolcompetition.h"
#include "model/editing/roloperations.h"
#include "model/records/roltypes.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

namespace rol {

namespace {

// The competitor record n (1..cntSkater) of the competition, or null.
Teilnehmer *competitorOf(_Competition *pCompetition, int iSkater)
{
    if (pCompetition == nullptr)
        return nullptr;
    // The upper bound is checked against both the stored count and the array's capacity TMaxTene,
    // so the index stays inside the competitors array.
    if (iSkater < 1 || iSkater > pCompetition->data().cntSkater || iSkater > TMaxTene)
        return nullptr;
    return &pCompetition->competitors()[iSkater - 1];
}

} // namespace

std::string CompetitorDisplayName(const KDA &kda, const Teilnehmer &competitor)
{
    std::string name = fieldStr(competitor.szName[0]);
    // Every kind other than Single and Solo Dance shows both name slots.
    if (kda.Wettbewerb != CK_Single && kda.Wettbewerb != CK_SoloDance) {
        name += " / ";
        name += fieldStr(competitor.szName[1]);
    }
    return name;
}

bool CallCompetitorBack(int iSkater, _Competition *pCompetition)
{
    Teilnehmer *pCompetitor = competitorOf(pCompetition, iSkater);
    if (pCompetitor == nullptr)
        return false;

    const std::string name = CompetitorDisplayName(pCompetition->data(), *pCompetitor);
    const bool bWasCalledBack = pCompetitor->bCalledBack != 0;
    const std::string question =
        bWasCalledBack
            ? "The competitor " + name + " has already been called back!\rShould this competitor be called back?"
            : "Should competitor " + name + " be called back?";
    const MsgAnswer answer = messageBox(question, "Call Competitor Back", MsgButtons::YesNoCancel, MsgIcon::Question);

    // Only an answer that changes the state goes on: Yes on a competitor not called back, or No on
    // one already called back. Yes on an already called-back competitor, No on one that is not,
    // and Cancel all return false with nothing stored.
    bool bCallBack = false;
    if (answer == MsgAnswer::Yes && !bWasCalledBack)
        bCallBack = true;
    else if (answer == MsgAnswer::No && bWasCalledBack)
        bCallBack = false;
    else
        return false;

    // Stored first: a call-back that could not be saved is not reported as done.
    if (!ChangeReported(pCompetition, setCalledBack(*pCompetition, iSkater, bCallBack)))
        return false;
    const std::string report = bCallBack ? "Competitor " + name + " has been called back!"
                                         : "Competitor " + name + " has NOT been called back!";
    messageBox(report, "Information", MsgButtons::Ok, MsgIcon::Information);
    return true;
}

bool DeleteCompetitorWithConfirmation(int iSkater, _Competition *pCompetition)
{
    Teilnehmer *pCompetitor = competitorOf(pCompetition, iSkater);
    if (pCompetitor == nullptr)
        return false;

    // Taken before the deletion: afterwards the slot holds the next competitor.
    const std::string name = CompetitorDisplayName(pCompetition->data(), *pCompetitor);
    // The question names what goes with the competitor: marks and places.
    const std::string holdings = describeHoldings(*pCompetition, competitorHoldings(*pCompetition, iSkater));
    const std::string question =
        "Should the competitor " + name + " be deleted?" +
        (holdings.empty() ? std::string() : "\r" + holdings + "\rThey are deleted with the competitor.");
    // The default button is No, and any answer other than Yes (No, Cancel, closing the box) leaves
    // the competitor in place.
    if (messageBox(question, "Delete Competitor", MsgButtons::YesNoCancelDefaultNo, MsgIcon::Question) !=
        MsgAnswer::Yes)
        return false;
    if (!ChangeReported(pCompetition, deleteCompetitor(*pCompetition, iSkater)))
        return false;
    messageBox("Competitor " + name + " has been deleted!", "Information", MsgButtons::Ok, MsgIcon::Information);
    return true;
}

void AnswerRemoveFromResult(bool bAccepted)
{
    if (!bAccepted)
        return;
    // Only the OK path reaches the message; no competition is touched.
    messageBox("Option remove competitior from result\ris not supported by this version of Rinkscore",
               "Remove Competitior from Result", MsgButtons::Ok, MsgIcon::Information);
}

} // namespace rol
