// Answers a remote controller's questions about events and takes the marks it delivers. Each
// request finds the event by its 1-based number in a copy of the manager's list. An event that is
// not bound to the calling controller is answered from its record alone; a bound ("live") one is
// answered from its competition's KDA, read under the competition's lock. Compulsory A marks are
// stored at once, while short and long A marks wait in m_pending until bMarks enters them with the
// B marks. resultItem reads what the last resultSize loaded into the record.
#define ROL_MODULE "remote/roladaptor"

#include "remote/roladaptor.h"

#include "model/calc/roltovorder.h"
#include "model/competition/rolcompetition.h"
#include "model/entry/rolmarkop.h"
#include "model/file/rolfile.h"
#include "platform/codepage.h"
#include "platform/fixedstr.h"
#include "platform/rolplatform.h"
#include "remote/rolmodremctrl.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The calling controller's view of one event.
struct EventView {
    // Shared ownership keeps the record alive after the snapshot that held it is gone.
    std::shared_ptr<cEventRec> rec;
    _Competition *pComp = nullptr; // set when the event is live for the caller

    bool live() const { return pComp != nullptr; }
};

bool lookUp(const ModelRemoteMgmr &mgmr, int iController, int iEvent, EventView &view)
{
    // A copy of the list: a reload on the main thread cannot pull records
    // out from under this call.
    const EventList list = mgmr.snapshot();
    // Example: with three events, numbers 1 to 3 map to list[0] to list[2]; 0 or 4 returns false.
    if (iEvent < 1 || static_cast<std::size_t>(iEvent) > list.size())
        return false;
    view.rec = list[static_cast<std::size_t>(iEvent) - 1];
    _Competition *pComp = nullptr;
    int iBoundTo = 0;
    view.rec->getBinding(&pComp, &iBoundTo);
    // Live only when bound to a competition and to this very controller; a controller number of 0
    // or less never is, yet the lookup still succeeds and callers fall back to the record's own
    // data.
    if (pComp != nullptr && iController > 0 && iBoundTo == iController)
        view.pComp = pComp;
    return true;
}

// Holds the competition's lock for the scope.
class CompetitionLock
{
public:
    explicit CompetitionLock(_Competition *pComp)
        : m_pComp(pComp)
    {
        m_pComp->lock();
    }
    // Unlocks on every way out of the scope, including the early returns taken while the lock is
    // held.
    ~CompetitionLock() { m_pComp->unlock(); }
    CompetitionLock(const CompetitionLock &) = delete;
    CompetitionLock &operator=(const CompetitionLock &) = delete;

private:
    _Competition *m_pComp;
};

// Counts held to what the records can hold, whatever the record says.
int judgesOf(const KDA &kda)
{
    // Example: a count of -1 gives 0 and one above MaxJudges gives MaxJudges, so loops over the
    // record arrays stay inside them.
    return std::clamp<int>(kda.cntJudges, 0, MaxJudges);
}
int skatersOf(const KDA &kda)
{
    return std::clamp<int>(kda.cntSkater, 0, TMaxTene);
}
int figuresOf(const KDA &kda)
{
    return std::clamp<int>(kda.cntFigures, 0, CNT_MARKS_COMP);
}

bool isPart(int iPart)
{
    // Parts 1 to 3 have their own skating order; higher indices are the combined results.
    return iPart >= PART_COMP && iPart <= PART_LONG;
}

// Competitor number at start position s (1-based) of skating order P; 0
// outside the order.
int competitorAt(const KDA &kda, int iPart, int iPosition)
{
    if (!isPart(iPart) || iPosition < 1 || iPosition > TMaxTene)
        return 0;
    // One row per part and one column per start position, both 0-based: part 2, position 1 reads
    // SkatingOrder[1][0].
    return kda.SkatingOrder[iPart - 1][iPosition - 1];
}

