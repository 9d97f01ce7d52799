// Saving a competition from an entry page: a failed save is shown with the
// file and the reason, and the page keeps its edits so the user can try again.
#pragma once

class _Competition;

namespace rol {

// Saves the competition's data file. On failure shows an "Error" box naming
// the file and the reason and returns false.
bool SaveCompetitionShown(_Competition *pComp);

} // namespace rol
