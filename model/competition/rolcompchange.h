// One change of an open competition as one operation: under the
// competition's lock and the file's lock, starting from the file as it is on
// disk, the change is made, every total, flag and result is recalculated
// from the marks, and the file is replaced once. Afterwards the stored
// results are always those a full recalculation of the stored marks gives.
// On any failure neither the file nor memory changes.
//
//     const rol::ChangeResult r = rol::changeCompetition(comp, [&](_Competition &c) {
//         model.save(&c);          // the edit, on the records as they are on disk
//         return std::string();    // or why the change is refused
//     });
//     if (!r.bStored)
//         show(r.error);           // names the file and the reason where a file is the cause
#pragma once

#include "model/competition/rolcompetition.h"

#include <functional>
#include <string>

namespace rol {

struct ChangeResult {
    bool bStored = false;    // the change and the recalculated results are in the file
    bool bFileError = false; // the file was the cause (locked, unreadable, not writable)
    std::string error;       // why nothing was stored
    // The save failed after the new file took the old one's place (the
    // folder could not be flushed): the change is in the file, but may not
    // survive a power failure. error says so.
    bool bInFile = false;
    // Stored, but the records cannot be calculated (a compulsory part
    // without figures): the results stay as they were, and this says why.
    std::string notCalculated;
};

// Makes a change on the records in memory; returns why it is refused, or
// an empty text to store it.
using CompetitionChange = std::function<std::string(_Competition &)>;

// The change, the full recalculation and one replacement of the file, in one
// transaction. When another program changed the file since this competition
// read it, the transaction either refuses (the default: the change was
// chosen on the records as they were, a competitor number may now name
// somebody else) or, with bReloadChanged, loads the file again and makes the
// change on it (a change that does not depend on what was shown).
ChangeResult changeCompetition(_Competition &comp, const CompetitionChange &change, bool bReloadChanged = false);

// Stores what has been changed in memory since the competition was loaded
// (the command line edits the records it has just read): recalculates and
// replaces the file once, but refuses (and stores nothing) when another
// program changed the file since it was read.
ChangeResult storeChangedRecords(_Competition &comp);

// Inside a transaction: every total, flag and result recalculated from the
// marks and written together with the competition. Returns the first
// data-file result code that failed, RFC_OK otherwise. When the records
// cannot be calculated (a compulsory part whose figure count is outside
// 1..4) nothing is recalculated, the competition alone is written and
// *pNotCalculated (may be null) says why.
int recalculateAndStore(_Competition &comp, std::string *pNotCalculated = nullptr);

} // namespace rol