// Name and nation of competitor n; empty when n is not a competitor.
void competitorText(const KDA &kda, const Teilnehmer *pTene, int n, std::string &name, std::string &nation)
{
    name.clear();
    nation.clear();
    // Competitor numbers are 1-based into pTene; 0 from an empty order slot gives two empty
    // strings.
    if (n < 1 || n > skatersOf(kda))
        return;
    const Teilnehmer &t = pTene[n - 1];
    name = rol::fieldStr(t.szName[0]);
    // Kinds from CK_Pairs to CK_Show carry a second name, joined as "first / second".
    if (kda.Wettbewerb >= CK_Pairs && kda.Wettbewerb <= CK_Show)
        name += " / " + rol::fieldStr(t.szName[1]);
    nation = rol::fieldStr(t.szNation[0]);
}

// UTF-16 text of the mapping in the protocol's Windows-1252.
std::string toWire(const std::u16string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate pair is consumed as one character; a pair, a lone surrogate and any
        // character outside Windows-1252 each become one '?', so an emoji stored as a pair gives a
        // single '?'.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        const int b = (c >= 0xD800 && c <= 0xDFFF) ? -1 : rol::unicodeToCp1252(c);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

const char *formIdOf(int iKind, int iPart)
{
    // Rows follow the kind number and columns the parts 1 to 3; an empty string means the kind has
    // no form for that part.
    static const char *const kForms[][3] = {
        {"FIGURES", "SINGLES_SHORT", "SINGLES_LONG"}, // CK_Single
        {"", "PAIRS_SHORT", "PAIRS_LONG"},            // CK_Pairs
        {"DANCE_COMP", "DANCE_OD", "DANCE_FD"},       // CK_Dance
        {"SHOW", "SHOW", "SHOW"},                     // CK_Quartets
        {"PRECISION", "PRECISION", "PRECISION"},      // CK_Precision
        {"SHOW", "SHOW", "SHOW"},                     // CK_Show
        {"SOLO_COMP", "SOLO_FD", "SOLO_FD"},          // CK_SoloDance
    };
    if (iKind < 0 || iKind > CK_Max)
        return "";
    if (isPart(iPart))
        return kForms[iKind][iPart - 1];
    // The combined results have a form only where every part uses the same one.
    if (iPart >= 4 && iPart <= 6 && (iKind == CK_Quartets || iKind == CK_Show || iKind == CK_Precision))
        return kForms[iKind][0];
    return "";
}

std::string itemName(const KDA &kda, int iPart, int iItem)
{
    const bool bDance = IsDanceKind(kda.Wettbewerb);
    if (iPart == PART_COMP) {
        // Compulsory items are the figures or dances in their entered order; an item outside 1 to
        // the figure count has no name.
        if (iItem < 1 || iItem > figuresOf(kda))
            return "";
        const int iNumber = kda.FigureNo[iItem - 1];
        return bDance ? _Competition::compulsoryDanceName(iNumber)
                      : _Competition::figureName(iNumber, kda.FigureVariant[iItem - 1]);
    }
    if (bDance) {
        switch (iPart) {
        case 2:
            // The dance's second part is named from the fourth FigureNo entry.
            return _Competition::ospDanceName(kda.FigureNo[3]);
        case 3:
            return "Free Dance";
        case 4:
            return "Compulsory (Dances and OD)";
        case 5:
            return "OD and Free Dance";
        case 6:
            return "Final";
        default:
            return "";
        }
    }
    // Parts 2 to 6 of other kinds get the English names only under an international calculation
    // method.
    const bool bIntl = IsInternationalMethod(kda.CalcMethod);
    switch (iPart) {
    case 2:
        return bIntl ? "Short Program" : "Kurzk\xfcr";
    case 3:
        return bIntl ? "Long Program" : "K\xfcr";
    case 4:
        return bIntl ? "Figures and Short" : "Pflicht und Kurzk\xfcr";
    case 5:
        return bIntl ? "Free (Short and Long)" : "K\xfcrlaufen (Kurzk\xfcr und K\xfcr)";
    case 6:
        return bIntl ? "Combined" : "Kombination";
    default:
        return "";
    }
}

} // namespace

AdaptorRinkscoreExt::AdaptorRinkscoreExt(ModelRemoteMgmr &mgmr)
    : m_mgmr(mgmr)
{
}

