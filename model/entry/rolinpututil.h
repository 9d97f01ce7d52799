// What the mark input needs around the entry of marks: the proposal of the
// competitor (and, for the compulsory part, the figure) whose marks are due
// next. The time-log line written after each entry is in
// competition/roltimelog.h.
#pragma once

class _Competition;

namespace RolInputUtil {

// Next competitor and figure of the compulsory part, following the
// compulsory skating order rotated per figure.
void NeLfVor(_Competition *pComp, int *piSkater, int *piFigure);

// Next competitor of the short (2) or long (3) part.
void NeuerLaeuferVorschlag(_Competition *pComp, int *piSkater, int iPart);

} // namespace RolInputUtil
