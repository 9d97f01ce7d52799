// The competition data adaptor: answers the remote controller from the event
// mapping and the competitions bound to it. An event bound to the calling
// controller is live and answered from its competition's records; every
// other event is answered from the values the mapping stores, so that a
// controller can list all events while only its own competition takes marks.
//
// The adaptor works on a snapshot of the mapping for each call, so both links
// call it at the same time. Marks are entered through the same operation as
// the mark input (rol::enterMarks). The A marks of the short and long parts
// are the adaptor's only state: they wait in memory, outside the data file,
// until the B marks of the same start position arrive, and then both are
// stored in one save. Reading the records of a live event takes the
// competition's lock, so a call never reads a record that a mark entry is
// changing.
#pragma once

#include "remote/rolcompdata.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

class _Competition;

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
    // lies in 0..REMOTE_MAX_MARK; also refused (the link answers REJECT) when
    // the data file is being written by another program for too long or
    // cannot be saved: nothing is stored then and the controller may send the
    // marks again.
    bool aMarks(int iController, int iEvent, int iItem, int iPosition, int cntMarks, const int32_t *pMarks,
                sRemoteMarksResult &result) override;
    bool bMarks(int iController, int iEvent, int iItem, int iPosition, int cntMarks, const int32_t *pMarks,
                sRemoteMarksResult &result) override;

private:
    // A marks waiting for their B marks: competition, part, start position.
    struct PendingKey {
        _Competition *pComp;
        int iPart;
        int iPosition;
        bool operator<(const PendingKey &o) const
        {
            return std::tie(pComp, iPart, iPosition) < std::tie(o.pComp, o.iPart, o.iPosition);
        }
    };

    ModelRemoteMgmr &m_mgmr;
    std::mutex m_pendingMutex;
    std::map<PendingKey, std::vector<int32_t>> m_pending;
};
