// Proposes whose marks the mark input should take next. For the compulsory part it walks the
// compulsory order, rotated figure by figure; for the other parts it walks their own order, or the
// compulsory rotation while a dance has no short order yet. The proposal is the first competitor
// there who is neither called back nor done. Both functions read the competition without changing
// it and report through optional out pointers.
#define ROL_MODULE "model/entry/rolinpututil"

#include "model/entry/rolinpututil.h"

#include "model/calc/roltovorder.h"
#include "model/competition/rolcompetition.h"
#include "platform/rolplatform.h"

namespace {

// Figures per rotation: the O.D./O.S.P. of a combined dance competition is
// skated as one more item of the compulsory rotation.
int rotationItems(const KDA &kda)
{
    // bCompShortCombined is added as a count, so a combined dance competition has one item more
    // per rotation than it has figures.
    return kda.cntFigures + kda.bCompShortCombined;
}

bool doneForFigure(const Teilnehmer &t, int iFigure)
{
    // A called-back competitor counts as done in every figure and every part, so the proposal
    // passes over them.
    return t.bCalledBack || t.Line[iFigure - 1].bEntered;
}

bool doneForPart(const Teilnehmer &t, int iPart)
{
    return t.bCalledBack || t.ResultBlock[iPart - 1].bComplete;
}

} // namespace

namespace RolInputUtil {

void NeLfVor(_Competition *pComp, int *piSkater, int *piFigure)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    const Teilnehmer *pTene = pComp->competitors();
    const int n = OrderSize(&kda, 1);
    const int m = rotationItems(kda);
    const eFigureRotation variant = FigureRotationOf(kda.CalcMethod);

    // i walks positions 1..n of the order as rotated for figure f; the first competitor not done
    // for f ends the search.
    int i = 1;
    int f = 1;
    int c = 0;
    for (;;) {
        int p = FigureStartPosition(i, f, n, m, variant);
        // A position or competitor of 0 is logged and replaced by 1, so the search can go on.
        if (p == 0) {
            debugPrint("RolInputUtil::NeLfVor: ERR: Sf Func Err: Param. Null\n");
            p = 1;
        }
        c = kda.SkatingOrder[0][p - 1];
        if (c == 0) {
            debugPrint("RolInputUtil::NeLfVor: ERR: Sf ARRAY Err: Wrong Value\n");
            c = 1;
        }
        if (!doneForFigure(pTene[c - 1], f))
            break;
        ++i;
        if (i > n && f < kda.cntFigures) {
            i = 1;
            ++f;
            continue;
        }
        if (i <= n)
            continue;
        // When every competitor is done for every figure, the proposal is c, the last competitor
        // examined, together with the last figure.
        f = kda.cntFigures; // everybody is done: the last one examined, last figure
        break;
    }
    const int noFigure = f;
    ROL_ASSERT(noFigure >= 1 && noFigure <= CNT_MARKS_COMP);
    if (c == 0)
        debugPrint("RolInputUtil::NeLfVor: ERR: PROC NeuerLaeuferVorschlag\n");
    if (piSkater)
        *piSkater = c;
    if (piFigure)
        *piFigure = noFigure;
}

void NeuerLaeuferVorschlag(_Competition *pComp, int *piSkater, int iPart)
{
    ROL_ASSERT(pComp != NULL);
    const KDA &kda = pComp->data();
    const Teilnehmer *pTene = pComp->competitors();
    ROL_ASSERT(iPart == PART_SHORT || iPart == PART_LONG);

    // A dance competition skates its O.D./O.S.P. as the next item of the
    // compulsory rotation until an order of its own has been drawn.
    const bool bFollowCompulsory = kda.Wettbewerb == CK_Dance && iPart == PART_SHORT && OrderSize(&kda, 2) == 0;
    const int k = bFollowCompulsory ? 1 : iPart;
    const int n = OrderSize(&kda, k);
    const int m = rotationItems(kda);
    const eFigureRotation variant = FigureRotationOf(kda.CalcMethod);
    auto competitorAt = [&](int i) {
        const int q = bFollowCompulsory ? FigureStartPosition(i, m, n, m, variant) : i;
        return q >= 1 ? static_cast<int>(kda.SkatingOrder[k - 1][q - 1]) : 0;
    };

    int proposal = 0;
    // The first listed competitor not done for iPart is proposed; numbers outside 1..TMaxTene are
    // passed over.
    for (int i = 1; i <= n && proposal == 0; ++i) {
        const int c = competitorAt(i);
        if (c >= 1 && c <= TMaxTene && !doneForPart(pTene[c - 1], iPart))
            proposal = c;
    }
    // With everyone done, the last entry of order k is proposed. An empty order leaves the
    // proposal at 0.
    if (proposal == 0 && n >= 1)
        proposal = kda.SkatingOrder[k - 1][n - 1];
    if (proposal == 0)
        debugPrint("RolInputUtil::NeuerLaeuferVorschlag: Internal Error 22\n");
    if (piSkater)
        *piSkater = proposal;
}

} // namespace RolInputUtil
