/*
 * Saves a competition and, when saving fails, shows the file name, the reason text and the numeric
 * code in an error box.
 */
#include "CRinkscore/forms/rolsavecompetition.h"

#include "model/src/rolcompetition.h"
#include "model/src/rolfile.h"
#include "platform/rolplatform.h"

#include <string>

namespace rol {

bool SaveCompetitionShown(_Competition *pComp)
{
    const int rc = pComp->save();
    if (rc == RFC_OK)
        return true;
    // The file name is read only on failure; a name too long for the 1024-byte buffer is cut
    // short.
    char szFile[1024] = {};
    pComp->getCompFileName(szFile, sizeof szFile);
    messageBox(std::string("The competition could not be saved.\r") + szFile + "\r" + RolFileCodeText(rc) +
                   " (code " + std::to_string(rc) + ")",
               "Error", MsgButtons::Ok, MsgIcon::Error);
    return false;
}

} // namespace rol
