// What a remote controller may ask about the championship: events, their
// items, jury, skaters by start position, skating orders and results, and
// the marks it delivers. Every call names the controller (link 1 or 2) and
// an event number (from 1) of the event mapping.
//
// Texts are Windows-1252, the encoding the line protocol carries.
#pragma once

#include <cstdint>
#include <string>

class _Competition;

struct sRemoteEventInfo {
    std::string displayName;
    int cntSkaters = 0;
    int cntItems = 0;
    int cntMarks = 0; // marks per performance: 1 compulsory, 2 short or long, 0 none
    int cntJudges = 0;
    bool bOrderAndInput = false; // skating order and mark input supported
    bool bResult = false;        // results supported
    std::string formId;
};

struct sRemoteJuryInfo {
    int cntJudges = 0;
    std::string referee;
    std::string refereeNation;
    std::string assistant;
    std::string assistantNation;
};

// Where delivered marks went: the competition and the competitor number, for
// the hand-over to the main window, and the competitor's place (0 for none).
struct sRemoteMarksResult {
    int iPlace = 0;
    _Competition *pComp = nullptr;
    int iSkater = 0;
};

class ICompetitionData
{
public:
    virtual ~ICompetitionData() = default;

    // Each operation returns false when the event number is outside
    // 1..number of events, and for the other refusals its implementation
    // names.
    virtual bool event(int iController, int iEvent, sRemoteEventInfo &info) = 0;
    virtual bool item(int iController, int iEvent, int iItem, std::string &name, int &iStartPosition) = 0;
    virtual bool jury(int iController, int iEvent, sRemoteJuryInfo &jury) = 0;
    virtual bool judge(int iController, int iEvent, int iJudge, std::string &name, std::string &code) = 0;
    virtual bool skater(int iController, int iEvent, int iPosition, std::string &name, std::string &nation,
                        std::string &remark) = 0;
    virtual bool orderSize(int iController, int iEvent, int &cntPositions) = 0;
    virtual bool orderItem(int iController, int iEvent, int iPosition, std::string &name, std::string &nation) = 0;
    virtual bool resultSize(int iController, int iEvent, int &cntRated) = 0;
    virtual bool resultItem(int iController, int iEvent, int iLine, int &iPlace, std::string &name, std::string &nation,
                            std::string &remark) = 0;
    // Marks are tenths of a point (5.4 is 54). Nothing is stored when the
    // call returns false.
    virtual bool aMarks(int iController, int iEvent, int iItem, int iPosition, int cntMarks, const int32_t *pMarks,
                        sRemoteMarksResult &result) = 0;
    virtual bool bMarks(int iController, int iEvent, int iItem, int iPosition, int cntMarks, const int32_t *pMarks,
                        sRemoteMarksResult &result) = 0;
};