AdaptorRinkscoreExt &AdaptorRinkscoreExt::instance()
{
    // Built on first use around the manager's single instance; C++ makes the initialisation of a
    // function-local static thread-safe.
    static AdaptorRinkscoreExt adaptor(ModelRemoteMgmr::instance());
    return adaptor;
}

bool AdaptorRinkscoreExt::event(int iController, int iEvent, sRemoteEventInfo &info)
{
    EventView view;
    if (!lookUp(m_mgmr, iController, iEvent, view))
        return false;
    info = sRemoteEventInfo{};
    info.displayName = toWire(view.rec->getDisplayName());
    // Without a live competition the record's own counts are returned and no marks are offered.
    if (!view.live()) {
        info.cntSkaters = view.rec->getNumberOfSkaters();
        info.cntItems = view.rec->getNumberOfItems();
        info.cntJudges = view.rec->getNumberOfJudges();
        info.cntMarks = 0;
        info.bOrderAndInput = view.rec->getSupportMarkInputAndOrder();
        info.bResult = view.rec->getSupportResult();
        return true;
    }
    const int P = view.rec->getIndexEvent();
    CompetitionLock lock(view.pComp);
    const KDA &kda = view.pComp->data();
    // A part's skater count is the size of its skating order; the combined results count every
    // competitor.
    info.cntSkaters = isPart(P) ? OrderSize(&kda, P) : skatersOf(kda);
    // Example: an active compulsory part with 3 figures gives 3 items; every other event from 1 to
    // 6 gives 1, anything else 0.
    if (P == PART_COMP && kda.bPartActive[PART_COMP] && figuresOf(kda) > 0)
        info.cntItems = figuresOf(kda);
    else
        info.cntItems = (P >= 1 && P <= 6) ? 1 : 0;
    // One mark set per delivery for the compulsory part, A and B sets for short and long, none for
    // combined results or an empty order.
    info.cntMarks = P == PART_COMP ? 1 : (P == PART_SHORT || P == PART_LONG) ? 2 : 0;
    if (info.cntSkaters == 0)
        info.cntMarks = 0;
    info.cntJudges = judgesOf(kda);
    // Order and mark input are offered only for an active single part.
    info.bOrderAndInput = isPart(P) && kda.bPartActive[P] != 0;
    info.bResult = view.pComp->hasResult(P);
    info.formId = formIdOf(kda.Wettbewerb, P);
    return true;
}

bool AdaptorRinkscoreExt::item(int iController, int iEvent, int iItem, std::string &name, int &iStartPosition)
{
    EventView view;
    if (!lookUp(m_mgmr, iController, iEvent, view))
        return false;
    // The start position stays 1 unless a compulsory rotation yields a positive one.
    iStartPosition = 1;
    if (!view.live()) {
        name = iItem == 1 ? toWire(view.rec->getNameFirstItem()) : "Unknown Item";
        return true;
    }
    const int P = view.rec->getIndexEvent();
    CompetitionLock lock(view.pComp);
    const KDA &kda = view.pComp->data();
    name = itemName(kda, P, iItem);
    if (P == PART_COMP && iItem >= 1 && iItem <= figuresOf(kda)) {
        const int n = OrderSize(&kda, PART_COMP);
        if (n > 0) {
            // The round count is the figure count, plus one when bCompShortCombined is set, and it
            // selects the position in the rotation FigureStartPosition computes.
            const int m = figuresOf(kda) + kda.bCompShortCombined;
            const int pos = FigureStartPosition(1, iItem, n, m, FigureRotationOf(kda.CalcMethod));
            iStartPosition = pos > 0 ? pos : 1;
        }
    }
    return true;
}

