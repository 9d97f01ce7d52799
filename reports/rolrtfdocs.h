// The RTF result documents: the skating order of a part, the result of a
// result kind with every judge's placement numbers and the jury, the same
// result with its tie criteria and the judges' statistics, and the jury list.
//
// Each writer clears the buffer first and leaves the finished document in it.
// The buffer grows as the document needs, so even the result of 96
// competitors with nine judges comes out whole. The skating order and the
// jury list are also written to a file (rurada.rtf in the current directory
// by default, none with nullptr); a file that cannot be written is skipped.
//
// Every document has A4 paper and the printed page's margins. With a page
// layout (ReportRtfPageLayout) it also carries the headlines and begins its
// pages where the printed report does, each with the headlines, the title
// and the table's header row.
#pragma once

#include "reports/rolrtf.h"

class _Competition;

constexpr const char *RURADA_RTF = "rurada.rtf";

// Part 1..3.
void WriteSkatingOrderRtf(TRtfBuffer *pszBuff, _Competition *pComp, int iPart, const char *pszFileCopy = RURADA_RTF,
                          const sRtfPageLayout *pLayout = nullptr);
// Result kind 1..10 (7..10: compulsory figure or dance 1..4 alone).
void WriteResultRtf(TRtfBuffer *pszBuff, _Competition *pComp, int iResult, const sRtfPageLayout *pLayout = nullptr);
void WriteResultInfoRtf(TRtfBuffer *pszBuff, _Competition *pComp, int iResult, const sRtfPageLayout *pLayout = nullptr);
// Only for a panel of 1, 3, 5, 7 or 9 judges; otherwise the buffer stays
// empty and no file is written.
void WriteJuryRtf(TRtfBuffer *pszBuff, _Competition *pComp, const char *pszFileCopy = RURADA_RTF,
                  const sRtfPageLayout *pLayout = nullptr);
