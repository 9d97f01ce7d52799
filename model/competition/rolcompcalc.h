// The calculation of an open competition: computes its results from the
// records it holds (the calculation driver of calc/roldrv.h) and stores each
// one in its data file.
#pragma once

class _Competition;

namespace RolCalcUtil {

// Computes result iResult of the competition into its result buffers and
// stores it as result iResult; returns the data-file result code of storing.
int CalcStoreResult(_Competition *pCompetition, int iResult);

// Recomputes every result of the competition and stores each in its data file.
void CalcCallResults(_Competition *pCompetition);

} // namespace RolCalcUtil