bool AdaptorRinkscoreExt::jury(int iController, int iEvent, sRemoteJuryInfo &jury)
{
    EventView view;
    if (!lookUp(m_mgmr, iController, iEvent, view))
        return false;
    jury = sRemoteJuryInfo{};
    if (!view.live()) {
        jury.cntJudges = view.rec->getNumberOfJudges();
        return true;
    }
    CompetitionLock lock(view.pComp);
    const KDA &kda = view.pComp->data();
    jury.cntJudges = judgesOf(kda);
    jury.referee = rol::fieldStr(kda.szReferee);
    jury.refereeNation = rol::fieldStr(kda.szRefereeNat);
    jury.assistant = rol::fieldStr(kda.szAssistent);
    jury.assistantNation = rol::fieldStr(kda.szAssistentNat);
    return true;
}

bool AdaptorRinkscoreExt::judge(int iController, int iEvent, int iJudge, std::string &name, std::string &code)
{
    EventView view;
    if (!lookUp(m_mgmr, iController, iEvent, view))
        return false;
    // For an event that is not live, "J<n>" is the name and code for any number, with no range
    // check.
    const std::string numbered = "J" + std::to_string(iJudge);
    if (!view.live()) {
        name = numbered;
        code = numbered;
        return true;
    }
    CompetitionLock lock(view.pComp);
    const KDA &kda = view.pComp->data();
    if (iJudge < 1 || iJudge > judgesOf(kda))
        return false;
    const sJudge &j = kda.Judge[iJudge - 1];
    name = rol::fieldStr(j.szName);
    // Empty fields fall back: the name to "Judge n", the nation code to "J<n>".
    if (name.empty())
        name = "Judge " + std::to_string(iJudge);
    code = rol::fieldStr(j.szNation);
    if (code.empty())
        code = numbered;
    return true;
}

bool AdaptorRinkscoreExt::skater(int iController, int iEvent, int iPosition, std::string &name, std::string &nation,
                                 std::string &remark)
{
    EventView view;
    if (!lookUp(m_mgmr, iController, iEvent, view))
        return false;
    remark.clear();
    // An event that is not live answers every position with one fixed name and nation.
    if (!view.live()) {
        name = "Peter Pan";
        nation = "FIRS";
        return true;
    }
    const int P = view.rec->getIndexEvent();
    CompetitionLock lock(view.pComp);
    const KDA &kda = view.pComp->data();
    const Teilnehmer *pTene = view.pComp->competitors();
    // Combined results have no skating order, so they have no skater at a position.
    if (!isPart(P))
        return false;
    const int n = OrderSize(&kda, P);
    if (n <= 0 || iPosition < 1 || iPosition > n)
        return false;
    competitorText(kda, pTene, competitorAt(kda, P, iPosition), name, nation);
    return true;
}

bool AdaptorRinkscoreExt::orderSize(int iController, int iEvent, int &cntPositions)
{
    EventView view;
    // Only a live single part has an order; anything else returns false and leaves cntPositions
    // untouched.
    if (!lookUp(m_mgmr, iController, iEvent, view) || !view.live())
        return false;
    const int P = view.rec->getIndexEvent();
    if (!isPart(P))
        return false;
    CompetitionLock lock(view.pComp);
    cntPositions = OrderSize(&view.pComp->data(), P);
    return true;
}

bool AdaptorRinkscoreExt::orderItem(int iController, int iEvent, int iPosition, std::string &name, std::string &nation)
{
    EventView view;
    if (!lookUp(m_mgmr, iController, iEvent, view) || !view.live())
        return false;
    const int P = view.rec->getIndexEvent();
    // Unlike skater, the position is bounded by TMaxTene rather than by the order's size.
    if (!isPart(P) || iPosition < 1 || iPosition > TMaxTene)
        return false;
    CompetitionLock lock(view.pComp);
    const KDA &kda = view.pComp->data();
    const Teilnehmer *pTene = view.pComp->competitors();
    if (OrderSize(&kda, P) <= 0)
        return false;
    competitorText(kda, pTene, competitorAt(kda, P, iPosition), name, nation);
    return true;
}

