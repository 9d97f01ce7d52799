#include "CRinkscore/shell/rolmainactions.h"

#include "CRinkscore/forms/rolwithdraw.h"
#include "model/competition/rolchampionship.h"
#include "model/competition/rolcompcalc.h"
#include "model/file/rolfile.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"

#include <cstring>
#include <vector>

namespace rol {

namespace {

std::string fileNameOf(const _Competition &comp)
{
    char szName[COMP_NAME_BUFFER];
    comp.getCompFileName(szName, sizeof szName);
    return szName;
}

bool confirm(const std::string &text, const std::string &caption)
{
    return messageBox(text, caption, MsgButtons::YesNoDefaultNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

std::string reason(int iCode)
{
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
    if (pComp == nullptr)
        return false;
    const int rc = pComp->save();
    if (rc == RFC_OK)
        return true;
    messageBox(SaveFailureText(fileNameOf(*pComp), rc), "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
}

bool AskDiscardChanges()
{
    return messageBox("Data has been changed and not yet saved!\rDiscard all changes you have been made so far?",
                      "Warning", MsgButtons::YesNo, MsgIcon::Warning) == MsgAnswer::Yes;
}

bool DebugClearMarks(_Competition *pComp, int iSkater)
{
    if (pComp == nullptr)
        return false;
    const KDA &kda = pComp->data();
    if (iSkater < 1 || iSkater > kda.cntSkater)
        return false;
    const std::string name = CompetitorDisplayName(kda, pComp->competitors()[iSkater - 1]);
    if (!confirm("Clear all marks of competitor " + std::to_string(iSkater) + " " + name +
                     " in all three parts?\rThe competition is saved afterwards.",
                 "Clear Marks"))
        return false;
    pComp->clearMarks(iSkater);
    SaveCompetitionReported(pComp);
    return true;
}

bool DebugClearAllMarks(_Competition *pComp)
{
    if (pComp == nullptr)
        return false;
    if (!confirm("Clear the marks of every competitor in all three parts?\rThe competition is saved afterwards.",
                 "Clear All Marks"))
        return false;
    pComp->clearMarks(0);
    SaveCompetitionReported(pComp);
    return true;
}

bool DebugClearJury(_Competition *pComp)
{
    if (pComp == nullptr)
        return false;
    if (!confirm("Clear the jury (number of judges, referee, assistant and all judges)?\rThe competition is saved "
                 "afterwards.",
                 "Clear Jury"))
        return false;
    pComp->clearJury();
    SaveCompetitionReported(pComp);
    return true;
}

void DebugClearSkatingOrders(_Competition *pComp)
{
    if (pComp != nullptr)
        pComp->clearSkatingOrders();
}

bool SortCompetitorsByNation(_Competition *pComp)
{
    if (pComp == nullptr)
        return false;
    KDA &kda = pComp->data();
    Teilnehmer *pTene = pComp->competitors();
    const int cnt = kda.cntSkater < 0 ? 0 : (kda.cntSkater > TMaxTene ? TMaxTene : kda.cntSkater);
    // number[k]: the old number of the competitor now at k.
    std::vector<int> number(cnt);
    for (int k = 0; k < cnt; ++k)
        number[k] = k + 1;
    bool bChanged = false;
    for (int end = cnt - 1; end > 0; --end) {
        for (int k = 0; k < end; ++k) {
            if (std::strncmp(pTene[k].szNation[0], pTene[k + 1].szNation[0], SZ_NATION) > 0) {
                std::swap(pTene[k], pTene[k + 1]);
                std::swap(number[k], number[k + 1]);
                bChanged = true;
            }
        }
    }
    if (!bChanged)
        return false;
    std::vector<int> newNumber(cnt + 1, 0);
    for (int k = 0; k < cnt; ++k)
        newNumber[number[k]] = k + 1;
    for (auto &order : kda.SkatingOrder) {
        for (int16_t &skater : order) {
            if (skater >= 1 && skater <= cnt)
                skater = static_cast<int16_t>(newNumber[skater]);
        }
    }
    return true;
}

bool CalculateResults(_Competition *pComp)
{
    if (pComp == nullptr) {
        debugPrint("TFormApplication::CalculateResults1Click: No competition loaded!\n");
        return false;
    }
    RolCalcUtil::CalcCallResults(pComp);
    return SaveCompetitionReported(pComp);
}

} // namespace rol
