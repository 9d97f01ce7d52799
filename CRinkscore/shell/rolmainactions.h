// What the main window's menu entries do to the active competition, without
// a window: saving with the failure shown, the questions before data is
// dropped or destroyed, the Debug entries and the sorting by nation. Every
// question and report goes through rol::messageBox.
#pragma once

#include <functional>
#include <string>

class _Competition;

namespace rol {

struct ChangeResult;

// The message of a competition file that failed to load or save: the file,
// the reason and the data-file result code.
std::string LoadFailureText(const std::string &fileName, int iCode);
std::string SaveFailureText(const std::string &fileName, int iCode);

// Saves the competition; a failure is shown ("Error") with the file name and
// the reason. Returns whether the file was written.
bool SaveCompetitionReported(_Competition *pComp);

// Shows why a model operation stored nothing ("Error", with the file and
// the reason), or that it stored the change without recalculating the
// results ("Warning"). Returns whether the change is stored.
bool ChangeReported(_Competition *pComp, const ChangeResult &result);

// A page's Save: apply writes the page's editing model into the records, as
// one model operation (rol::storeEdit); a failure is shown. Returns whether
// the change is stored; on failure memory and the file are as before.
bool StoreEditReported(_Competition *pComp, const std::function<void(_Competition &)> &apply);

// The question before typed edits that are not saved are dropped. Yes
// answers true; No is the default answer, as for every question that loses
// data.
bool AskDiscardChanges();

// The Debug entries. Each asks first (No is the default answer), then
// changes the competition as one model operation (model/editing/roloperations.h),
// which recalculates the results and saves; they return whether the change
// is stored. Competitor numbers outside 1..cntSkater do nothing.
bool DebugClearMarks(_Competition *pComp, int iSkater);
bool DebugClearAllMarks(_Competition *pComp);
bool DebugClearJury(_Competition *pComp);
// Clears the skating orders of all three parts and saves; no question.
bool DebugClearSkatingOrders(_Competition *pComp);

// Reorders the competitors by the nation of their first skater (byte order;
// equal nations keep their order). The skating orders follow their
// competitors to the new numbers. Returns whether the order changed and
// was stored.
bool SortCompetitorsByNation(_Competition *pComp);

// Recalculates every result of the competition and stores it with the
// competition in one replacement of the file.
bool CalculateResults(_Competition *pComp);

} // namespace rol