bool AdaptorRinkscoreExt::resultSize(int iController, int iEvent, int &cntRated)
{
    EventView view;
    if (!lookUp(m_mgmr, iController, iEvent, view) || !view.live())
        return false;
    const int r = view.rec->getIndexResult();
    if (r < RES_COMP || r > RES_COMBINED)
        return false;
    auto pErg = std::make_unique<Erg>();
    std::memset(pErg.get(), 0, sizeof(Erg));
    {
        // Mark entry rewrites the data file under this lock; reading the
        // file meanwhile could meet a half-written result.
        CompetitionLock lock(view.pComp);
        if (view.pComp->loadResult(r, pErg.get(), nullptr) != RFC_OK)
            std::memset(pErg.get(), 0, sizeof(Erg)); // never calculated: no rated competitor
    }
    // The loaded result, or all zeros when none was calculated, is kept in the record for
    // resultItem; the rated count is clamped so it cannot reach past the result's lines.
    view.rec->setResult(*pErg);
    cntRated = std::clamp<int>(pErg->AnzGewLf, 0, TMaxTene);
    return true;
}

bool AdaptorRinkscoreExt::resultItem(int iController, int iEvent, int iLine, int &iPlace, std::string &name,
                                     std::string &nation, std::string &remark)
{
    EventView view;
    if (!lookUp(m_mgmr, iController, iEvent, view) || !view.live())
        return false;
    const int r = view.rec->getIndexResult();
    if (r < RES_COMP || r > RES_COMBINED)
        return false;
    auto pErg = std::make_unique<Erg>();
    // Reads the copy that resultSize stored, so resultSize must run first for current data; the
    // data file is not read again here.
    view.rec->getResult(*pErg);
    CompetitionLock lock(view.pComp);
    const KDA &kda = view.pComp->data();
    const Teilnehmer *pTene = view.pComp->competitors();
    // Lines are bounded by the competitor count, not by the rated count.
    if (iLine < 1 || iLine > skatersOf(kda))
        return false;
    const ErgLine &line = pErg->Line[iLine - 1];
    iPlace = line.Place;
    // line.Skater is a competitor number; one outside 1 to the count gives an empty name and
    // nation.
    competitorText(kda, pTene, line.Skater, name, nation);
    remark.clear();
    return true;
}

namespace {

// The calling event's part when it takes marks of the given kind.
bool takesMarks(int iPart, bool bA)
{
    // A marks are taken for all three single parts, B marks only for short and long.
    return bA ? isPart(iPart) : (iPart == PART_SHORT || iPart == PART_LONG);
}

// The entry for a delivery; false when the item or the marks cannot be one.
bool entryOf(int iPart, int iItem, int iPosition, int cntMarks, const int32_t *pMarks, rol::MarkEntry &entry)
{
    // Example: five judges' marks give cntMarks 5; 0, more than MaxJudges, or a null array rejects
    // the delivery.
    if (pMarks == nullptr || cntMarks < 1 || cntMarks > MaxJudges)
        return false;
    // Only the compulsory part has several items; short and long deliver item 1.
    if (iPart != PART_COMP && iItem != 1)
        return false;
    if (iPosition < 1)
        return false;
    entry.iPart = iPart;
    entry.iPosition = iPosition;
    entry.iFigure = iPart == PART_COMP ? iItem : 0;
    // Marks always arrive in a; bMarks moves them to b.
    entry.a.assign(pMarks, pMarks + cntMarks);
    return true;
}

} // namespace

