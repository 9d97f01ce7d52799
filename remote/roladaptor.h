// The competition data adaptor: answers the remote controller from the event
// mapping and the competitions bound to it. An event bound to the calling
// controller is live and answered from its competition's records; every
// other event is answered from the values the mapping stores, so that a
// controller can list all events while only its own competition takes marks.
//
// The adaptor keeps no state of its own and works on a snapshot of the
// mapping for each call, so both links call it at the same time. Marks are
// entered under the competition's lock exactly as the mark input enters
// them; reading the records of a live event takes that lock too, so a call
// never reads a record that a mark entry is rewriting.
#pragma once

#include "remote/rolcompdata.h"

class ModelRemoteMgmr;

// Highest mark a judge can give, in tenths of a point (10.0).
constexpr int REMOTE_MAX_MARK = 100;

class AdaptorRinkscoreExt : public ICompetitionData
{
public:
    explicit AdaptorRinkscoreExt(ModelRemoteMgmr &mgmr);

    // The adaptor of the program, over ModelRemoteMgmr::instance().
    static AdaptorRinkscoreExt &instance();

    bool event(int iController, int iEvent, sRemoteEventInfo &info) override;
    bool item(int iController, int iEvent, int iItem, std::string &name, int &iStartPosition) override;
    bool jury(int iController, int iEvent, sRemoteJuryInfo &jury) override;
    bool judge(int iController, int iEvent, int iJudge, std::string &name, std::string &code) override;
    bool skater(int iController, int iEvent, int iPosition, std::string &name, std::string &nation,
                std::string &remark) override;
    bool orderSize(int iController, int iEvent, int &cntPositions) override;
    bool orderItem(int iController, int iEvent, int iPosition, std::string &name, std::string &nation) override;
    bool resultSize(int iController, int iEvent, int &cntRated) override;
    bool resultItem(int iController, int iEvent, int iLine, int &iPlace, std::string &name, std::string &nation,
                    std::string &remark) override;
    // Refused unless the event is live for the controller, the position holds
    // a competitor, the count equals the competition's judges and every mark
    // lies in 0..REMOTE_MAX_MARK; also refused when the competition cannot be
    // saved (the marks then stay in memory and the controller may send them
    // again).
    bool aMarks(int iController, int iEvent, int iItem, int iPosition, int cntMarks, const int32_t *pMarks,
                sRemoteMarksResult &result) override;
    bool bMarks(int iController, int iEvent, int iItem, int iPosition, int cntMarks, const int32_t *pMarks,
                sRemoteMarksResult &result) override;

private:
    ModelRemoteMgmr &m_mgmr;
};
