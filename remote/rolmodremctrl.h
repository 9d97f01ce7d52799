// The event mapping of the remote controller link: every part of every
// competition of the championship folder that the judges score, and every
// combined result, as one numbered event. The numbers the protocol carries
// are positions in this list (from 1); the list is kept in remctrl.xml in the
// championship folder so that they stay the same from one run to the next.
//
// The list itself is replaced on the main window's thread only (opening the
// remote controller); connecting a link binds its events from the thread
// that runs the connect. The links' worker threads read the list through
// the competition data adaptor, which takes a snapshot of it for every call. Records are shared through
// shared_ptr, so a record that a reload replaces stays valid for a call that
// still uses it, and each record guards its own fields.
#pragma once

#include "model/records/roltypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class _Competition;

// Name of the mapping file in the championship folder.
constexpr const char *REMOTE_MAPPING_FILE_NAME = "remctrl.xml";
// Size of the folder buffer of the mapping.
constexpr std::size_t REMOTE_FOLDER_BUFFER = 1024;

// One event: what the remote controller is told about it, and, while a link
// is connected, the competition and controller it is bound to.
class cEventRec
{
public:
    // Longest text of a string field, in UTF-16 units; longer texts are cut.
    static constexpr std::size_t TextMax = 79;

    cEventRec();
    cEventRec(const cEventRec &) = delete;
    cEventRec &operator=(const cEventRec &) = delete;

    int getControllerNo() const;
    void setControllerNo(int iControllerNo);
    _Competition *getCompetition() const;
    void setCompetition(_Competition *pComp);
    // Both parts of the binding read in one step, so a reader never sees a
    // competition with the controller number of another binding.
    void getBinding(_Competition **ppComp, int *piControllerNo) const;
    void bind(_Competition *pComp, int iControllerNo);
    void unbind();

    std::u16string getDisplayName() const;
    void setDisplayName(std::u16string_view text);
    std::u16string getCompetitionName() const;
    void setCompetitionName(std::u16string_view text);
    std::u16string getCompetitionDataFile() const;
    void setCompetitionDataFile(std::u16string_view text);
    std::u16string getNameFirstItem() const;
    void setNameFirstItem(std::u16string_view text);

    int getNumberOfItems() const;
    void setNumberOfItems(int n);
    int getNumberOfMarks() const;
    void setNumberOfMarks(int n);
    int getNumberOfJudges() const;
    void setNumberOfJudges(int n);
    int getNumberOfSkaters() const;
    void setNumberOfSkaters(int n);
    bool getSupportMarkInputAndOrder() const;
    void setSupportMarkInputAndOrder(bool b);
    bool getSupportResult() const;
    void setSupportResult(bool b);
    int getIndexEvent() const;
    void setIndexEvent(int n);
    int getIndexResult() const;
    void setIndexResult(int n);

    // The result table the adaptor loads for this event's results.
    void setResult(const Erg &erg);
    void getResult(Erg &erg) const;

private:
    mutable std::mutex m_mutex;
    int32_t m_iControllerNo = 0;
    std::u16string m_displayName;
    std::u16string m_competitionName;
    std::u16string m_competitionDataFile;
    std::u16string m_nameFirstItem;
    int32_t m_iNumberOfItems = 0;
    int32_t m_iNumberOfMarks = 0;
    int32_t m_iNumberOfJudges = 0;
    int32_t m_iNumberOfSkaters = 0;
    bool m_bSupportMarkInputAndOrder = false;
    bool m_bSupportResult = false;
    _Competition *m_pComp = nullptr; // not owned
    int32_t m_iIndexEvent = 0;
    int32_t m_iIndexResult = 0;
    std::unique_ptr<Erg> m_pResult;
};

using EventList = std::vector<std::shared_ptr<cEventRec>>;

class ModelRemoteMgmr
{
public:
    ModelRemoteMgmr();
    ModelRemoteMgmr(const ModelRemoteMgmr &) = delete;
    ModelRemoteMgmr &operator=(const ModelRemoteMgmr &) = delete;

    // The mapping of the program.
    static ModelRemoteMgmr &instance();

    // The championship folder the mapping belongs to (cut to the buffer).
    void setFolder(const char *pszFolder);
    std::string getFolder() const;
    // The folder, a separator when needed, and "remctrl.xml"; an existing
    // file whose name differs only in case is taken as the mapping file.
    std::string getMappingFileName() const;
    bool mappingFileExists() const;

    // Replaces the list by the content of the mapping file. A file that
    // cannot be opened gives an empty list; malformed XML or a read error
    // ends the program with exit code -1 after a message on standard error.
    void load();
    // Builds the list from the competition files of the folder and writes
    // the mapping file.
    void createCompetitionMapping();
    // Writes the list to the mapping file; nothing is written while the list
    // is empty. Returns whether the whole file was written.
    bool writeRmteCntrlFile() const;
    // Binds the events of the competition (same competition name and data
    // file name) to it and to the controller; returns how many it bound.
    int activateEvents(_Competition *pComp, int iControllerNo);
    // Unbinds every event bound to the controller.
    void clrCompetitionByControllerNo(int iControllerNo);

    int count() const;
    // The record at index i (from 0); i must be below count().
    std::shared_ptr<cEventRec> event(std::size_t i) const;
    bool isLoaded() const;
    // The list as it is now; the records are shared, not copied.
    EventList snapshot() const;
    // Replaces the list (records built elsewhere, for example by a test).
    void setEvents(EventList events);

private:
    mutable std::mutex m_mutex;
    EventList vEventRec;
    bool m_bLoaded = false;
    char m_szFolder[REMOTE_FOLDER_BUFFER] = {};
};

class _Championship;

// What opening the remote controller does to the mapping: it takes the
// championship's home folder and replaces the list by the mapping file, or,
// without one, builds the mapping from the folder's competitions and writes
// the file. The bindings of the old list are gone afterwards.
void OpenRemoteMapping(ModelRemoteMgmr &mgmr, const _Championship &championship);

// Windows-1252 text (the records' strings) as UTF-16, and UTF-16 as UTF-8 for
// the traces.
std::u16string RemoteAnsiToUtf16(std::string_view ansi);
std::string RemoteUtf16ToUtf8(std::u16string_view text);
