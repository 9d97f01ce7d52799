// The result a report shows: a stored result (kinds 1..6) read from the
// competition's data file, or a single compulsory figure or dance (kinds
// 7..10) computed on the spot, with the judges' placement numbers of the
// same result.
#pragma once

#include "model/calc/rolJuryPlacement.h"
#include "model/records/roltypes.h"

#include <memory>

class _Competition;

struct TReportResult {
    std::unique_ptr<Erg> pErg{new Erg()};
    std::unique_ptr<TovRow[]> pTov{new TovRow[TMaxTene]()};
    std::unique_ptr<cJudgesPlacement> pPlacement{new cJudgesPlacement()};
    int iKind = 0;
    // Data-file result code of loading a stored result; 0 for a computed one.
    int rc = 0;
};

// Fills result for kind 1..10. A stored result that cannot be read leaves
// an empty result table (no lines), so the reports show no rows. Returns
// whether the result table was read or computed.
bool LoadReportResult(_Competition *pComp, int iKind, TReportResult &result);