bool AdaptorRinkscoreExt::aMarks(int iController, int iEvent, int iItem, int iPosition, int cntMarks,
                                 const int32_t *pMarks, sRemoteMarksResult &result)
{
    EventView view;
    if (!lookUp(m_mgmr, iController, iEvent, view) || !view.live())
        return false;
    _Competition *pComp = view.pComp;
    const int P = view.rec->getIndexEvent();
    rol::MarkEntry entry;
    if (!takesMarks(P, true) || !entryOf(P, iItem, iPosition, cntMarks, pMarks, entry))
        return false;
    // Compulsory marks have no B set, so they go to the file at once.
    if (P == PART_COMP) {
        const rol::MarkEntryResult r = rol::enterMarks(*pComp, entry);
        if (!r.bStored) {
            rol::errorPrint("remote link %d: %s\n", iController, r.error.c_str());
            return false;
        }
        int cntFigures = 0;
        bool bDance = false;
        {
            // The lock is taken only to read the figure count and the kind, after enterMarks has
            // returned.
            CompetitionLock lock(pComp);
            const KDA &kda = pComp->data();
            cntFigures = kda.cntFigures;
            bDance = kda.Wettbewerb == CK_Dance;
        }
        // Only the last figure completes the compulsory part and so gives a place.
        result.iPlace = (iItem == cntFigures && !bDance) ? r.placeIn(RES_COMP) : 0;
        result.pComp = pComp;
        result.iSkater = r.iSkater;
        return true;
    }
    // The A marks of the short and long parts wait here for the B marks; both
    // reach the file together.
    bool bFileError = false;
    const std::string fault = rol::checkMarkEntryOnDisk(*pComp, entry, true, bFileError);
    // A fault ends the delivery: a file error also goes to standard error, other faults only to
    // the debug trace.
    if (!fault.empty()) {
        debugPrint("AdaptorRinkscoreExt::aMarks: %s\n", fault.c_str());
        if (bFileError)
            rol::errorPrint("remote link %d: %s\n", iController, fault.c_str());
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        // A second A delivery for the same competition, part and position replaces the marks
        // already waiting.
        m_pending[PendingKey{pComp, P, entry.iPosition}] = entry.a;
    }
    if (P == PART_SHORT)
        pComp->logShort(entry.iSkater);
    else
        pComp->logLong(entry.iSkater);
    result.iPlace = 0;
    result.pComp = pComp;
    result.iSkater = entry.iSkater;
    return true;
}

bool AdaptorRinkscoreExt::bMarks(int iController, int iEvent, int iItem, int iPosition, int cntMarks,
                                 const int32_t *pMarks, sRemoteMarksResult &result)
{
    EventView view;
    if (!lookUp(m_mgmr, iController, iEvent, view) || !view.live())
        return false;
    _Competition *pComp = view.pComp;
    const int P = view.rec->getIndexEvent();
    rol::MarkEntry entry;
    if (!takesMarks(P, false) || !entryOf(P, iItem, iPosition, cntMarks, pMarks, entry))
        return false;
    // The delivered marks move from a to b so that a can take the waiting A marks.
    entry.b = entry.a;
    entry.a.clear();
    const PendingKey key{pComp, P, iPosition};
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        const auto it = m_pending.find(key);
        if (it != m_pending.end())
            entry.a = it->second;
    }
    // B marks without A marks of this link keep the A marks the file holds.
    entry.bKeepStoredA = entry.a.empty();
    const rol::MarkEntryResult r = rol::enterMarks(*pComp, entry);
    // On failure the waiting A marks stay in m_pending so that a repeated B delivery can still
    // pair with them; they are erased only after a successful store.
    if (!r.bStored) {
        if (r.bFileError)
            rol::errorPrint("remote link %d: %s\n", iController, r.error.c_str());
        else
            debugPrint("AdaptorRinkscoreExt::bMarks: %s\n", r.error.c_str());
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pending.erase(key);
    }
    bool bDanceKind = false;
    {
        CompetitionLock lock(pComp);
        bDanceKind = IsDanceKind(pComp->data().Wettbewerb);
    }
    if (P == PART_SHORT) {
        result.iPlace = r.placeIn(RES_SHORT);
    } else {
        // With a short part, the long part's place is the one in short and long.
        const bool bWithShort = std::any_of(r.places.begin(), r.places.end(),
                                            [](const std::pair<int, int> &p) { return p.first == RES_SHORT_LONG; });
        // Example: a dance kind always reports its combined place; any other long part reports
        // RES_SHORT_LONG when enterMarks returned a place for it, else RES_LONG.
        result.iPlace = bDanceKind ? r.placeIn(RES_COMBINED) : r.placeIn(bWithShort ? RES_SHORT_LONG : RES_LONG);
    }
    result.pComp = pComp;
    result.iSkater = r.iSkater;
    return true;
}
