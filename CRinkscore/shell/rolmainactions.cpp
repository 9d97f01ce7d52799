/*
 * Turns model operations on the active competition into outcomes the user sees. Each entry checks
 * for a null competition, may ask a Yes/No question, and runs one model operation or a save. It
 * then hands the result to ChangeReported or the save report, which shows a failure and returns
 * whether the change was stored. Texts use "\r" between lines.
 */
#include "CRinkscore/shell/rolmainactions.h"

#include "CRinkscore/forms/rolwithdraw.h"
#include "model/competition/rolchampionship.h"
#include "model/editing/roloperations.h"
#include "model/file/rolfile.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

namespace rol {

namespace {

std::string fileNameOf(const _Competition &comp)
{
    // getCompFileName fills a fixed buffer of COMP_NAME_BUFFER bytes, and the string is built from
    // it up to the first NUL.
    char szName[COMP_NAME_BUFFER];
    comp.getCompFileName(szName, sizeof szName);
    return szName;
}

bool confirm(const std::string &text, const std::string &caption)
{
    // Only an explicit Yes confirms. No is the default button, so Enter and closing the box both
    // decline.
    return messageBox(text, caption, MsgButtons::YesNoDefaultNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

std::string reason(int iCode)
{
    // Appends the numeric code to its text, e.g. code 5 gives "<text of 5> (code 5)".
    return std::string(RolFileCodeText(iCode)) + " (code " + std::to_string(iCode) + ")";
}

} // namespace

std::string LoadFailureText(const std::string &fileName, int iCode)
{
    return "The competition file\r" + fileName + "\rcannot be opened: " + reason(iCode) +
           ".\rThe file has not been changed.";
}

std::string SaveFailureText(const std::string &fileName, int iCode)
{
    return "The competition file\r" + fileName + "\rcould not be saved: " + reason(iCode) +
           ".\rThe changes are not stored.";
}

bool SaveCompetitionReported(_Competition *pComp)
{
    // A null competition returns false without any message.
    if (pComp == nullptr)
        return false;
    const int rc = pComp->save();
    if (rc == RFC_OK)
        return true;
    messageBox(SaveFailureText(fileNameOf(*pComp), rc), "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
}

bool ChangeReported(_Competition *pComp, const ChangeResult &result)
{
    // A stored change is success even when results were not recalculated; that case only adds a
    // warning.
    if (result.bStored) {
        if (!result.notCalculated.empty())
            messageBox("The changes are stored, but " + result.notCalculated + ".", "Warning", MsgButtons::Ok,
                       MsgIcon::Warning);
        return true;
    }
    const std::string file = pComp != nullptr ? fileNameOf(*pComp) : std::string();
    // The flags are tested in order, so a result with both bInFile and bFileError set gets the
    // first text. With a null competition the file line is empty.
    if (result.bInFile)
        messageBox("The competition file\r" + file + "\rwas not saved completely: " + result.error +
                       ".\rThe competition is shown as it is in the file.",
                   "Error", MsgButtons::Ok, MsgIcon::Error);
    else if (result.bFileError)
        messageBox("The competition file\r" + file + "\rcould not be saved: " + result.error +
                       ".\rThe changes are not stored.",
                   "Error", MsgButtons::Ok, MsgIcon::Error);
    else
        messageBox("The competition file\r" + file + "\rwas not changed: " + result.error + ".", "Error",
                   MsgButtons::Ok, MsgIcon::Error);
    return false;
}

bool StoreEditReported(_Competition *pComp, const std::function<void(_Competition &)> &apply)
{
    if (pComp == nullptr)
        return false;
    return ChangeReported(pComp, storeEdit(*pComp, apply));
}

bool AskDiscardChanges()
{
    return messageBox("Data has been changed and not yet saved!\rDiscard all changes you have been made so far?",
                      "Warning", MsgButtons::YesNoDefaultNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

bool DebugClearMarks(_Competition *pComp, int iSkater)
{
    if (pComp == nullptr)
        return false;
    const KDA &kda = pComp->data();
    // This guards the 1-based to 0-based index into competitors() below; 0 or a number above
    // cntSkater returns false before any question.
    if (iSkater < 1 || iSkater > kda.cntSkater)
        return false;
    const std::string name = CompetitorDisplayName(kda, pComp->competitors()[iSkater - 1]);
    if (!confirm("Clear all marks of competitor " + std::to_string(iSkater) + " " + name +
                     " in all three parts?\rThe competition is saved afterwards.",
                 "Clear Marks"))
        return false;
    return ChangeReported(pComp, clearMarks(*pComp, iSkater));
}

bool DebugClearAllMarks(_Competition *pComp)
{
    if (pComp == nullptr)
        return false;
    if (!confirm("Clear the marks of every competitor in all three parts?\rThe competition is saved afterwards.",
                 "Clear All Marks"))
        return false;
    // Competitor 0 stands for every competitor here.
    return ChangeReported(pComp, clearMarks(*pComp, 0));
}

bool DebugClearJury(_Competition *pComp)
{
    if (pComp == nullptr)
        return false;
    if (!confirm("Clear the jury (number of judges, referee, assistant and all judges)?\rThe competition is saved "
                 "afterwards.",
                 "Clear Jury"))
        return false;
    return ChangeReported(pComp, clearJury(*pComp));
}

bool DebugClearSkatingOrders(_Competition *pComp)
{
    if (pComp == nullptr)
        return false;
    // Unlike the other Debug entries, no confirmation is asked.
    return ChangeReported(pComp, clearSkatingOrders(*pComp));
}

bool SortCompetitorsByNation(_Competition *pComp)
{
    if (pComp == nullptr)
        return false;
    bool bChanged = false;
    // The left operand runs first, so sortByNation has written bChanged before it is read. A
    // stored sort that kept the order returns false.
    return ChangeReported(pComp, sortByNation(*pComp, &bChanged)) && bChanged;
}

bool CalculateResults(_Competition *pComp)
{
    if (pComp == nullptr) {
        // A missing competition is only traced, not shown to the user.
        debugPrint("TFormApplication::CalculateResults1Click: No competition loaded!\n");
        return false;
    }
    return ChangeReported(pComp, calculateResults(*pComp));
}

} // namespace rol
