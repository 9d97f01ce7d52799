// Runs one change of a competition as a single transaction: run opens a CompetitionTransaction,
// applies the caller's change to the records in memory, recalculates and writes every result, and
// commits. changeCompetition and storeChangedRecords differ only in the change they pass and in
// whether a file changed by another program is reloaded or refused. Every early return leaves the
// transaction uncommitted, so its destructor puts memory back.
#define ROL_MODULE "model/competition/rolcompchange"

#include "model/competition/rolcompchange.h"

#include "model/calc/roldrv.h"
#include "model/competition/rolcompetition.h"
#include "model/file/rolfile.h"
#include "platform/rolplatform.h"

namespace rol {

namespace {

ChangeResult run(_Competition &comp, CompetitionTransaction::OnChangedFile onChanged, const CompetitionChange &change)
{
    ChangeResult result;
    CompetitionTransaction tx(comp, FILE_LOCK_WAIT_MS, onChanged);
    if (!tx.ok()) {
        result.bFileError = true;
        result.error = "not stored: " + tx.error();
        return result;
    }
    try {
        // A null change, as storeChangedRecords passes, stores what memory already holds.
        if (change) {
            result.error = change(comp);
            if (!result.error.empty())
                return result;
        }
        const int rc = recalculateAndStore(comp, &result.notCalculated);
        char szPath[COMP_NAME_BUFFER] = {};
        comp.getCompFileName(szPath, sizeof szPath);
        // The stamp is taken after the writes and before the commit. A stamp that differs after a
        // failed commit means the new file already replaced the old one.
        const FileStamp before = fileStamp(szPath);
        if (rc != RFC_OK || !tx.commit()) {
            result.bFileError = true;
            result.bInFile = rc == RFC_OK && fileStamp(szPath) != before;
            // The transaction's own error comes first, then the data file's last failure, and the
            // result code's text is used only when both are empty.
            const std::string reason = !tx.error().empty() ? tx.error() : _Competition::lastFileError();
            result.error =
                (result.bInFile ? "the changes are in the file, but the save did not complete: " : "not stored: ") +
                (reason.empty() ? std::string(RolFileCodeText(rc)) : reason);
            return result;
        }
    } catch (const ModelError &e) {
        result.error = std::string("not stored: ") + e.what();
        return result;
    }
    result.bStored = true;
    return result;
}

} // namespace

ChangeResult changeCompetition(_Competition &comp, const CompetitionChange &change, bool bReloadChanged)
{
    return run(comp,
               bReloadChanged ? CompetitionTransaction::OnChangedFile::Reload
                              : CompetitionTransaction::OnChangedFile::Refuse,
               change);
}

ChangeResult storeChangedRecords(_Competition &comp)
{
    return run(comp, CompetitionTransaction::OnChangedFile::Refuse, nullptr);
}

int recalculateAndStore(_Competition &comp, std::string *pNotCalculated)
{
    char szTitle[256];
    comp.getResultTitle(szTitle, sizeof szTitle);
    int rcFirst = RFC_OK;
    // The calculation refuses a bad figure count before it changes anything.
    const KDA &kda = comp.data();
    // With the compulsory part active and, for example, 0 figures, no result is calculated and
    // only the competition record is written, so the stored results stay as they were.
    if (kda.bPartActive[PART_COMP] && (kda.cntFigures < 1 || kda.cntFigures > CNT_MARKS_COMP)) {
        if (pNotCalculated)
            *pNotCalculated = "the results are not calculated: the compulsory part has " +
                              std::to_string(kda.cntFigures) + " figures or dances";
        return comp.save();
    }
    // The competition first: a competitor area that must grow can grow only
    // while no result block has been appended behind it.
    // When result blocks lie behind it, the file is laid out anew; every
    // result is stored below.
    const int rcArea = comp.saveMakingRoom();
    if (rcArea != RFC_OK)
        return rcArea;
    RolCalcUtil::CalcAllResults(&comp.data(), comp.competitors(), &comp.result(), comp.victories(), szTitle,
                                [&comp, &rcFirst](int r, const Erg *pErg, const TovRow *pTov) {
                                    const int rc = comp.saveResult(r, pErg, pTov);
                                    // Only the first failing code is kept; the callback still
                                    // hands each later code back to the calculation.
                                    if (rcFirst == RFC_OK)
                                        rcFirst = rc;
                                    return rc;
                                });
    const int rc = comp.save();
    // A failed result save outranks the code of the final save.
    return rcFirst != RFC_OK ? rcFirst : rc;
}

} // namespace rol
