// What the main window's menu entries do to the active competition, without
// a window: saving with the failure shown, the questions before data is
// dropped or destroyed, the Debug entries and the sorting by nation. Every
// question and report goes through rol::messageBox.
#pragma once

#include <string>

class _Competition;

namespace rol {

// The message of a competition file that failed to load or save: the file,
// the reason and the data-file result code.
std::string LoadFailureText(const std::string &fileName, int iCode);
std::string SaveFailureText(const std::string &fileName, int iCode);

// Saves the competition; a failure is shown ("Error") with the file name and
// the reason. Returns whether the file was written.
bool SaveCompetitionReported(_Competition *pComp);

// The question before typed edits that are not saved are dropped. Yes
// answers true.
bool AskDiscardChanges();

// The Debug entries. Each asks first (No is the default answer), then
// changes the competition and saves it; they return whether anything
// changed. Competitor numbers outside 1..cntSkater do nothing.
bool DebugClearMarks(_Competition *pComp, int iSkater);
bool DebugClearAllMarks(_Competition *pComp);
bool DebugClearJury(_Competition *pComp);
// Clears the skating orders of all three parts in memory only.
void DebugClearSkatingOrders(_Competition *pComp);

// Reorders the competitors by the nation of their first skater (byte order;
// equal nations keep their order). The skating orders follow their
// competitors to the new numbers. Returns whether the order changed.
bool SortCompetitorsByNation(_Competition *pComp);

// Recalculates and stores every result of the competition and saves it.
bool CalculateResults(_Competition *pComp);

} // namespace rol
